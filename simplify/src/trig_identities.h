// The identities of sin and cos that the simplified form and the answer
// check apply to a whole expression: the Pythagorean identity, double angles
// and products as sums. Each gives an equal expression; which one is shorter
// is for the caller to find out.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::simplify {

// Every whole power of sin(u) from 2 to 8 in cos(u) (or, with `toSin`,
// every such power of cos(u) in sin(u)), by sin(u)^2 = 1-cos(u)^2: normal()
// then cancels what the identity makes equal. Best on a form in sin and cos.
GiNaC::ex WithSquaresReplaced(const GiNaC::ex& e, bool toSin);

// sin(2*a) as 2*sin(a)*cos(a) and cos(2*a) as cos(a)^2-sin(a)^2, for every
// argument with an even whole coefficient; e itself where a power of more
// than 8 holds such an argument, which would multiply out into as many terms.
// Only for an expression that CheapToNormalize allows.
GiNaC::ex WithAnglesHalved(const GiNaC::ex& e);

// The numerator and the denominator each multiplied out and every product of
// sin and cos turned into a sum (sin(a)*cos(b) is (sin(a+b)+sin(a-b))/2), the
// like terms collected: sin(x)^4+cos(x)^4 is cos(4*x)/4+3/4. e itself where
// there is no such product, or where there are too many terms.
GiNaC::ex AsSums(const GiNaC::ex& e);

// Whether e holds a product of two trigonometric factors or a power of one
// (sin(x)^2, tan(x)*cos(x), 1/cos(x)^2): where the identities can shorten anything.
bool HasTrigonometricProducts(const GiNaC::ex& e);

}  // namespace quorvel::simplify
