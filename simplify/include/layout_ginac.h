// The layout of a GiNaC expression: the textbook order and signs in which a
// simplified form is printed, over notation's layout tree and printers.
#pragma once

#include <unordered_map>

#include <ginac/ginac.h>

#include "layout.h"

namespace quorvel::simplify {

// A simplified form is laid out in notation's tree, and what cannot be laid
// out throws notation's Unsupported, which the printers throw too.
using notation::Layout;
using notation::Unsupported;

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

}  // namespace quorvel::simplify
