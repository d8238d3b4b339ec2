// ginac-check: that CLN and GiNaC built for WebAssembly simplify, expand,
// differentiate and read expressions as they do natively. Exits non-zero on
// the first difference.
#include <cstdio>
#include <sstream>
#include <string>

#include <ginac/ginac.h>

namespace {

int failures = 0;

void Expect(const GiNaC::ex& e, const std::string& expected) {
  std::ostringstream text;
  text << e;
  if (text.str() == expected) return;
  std::printf("ginac-check: got %s, expected %s\n", text.str().c_str(), expected.c_str());
  ++failures;
}

}  // namespace

int main() {
  using namespace GiNaC;
  const symbol x("x");
  Expect(((x * x - 1) / (x - 1)).normal(), "1+x");
  Expect(expand(pow(x + 1, 3)), "1+3*x+x^3+3*x^2");
  Expect(diff(sin(x) * pow(x, 2), x), "2*x*sin(x)+x^2*cos(x)");
  Expect(numeric(1, 3) + numeric(1, 6), "1/2");
  Expect(pow(numeric(2), 100), "1267650600228229401496703205376");
  symtab table;
  table["x"] = x;
  parser reader(table);
  Expect(reader("9*x^2/9"), "x^2");
  if (failures == 0) std::printf("ginac-check: all good\n");
  return failures == 0 ? 0 : 1;
}
