// The steps that make candidate forms from GiNaC's automatic form, and the
// estimates that keep the expensive ones away from expressions they would
// take too long on.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::simplify {

// Every root's base brought to one fraction, with a numeric numerator or
// denominator taken out of the root: (1-x^2/4)^(-1/2) is 2*(4-x^2)^(-1/2).
GiNaC::ex WithRootBasesNormal(const GiNaC::ex& e);

// A root of a sum and a whole power of the negated sum joined in every
// product: (x^2-1)*sqrt(1-x^2) is -(1-x^2)^(3/2).
GiNaC::ex WithSignedBasesJoined(const GiNaC::ex& e);

// Whether e holds a power with an exponent that is a fraction.
bool HasRoots(const GiNaC::ex& e);

// The number of nodes of e, every operand counted.
std::size_t Size(const GiNaC::ex& e);

// GiNaC's collect_common_factors(e), but e itself where e holds a power with
// an exponent that is not a number, such as x^x (there GiNaC recurses without
// end), or a whole exponent beyond a thousand.
GiNaC::ex CommonFactors(const GiNaC::ex& e);

// normal() of every sum in e, innermost first, where that is cheap: after
// the common factors are taken out, what is left in the brackets.
GiNaC::ex WithSumsNormal(const GiNaC::ex& e);

// Whether normal() can run on e in well under a millisecond: e is small, its
// whole exponents are at most a thousand, and the number of terms that
// expanding any part of e would give stays below a bound.
bool CheapToNormalize(const GiNaC::ex& e);
// Whether normal() of e as a whole, bringing a sum to one denominator, is cheap.
bool CheapToNormalizeWhole(const GiNaC::ex& e);
// normal() of each term of a sum (of e itself when it is no sum) where that
// is cheap: quotients cancel within a term, and the terms stay apart.
GiNaC::ex TermwiseNormal(const GiNaC::ex& e);
// Whether factor() is worth running on a normal form: it is a rational
// function of x alone whose numerator and denominator are small polynomials
// of low degree (with functions or roots in it, factor() is slow and rarely
// finds more than the common factors do).
bool CheapToFactor(const GiNaC::ex& normalForm);

// Whether expand() of e gives few terms, term by term over a denominator:
// (5*x^2-1)/x^2 is 5-1/x^2.
bool CheapToExpand(const GiNaC::ex& e);
// expand() of e where that is cheap, else e.
GiNaC::ex Expanded(const GiNaC::ex& e);
// A rational function of x as a polynomial plus a proper fraction, where its
// numerator's degree is at least its denominator's: x^3/(x^2-1) is
// x+x/(x^2-1). Only for a form that CheapToFactor allows.
GiNaC::ex QuotientAndRemainder(const GiNaC::ex& normalForm);

// Whether e is written with a leading minus: -1, -x, -2*x (a product's
// numeric factor is its last operand).
bool WrittenNegative(const GiNaC::ex& e);

// Whether a form holds a number that is not real, such as the imaginary unit.
bool HasImaginary(const GiNaC::ex& e);

}  // namespace quorvel::simplify
