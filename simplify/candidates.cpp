// WithRootBasesNormal, the cost estimates and HasImaginary.
#include "candidates.h"

#include <algorithm>
#include <cmath>

#include "conversion.h"

namespace quorvel::algebra {
namespace {

using GiNaC::ex;
using GiNaC::is_a;

// normal() is fast below this many terms in the expansion of any part.
constexpr double kMaxExpandedTerms = 2000;
// factor() is fast on polynomials up to this size and degree.
constexpr std::size_t kMaxFactoredTerms = 120;
constexpr int kMaxFactoredDegree = 24;

bool IsRoot(const ex& e) {
  return is_a<GiNaC::power>(e) && is_a<GiNaC::numeric>(e.op(1)) &&
         !e.op(1).info(GiNaC::info_flags::integer);
}

bool IsPositiveNumber(const ex& e) { return e.info(GiNaC::info_flags::positive) && is_a<GiNaC::numeric>(e); }

struct RootBasesMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (!IsRoot(mapped) || !CheapToNormalize(mapped.op(0))) return mapped;
    const ex fraction = GiNaC::normal(mapped.op(0)).numer_denom();
    const ex numerator = fraction.op(0), denominator = fraction.op(1);
    const ex a = mapped.op(1);
    // (n/d)^a is n^a/d^a when d (or n) is a positive number.
    if (IsPositiveNumber(denominator) || IsPositiveNumber(numerator))
      return GiNaC::pow(numerator, a) * GiNaC::pow(denominator, -a);
    return mapped;
  }
};

// The number of terms the expansion of e would have; `worst` keeps the most
// over every part of e, function arguments and roots included.
double ExpandedTerms(const ex& e, double& worst) {
  double terms = 1;
  if (is_a<GiNaC::add>(e)) {
    terms = 0;
    for (const ex& t : e) terms += ExpandedTerms(t, worst);
  } else if (is_a<GiNaC::mul>(e)) {
    for (const ex& f : e) terms *= ExpandedTerms(f, worst);
  } else if (is_a<GiNaC::power>(e)) {
    const double base = ExpandedTerms(e.op(0), worst);
    ExpandedTerms(e.op(1), worst);
    if (e.op(1).info(GiNaC::info_flags::integer) && base > 1) {
      // Terms of (t1+...+tb)^n: C(b+n-1, n), in logarithms to stay finite.
      const double n = std::abs(GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double());
      terms = std::exp(std::lgamma(base + n) - std::lgamma(n + 1) - std::lgamma(base));
    }
  } else {
    for (const ex& op : e) ExpandedTerms(op, worst);
  }
  worst = std::max(worst, terms);
  return terms;
}

bool SmallPolynomial(const ex& p) {
  const ex expanded = p.expand();
  const std::size_t terms = is_a<GiNaC::add>(expanded) ? expanded.nops() : 1;
  return terms <= kMaxFactoredTerms && expanded.degree(X()) <= kMaxFactoredDegree &&
         expanded.ldegree(X()) >= -kMaxFactoredDegree;
}

}  // namespace

ex WithRootBasesNormal(const ex& e) {
  RootBasesMap map;
  return map(e);
}

bool CheapToNormalize(const ex& e) {
  double worst = 0;
  ExpandedTerms(e, worst);
  return worst <= kMaxExpandedTerms;
}

bool CheapToFactor(const ex& normalForm) {
  if (!CheapToNormalize(normalForm)) return false;
  const ex fraction = normalForm.numer_denom();
  return SmallPolynomial(fraction.op(0)) && SmallPolynomial(fraction.op(1));
}

bool HasImaginary(const ex& e) {
  if (is_a<GiNaC::numeric>(e)) return !GiNaC::ex_to<GiNaC::numeric>(e).is_real();
  return std::any_of(e.begin(), e.end(), HasImaginary);
}

}  // namespace quorvel::algebra
