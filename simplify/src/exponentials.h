// Exponentials and logarithms: e^u and exp(u) brought to one form, so that
// normal() sees e^-x as the reciprocal of e^x, and inverse pairs cancelled.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::simplify {

// e^u as exp(u) everywhere in e, and e^-u and exp(-u) as 1/exp(u).
GiNaC::ex WithExp(const GiNaC::ex& e);

// exp(c*ln(u)+v) as u^c*exp(v), 10^(c*lg(u)+v) as u^c*10^v, lg(10^u) as u
// and b^u*b^v as b^(u+v), everywhere in e: each equal to what it replaces wherever that is
// defined (ln(u) and lg(u) only where u > 0); GiNaC makes ln(exp(u)) u itself.
// Exponentials are in the form of WithExp.
GiNaC::ex WithInversesCancelled(const GiNaC::ex& e);

// b^(k*u) as (b^k)^u for whole numbers b and k where b^k has few digits:
// 3^(2*x) is 9^x.
GiNaC::ex WithBasesRaised(const GiNaC::ex& e);

}  // namespace quorvel::simplify
