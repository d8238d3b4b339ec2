// A small table of trigonometric rewrites, tried as further candidates of a
// simplified form: it is no general trigonometric simplifier.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::simplify {

// tan, cot, sec and csc written with sin and cos, so that GiNaC's automatic
// form can cancel them against each other.
GiNaC::ex InSinCos(const GiNaC::ex& e);
// The table, everywhere in e: sin(u)^a*cos(u)^-b as tan and cot (and cos(u)/sin(u)
// as cot(u)), what remains of 1/cos(u) and 1/sin(u) as sec(u) and csc(u),
// sin(u)*cos(u) as sin(2*u)/2 (and 1/(sin(u)*cos(u)) as 2*csc(2*u)),
// cos(u)^2-sin(u)^2 as cos(2*u) and
// sin(u)^2+cos(u)^2 as 1 (each with the same other factors).
GiNaC::ex TrigRewrite(const GiNaC::ex& e);

// Splits a factor into sin(u)^k or cos(u)^k with whole k; false for others.
bool SinOrCosPower(const GiNaC::ex& f, bool& isSin, GiNaC::ex& u, GiNaC::numeric& k);

// Whether e holds any of sin, cos, tan, cot, sec and csc.
bool HasTrigonometry(const GiNaC::ex& e);
// Whether e holds any of tan, cot, sec and csc.
bool HasReciprocalTrigonometry(const GiNaC::ex& e);

}  // namespace quorvel::simplify
