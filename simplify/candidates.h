// The steps that make candidate forms from GiNaC's automatic form, and the
// estimates that keep the expensive ones away from expressions they would
// take too long on.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::algebra {

// Every root's base brought to one fraction, with a numeric numerator or
// denominator taken out of the root: (1-x^2/4)^(-1/2) is 2*(4-x^2)^(-1/2).
GiNaC::ex WithRootBasesNormal(const GiNaC::ex& e);

// Whether normal() can run on e without expanding a huge power: the number of
// terms that expanding any part of e would give stays below a bound.
bool CheapToNormalize(const GiNaC::ex& e);
// Whether factor() can run on a normal form: its numerator and denominator
// are small polynomials of low degree.
bool CheapToFactor(const GiNaC::ex& normalForm);

// Whether a form holds a number that is not real, such as the imaginary unit.
bool HasImaginary(const GiNaC::ex& e);

}  // namespace quorvel::algebra
