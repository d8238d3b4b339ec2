// The inner functions of the chains of an expression, each with its
// derivative from GiNaC (through the simplified form's library), for the
// hint of a left-out chain factor.
#pragma once

#include <string>
#include <vector>

#include "expression.h"

namespace quorvel::check {

// An inner function of a chain: the argument of a function, the base of a
// power with a constant exponent, the exponent of a constant base or the
// denominator of a constant numerator. Deeper in a chain, also the link
// between an inner function and its own inner function: cos(x^2) as a
// function of x^2, whose derivative -sin(x^2) is the factor of that link.
struct ChainInner {
  std::string text;       // as written in the expression
  std::string variable;   // of a link: its inner function as written; empty for x
  std::string slopeText;  // its derivative with respect to x or `variable`, printed from GiNaC's
  Node slope;             // the derivative's tree
};
// The inner functions of the expression that are not x itself nor constant,
// and the links between them, outermost first, each once.
std::vector<ChainInner> ChainInners(const Node& expression);

}  // namespace quorvel::check
