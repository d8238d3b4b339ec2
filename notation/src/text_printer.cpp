// Text(Layout): the input language, bracketed by the engine's precedence
// (sums and a leading minus loosest, then products and quotients, then
// powers) and always bracketing a power's base or exponent that is not a
// single name, number or call, so that (x^3)^2 is never written x^3^2.
#include "layout.h"

namespace quorvel::notation {
namespace {

using Kind = Layout::Kind;

void Write(const Layout& l, std::string& out);

// Writes l, in brackets when it binds no tighter than `loosest`.
void Operand(const Layout& l, int loosest, std::string& out) {
  const bool bracket = Precedence(l) <= loosest;
  if (bracket) out.push_back('(');
  Write(l, out);
  if (bracket) out.push_back(')');
}

void Write(const Layout& l, std::string& out) {
  switch (l.kind) {
    case Kind::Atom:
      out += l.text;
      return;
    case Kind::Call:
      out += l.text;
      out.push_back('(');
      Write(l.parts[0], out);
      out.push_back(')');
      return;
    case Kind::Power:
      Operand(l.parts[0], 3, out);
      out.push_back('^');
      Operand(l.parts[1], 3, out);
      return;
    case Kind::Product:
      for (std::size_t i = 0; i < l.parts.size(); ++i) {
        if (i > 0) out.push_back('*');
        Operand(l.parts[i], 1, out);
      }
      return;
    case Kind::Quotient:
      Operand(l.parts[0], 1, out);
      out.push_back('/');
      Operand(l.parts[1], 2, out);
      return;
    case Kind::Sum:
      for (std::size_t i = 0; i < l.parts.size(); ++i) {
        if (l.minus[i])
          out.push_back('-');
        else if (i > 0)
          out.push_back('+');
        Operand(l.parts[i], 1, out);
      }
      return;
    case Kind::Negative:
      out.push_back('-');
      Operand(l.parts[0], 1, out);
      return;
  }
}

}  // namespace

int Precedence(const Layout& l) {
  switch (l.kind) {
    case Kind::Sum:
    case Kind::Negative:
      return 1;
    case Kind::Product:
    case Kind::Quotient:
      return 2;
    case Kind::Power:
      return 3;
    case Kind::Atom:
    case Kind::Call:
      return 4;
  }
  return 4;
}

std::string Text(const Layout& layout) {
  std::string out;
  Write(layout, out);
  return out;
}

}  // namespace quorvel::notation
