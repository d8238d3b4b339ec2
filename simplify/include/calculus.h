// Exact answers over GiNaC for callers that want no simplified form: whether
// two expressions differ by a number, and derivatives printed as the
// simplified form prints. Each call holds the lock on GiNaC while it works.
#pragma once

#include <optional>
#include <string>

#include "expression.h"

namespace quorvel::simplify {

// a - b, when it simplifies to a real number: GiNaC's automatic form, then
// normal() with inverse pairs cancelled, then, with trigonometry, normal()
// over sin and cos with the simplified form's table of rewrites and
// identities; each dear step only where the simplified form's estimates allow
// it. None when it does not, when a step would take too long, or when GiNaC
// refuses the expressions.
std::optional<double> ConstantDifference(const Node& a, const Node& b);

// The derivative of f with respect to x, in the input language. None when
// GiNaC refuses f or the input language cannot write the derivative.
std::optional<std::string> DerivativeText(const Node& f);

// The derivative of outer as a function of inner, taken at inner: -sin(x^2)
// for cos(x^2) and x^2. None when outer does not hold inner, or holds x
// outside it, and where DerivativeText has none.
std::optional<std::string> DerivativeTextBy(const Node& outer, const Node& inner);

}  // namespace quorvel::simplify
