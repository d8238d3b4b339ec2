// Layout: the shape in which a form is printed, chosen once and then written
// by two printers, as the input language (Text) and as LaTeX (Latex).
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ginac/ginac.h>

#include "expression.h"

namespace quorvel::algebra {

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

// The layout of a GiNaC expression in textbook order: terms by falling degree
// in x with constants last, the numeric coefficient first, negative exponents
// as denominators, x^(1/2) as sqrt(x). Throws Unsupported for what the input
// language cannot write.
Layout LayoutOf(const GiNaC::ex& e);
// How a search writes what a result can be written in two ways.
struct Style {
  // The raw result was written with decimals: a fraction whose decimal is
  // short, or whose digits are many, is written as the engine writes numbers
  // (3/2 as 1.5); 1/3 stays a fraction.
  bool decimals = false;
  // The raw result was written with e^ and not exp(): exp(u) is written e^u.
  bool ePowers = false;
};

// Layouts of GiNaC expressions, remembered: the candidates of one result
// share most of their parts, which are then laid out once. One per search.
class LayoutCache {
 public:
  explicit LayoutCache(Style style = {}) : style_(style) {}
  Layout Of(const GiNaC::ex& e);

  struct Hash {
    std::size_t operator()(const GiNaC::ex& e) const { return e.gethash(); }
  };
  struct Equal {
    bool operator()(const GiNaC::ex& a, const GiNaC::ex& b) const { return a.is_equal(b); }
  };
  using Map = std::unordered_map<GiNaC::ex, Layout, Hash, Equal>;

 private:
  Style style_;
  Map layouts_;
};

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

}  // namespace quorvel::algebra
