// Latex(Layout): \frac for quotients, \sqrt, e^{…} for exp, \sin x for a
// function of a single name or number and \sin^{2} x for its powers, no \cdot
// between a number and what follows it unless that is a number too, and
// \left( \right) only where precedence needs a bracket.
#include <string_view>
#include <utility>

#include "layout.h"

namespace quorvel::notation {
namespace {

using Kind = Layout::Kind;

void Write(const Layout& l, std::string& out);

std::string_view Command(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kCommands[] = {
      {"sin", "\\sin"},
      {"cos", "\\cos"},
      {"tan", "\\tan"},
      {"cot", "\\cot"},
      {"sec", "\\sec"},
      {"csc", "\\csc"},
      {"ln", "\\ln"},
      {"lg", "\\lg"},
      {"log", "\\log"},
      {"arcsin", "\\arcsin"},
      {"arccos", "\\arccos"},
      {"arctan", "\\arctan"},
      {"arccot", "\\operatorname{arccot}"},
  };
  for (const auto& [ours, command] : kCommands)
    if (ours == name) return command;
  return {};
}

bool IsNamedFunction(const Layout& l) { return l.kind == Kind::Call && !Command(l.text).empty(); }
// A function or its power, which both start with the function's command.
bool StartsWithCommand(const Layout& l) {
  return IsNamedFunction(l) || (l.kind == Layout::Kind::Power && IsNamedFunction(l.parts[0]));
}

void Bracketed(const Layout& l, std::string& out) {
  out += "\\left(";
  Write(l, out);
  out += "\\right)";
}

void Operand(const Layout& l, bool bracket, std::string& out) {
  if (bracket)
    Bracketed(l, out);
  else
    Write(l, out);
}

bool Loose(const Layout& l) { return l.kind == Kind::Sum || l.kind == Kind::Negative; }

// A function's argument: bare after the command when it is one name or number.
void Argument(const Layout& arg, std::string& out) {
  if (arg.kind == Kind::Atom) {
    out.push_back(' ');
    Write(arg, out);
  } else {
    Bracketed(arg, out);
  }
}

void Atom(const std::string& text, std::string& out) { out += text == "pi" ? "\\pi" : text; }

void Call(const Layout& l, std::string& out) {
  const Layout& arg = l.parts[0];
  if (l.text == "sqrt") {
    out += "\\sqrt{";
    Write(arg, out);
    out.push_back('}');
  } else if (l.text == "exp") {
    out += "e^{";
    Write(arg, out);
    out.push_back('}');
  } else {
    const std::string_view command = Command(l.text);
    if (command.empty())
      out += "\\operatorname{" + l.text + "}";
    else
      out += command;
    Argument(arg, out);
  }
}

// An exponent p/q of two numbers is written inline, as textbooks do.
void Exponent(const Layout& e, std::string& out) {
  out += "^{";
  if (e.kind == Kind::Quotient && e.parts[0].kind == Kind::Atom && e.parts[1].kind == Kind::Atom) {
    Write(e.parts[0], out);
    out.push_back('/');
    Write(e.parts[1], out);
  } else {
    Write(e, out);
  }
  out.push_back('}');
}

void Power(const Layout& l, std::string& out) {
  const Layout& base = l.parts[0];
  const Layout& exponent = l.parts[1];
  if (IsNamedFunction(base) && exponent.kind == Kind::Atom) {
    out += Command(base.text);
    Exponent(exponent, out);
    Argument(base.parts[0], out);
    return;
  }
  Operand(base, base.kind != Kind::Atom, out);
  Exponent(exponent, out);
}

bool StartsWithDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a text ends in a command such as \pi, which a letter would lengthen.
bool EndsInCommand(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && IsLetter(s[i - 1])) --i;
  return i > 0 && i < s.size() && s[i - 1] == '\\';
}

// Whether a factor's LaTeX ends in a bare function argument, which the next
// factor would seem to continue.
bool EndsInBareArgument(const Layout& l) {
  if (IsNamedFunction(l)) return l.parts[0].kind == Kind::Atom;
  if (l.kind == Kind::Power)
    return IsNamedFunction(l.parts[0]) && l.parts[1].kind == Kind::Atom &&
           l.parts[0].parts[0].kind == Kind::Atom;
  return false;
}

// Factors side by side; \cdot only before a number and after a bare argument
// that a factor other than a function would seem to continue.
void Product(const Layout& l, std::string& out) {
  for (std::size_t i = 0; i < l.parts.size(); ++i) {
    std::string factor;
    Operand(l.parts[i], Loose(l.parts[i]), factor);
    if (i > 0) {
      const bool afterBare = EndsInBareArgument(l.parts[i - 1]);
      if (StartsWithDigit(factor) || (afterBare && !StartsWithCommand(l.parts[i])))
        out += "\\cdot ";
      else if (afterBare || (EndsInCommand(out) && IsLetter(factor[0])))
        out.push_back(' ');
    }
    out += factor;
  }
}

void Sum(const Layout& l, std::string& out) {
  for (std::size_t i = 0; i < l.parts.size(); ++i) {
    if (l.minus[i])
      out.push_back('-');
    else if (i > 0)
      out.push_back('+');
    Operand(l.parts[i], Loose(l.parts[i]), out);
  }
}

void Write(const Layout& l, std::string& out) {
  switch (l.kind) {
    case Kind::Atom:
      Atom(l.text, out);
      return;
    case Kind::Call:
      Call(l, out);
      return;
    case Kind::Power:
      Power(l, out);
      return;
    case Kind::Product:
      Product(l, out);
      return;
    case Kind::Quotient:
      out += "\\frac{";
      Write(l.parts[0], out);
      out += "}{";
      Write(l.parts[1], out);
      out.push_back('}');
      return;
    case Kind::Sum:
      Sum(l, out);
      return;
    case Kind::Negative:
      out.push_back('-');
      Operand(l.parts[0], Loose(l.parts[0]), out);
      return;
  }
}

}  // namespace

std::string Latex(const Layout& layout) {
  std::string out;
  Write(layout, out);
  return out;
}

}  // namespace quorvel::notation
