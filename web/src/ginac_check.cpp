// ginac-check: that CLN and GiNaC built for WebAssembly simplify, expand,
// differentiate, compute exactly and read expressions. Results are compared
// as expressions, since GiNaC's order of terms depends on the build. Exits
// non-zero on the first difference.
#include <cstdio>
#include <sstream>
#include <string>

#include <ginac/ginac.h>

namespace {

using GiNaC::ex;

int failures = 0;

void Expect(const char* what, const ex& got, const ex& expected) {
  if (GiNaC::expand(got - expected).is_zero() && got.nops() == expected.nops()) return;
  std::ostringstream text;
  text << got << " instead of " << expected;
  std::printf("ginac-check: %s gave %s\n", what, text.str().c_str());
  ++failures;
}

}  // namespace

int main() {
  using namespace GiNaC;
  const symbol x("x");
  symtab table;
  table["x"] = x;
  parser reader(table);
  Expect("normal", ((x * x - 1) / (x - 1)).normal(), reader("1+x"));
  Expect("expand", expand(pow(x + 1, 3)), reader("x^3+3*x^2+3*x+1"));
  Expect("diff", diff(sin(x) * pow(x, 2), x), reader("2*x*sin(x)+x^2*cos(x)"));
  Expect("numeric", numeric(1, 3) + numeric(1, 6), numeric(1, 2));
  Expect("bignum", pow(numeric(2), 100), reader("1267650600228229401496703205376"));
  Expect("parser", reader("9*x^2/9"), pow(x, 2));
  if (failures == 0) std::printf("ginac-check: all good\n");
  return failures == 0 ? 0 : 1;
}
