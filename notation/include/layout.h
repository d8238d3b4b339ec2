// Layout: the shape in which a form is printed, chosen once and then written
// by two printers, as the input language (Text) and as LaTeX (Latex).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "expression.h"

namespace quorvel::notation {

// Thrown where a form has no layout: a tree with a missing operand, or one the
// printers do not write; the simplifier throws it too where an expression has
// no exact algebraic counterpart (an unknown function, a number out of range,
// an operation GiNaC refuses), so that one catch serves both.
struct Unsupported : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Layout {
  enum class Kind {
    Atom,      // text: a whole number, x, or a constant's name
    Sum,       // parts: the terms; minus[i] when term i is subtracted
    Product,   // parts: the factors, left to right
    Quotient,  // parts: numerator, denominator
    Power,     // parts: base, exponent
    Call,      // text: the function's name in the input language; parts: argument
    Negative,  // parts: what the leading minus applies to
  };
  Kind kind = Kind::Atom;
  std::string text;
  std::vector<Layout> parts;
  std::vector<bool> minus;
};

// A layout of the given kind with its parts moved in (a braced list would copy them).
template <typename... Parts>
Layout Compose(Layout::Kind kind, Parts&&... parts) {
  Layout layout{kind, {}, {}, {}};
  layout.parts.reserve(sizeof...(parts));
  (layout.parts.push_back(std::forward<Parts>(parts)), ...);
  return layout;
}

// The layout of a tree exactly as it was written, for the LaTeX of a raw result.
Layout LayoutOf(const Node& node);

// How tightly a layout binds in the input language: 1 for sums and a leading
// minus, 2 for products and quotients, 3 for powers, 4 for names, numbers
// and calls.
int Precedence(const Layout& layout);
// The form in the input language, bracketed so that it reads back as meant.
std::string Text(const Layout& layout);
// The form as LaTeX.
std::string Latex(const Layout& layout);

}  // namespace quorvel::notation
