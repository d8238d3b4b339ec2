// WithRootBasesNormal, the cost estimates and HasImaginary.
#include "candidates.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "conversion.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::is_exactly_a;

// normal() is fast below this many terms in the expansion of any part, and
// on expressions of at most this many nodes.
constexpr double kMaxExpandedTerms = 2000;
constexpr std::size_t kMaxNormalSize = 100;
// normal() of a whole sum brings its terms to one denominator: worth it, and
// cheap, on small sums only.
constexpr std::size_t kMaxWholeNormalSize = 60;
// Expansions of more terms than this are no shorter form.
constexpr double kMaxExpandedForm = 24;
// factor() is fast on polynomials up to this size and degree.
constexpr std::size_t kMaxFactoredTerms = 120;
constexpr int kMaxFactoredDegree = 24;

// Whole exponents beyond this make normal(), gcds and common factors work
// with polynomials of that degree, however simple the base.
constexpr long kMaxExponent = 1000;

// The largest numeric multiple in e: a number, a product's numeric factor,
// the largest of a sum's terms'.
double LargestMultiple(const ex& e) {
  if (is_exactly_a<GiNaC::numeric>(e))
    return GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(e)).to_double();
  if (is_exactly_a<GiNaC::mul>(e)) {
    for (const ex& factor : e)
      if (is_exactly_a<GiNaC::numeric>(factor)) return LargestMultiple(factor);
    return 1;
  }
  double largest = 1;
  if (is_exactly_a<GiNaC::add>(e))
    for (const ex& term : e) largest = std::max(largest, LargestMultiple(term));
  return largest;
}

// normal() and the gcds take exp(n*a) for a power of exp(a): e^33316424 is
// such a power too; expand() takes b^(n+u) for b^n*b^u. They take x^(p/q) for the p-th power of a
// new symbol, x^(1/q), so a fraction with a huge numerator, as in x^33333.333, is one as well.
bool HasHugeExponent(const ex& e) {
  if (is_exactly_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::rational)) {
    const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(e.op(1));
    if (GiNaC::abs(n.numer()) > kMaxExponent) return true;
  }
  if (GiNaC::is_the_function<GiNaC::exp_SERIAL>(e) && LargestMultiple(e.op(0)) > kMaxExponent)
    return true;
  // expand() takes b^(n+u) for b^n*b^u, and computes b^n.
  if (is_exactly_a<GiNaC::power>(e) && LargestMultiple(e.op(1)) > kMaxExponent) return true;
  return std::any_of(e.begin(), e.end(), HasHugeExponent);
}

bool IsRoot(const ex& e) {
  return is_exactly_a<GiNaC::power>(e) && is_exactly_a<GiNaC::numeric>(e.op(1)) &&
         !e.op(1).info(GiNaC::info_flags::integer);
}

bool IsPositiveNumber(const ex& e) {
  return e.info(GiNaC::info_flags::positive) && is_exactly_a<GiNaC::numeric>(e);
}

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

// A factor as base^exponent.
std::pair<ex, ex> BaseAndExponent(const ex& f) {
  if (is_exactly_a<GiNaC::power>(f)) return {f.op(0), f.op(1)};
  return {f, 1};
}

// In a product, a root of a sum and a whole power of the negated sum joined:
// (x^2-1)*sqrt(1-x^2) is -(1-x^2)^(3/2).
ex SignedBasesJoined(const ex& product) {
  GiNaC::exvector factors(product.begin(), product.end());
  bool joined = false;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const auto [root, a] = BaseAndExponent(factors[i]);
    if (!is_exactly_a<GiNaC::add>(root) || !IsRoot(factors[i])) continue;
    for (std::size_t j = 0; j < factors.size(); ++j) {
      const auto [whole, n] = BaseAndExponent(factors[j]);
      if (j == i || !n.info(GiNaC::info_flags::integer) || !whole.is_equal(-root)) continue;
      factors[i] = GiNaC::pow(-1, n) * GiNaC::pow(root, a + n);
      factors[j] = 1;
      joined = true;
      break;
    }
  }
  return joined ? ex(GiNaC::mul(factors)) : product;
}

struct SignedBasesMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    return is_exactly_a<GiNaC::mul>(mapped) ? SignedBasesJoined(mapped) : mapped;
  }
};

struct SumsNormalMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (!is_exactly_a<GiNaC::add>(mapped) || !CheapToNormalize(mapped)) return mapped;
    return GiNaC::normal(mapped);
  }
};

// The number of terms the expansion of e would have; `worst` keeps the most
// over every part of e, function arguments and roots included.
double ExpandedTerms(const ex& e, double& worst) {
  double terms = 1;
  if (is_exactly_a<GiNaC::add>(e)) {
    terms = 0;
    for (const ex& t : e) terms += ExpandedTerms(t, worst);
  } else if (is_exactly_a<GiNaC::mul>(e)) {
    for (const ex& f : e) terms *= ExpandedTerms(f, worst);
  } else if (is_exactly_a<GiNaC::power>(e)) {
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
  const std::size_t terms = is_exactly_a<GiNaC::add>(expanded) ? expanded.nops() : 1;
  return terms <= kMaxFactoredTerms && expanded.degree(X()) <= kMaxFactoredDegree &&
         expanded.ldegree(X()) >= -kMaxFactoredDegree;
}

}  // namespace

ex WithRootBasesNormal(const ex& e) {
  RootBasesMap map;
  return map(e);
}

ex WithSignedBasesJoined(const ex& e) {
  SignedBasesMap map;
  return map(e);
}

std::size_t Size(const ex& e) {
  std::size_t size = 1;
  for (const ex& op : e) size += Size(op);
  return size;
}

ex WithSumsNormal(const ex& e) {
  SumsNormalMap map;
  return map(e);
}

bool CheapToNormalizeWhole(const ex& e) {
  return Size(e) <= kMaxWholeNormalSize && CheapToNormalize(e);
}

ex TermwiseNormal(const ex& e) {
  if (!is_exactly_a<GiNaC::add>(e)) return CheapToNormalize(e) ? GiNaC::normal(e) : e;
  ex sum = 0;
  for (const ex& t : e) sum += CheapToNormalize(t) ? GiNaC::normal(t) : t;
  return sum;
}

bool CheapToNormalize(const ex& e) {
  if (Size(e) > kMaxNormalSize || HasHugeExponent(e)) return false;
  double worst = 0;
  ExpandedTerms(e, worst);
  return worst <= kMaxExpandedTerms;
}

bool HasSymbolicExponent(const ex& e) {
  if (is_exactly_a<GiNaC::power>(e) && !is_exactly_a<GiNaC::numeric>(e.op(1))) return true;
  return std::any_of(e.begin(), e.end(), HasSymbolicExponent);
}

ex CommonFactors(const ex& e) {
  return HasSymbolicExponent(e) || HasHugeExponent(e) ? e : GiNaC::collect_common_factors(e);
}

bool HasRoots(const ex& e) { return IsRoot(e) || std::any_of(e.begin(), e.end(), HasRoots); }

// Whether e is made of x and numbers by sums, products and whole powers only.
bool RationalInX(const ex& e) {
  if (is_exactly_a<GiNaC::numeric>(e)) return GiNaC::ex_to<GiNaC::numeric>(e).is_rational();
  if (is_exactly_a<GiNaC::power>(e) && !e.op(1).info(GiNaC::info_flags::integer)) return false;
  if (is_exactly_a<GiNaC::add>(e) || is_exactly_a<GiNaC::mul>(e) || is_exactly_a<GiNaC::power>(e))
    return std::all_of(e.begin(), e.end(), RationalInX);
  return e.is_equal(X());
}

// Whether a sum stands to a power that is not a number: expand() takes
// (x+1)^(x+14) for (x+1)^x*(x+1)^14, and multiplies out exponents too.
bool HasSumToSymbolicPower(const ex& e) {
  if (is_exactly_a<GiNaC::power>(e) && is_exactly_a<GiNaC::add>(e.op(0)) &&
      !is_exactly_a<GiNaC::numeric>(e.op(1)))
    return true;
  return std::any_of(e.begin(), e.end(), HasSumToSymbolicPower);
}

bool CheapToExpand(const ex& e) {
  if (Size(e) > kMaxNormalSize || HasHugeExponent(e) || HasSumToSymbolicPower(e)) return false;
  double worst = 0;
  return ExpandedTerms(e, worst) <= kMaxExpandedForm && worst <= kMaxExpandedForm;
}

ex Expanded(const ex& e) { return CheapToExpand(e) ? e.expand() : e; }

ex QuotientAndRemainder(const ex& normalForm) {
  const ex fraction = normalForm.numer_denom();
  const ex numerator = fraction.op(0).expand(), denominator = fraction.op(1).expand();
  if (!denominator.has(X()) || numerator.degree(X()) < denominator.degree(X())) return normalForm;
  const ex quotient = GiNaC::quo(numerator, denominator, X());
  const ex remainder = GiNaC::rem(numerator, denominator, X());
  return quotient + remainder / fraction.op(1);
}

bool CheapToFactor(const ex& normalForm) {
  if (!RationalInX(normalForm) || !CheapToNormalize(normalForm)) return false;
  const ex fraction = normalForm.numer_denom();
  return SmallPolynomial(fraction.op(0)) && SmallPolynomial(fraction.op(1));
}

bool WrittenNegative(const ex& e) {
  if (is_exactly_a<GiNaC::numeric>(e)) return GiNaC::ex_to<GiNaC::numeric>(e).is_negative();
  if (!is_exactly_a<GiNaC::mul>(e)) return false;
  const ex last = e.op(e.nops() - 1);
  return is_exactly_a<GiNaC::numeric>(last) && GiNaC::ex_to<GiNaC::numeric>(last).is_negative();
}

bool HasImaginary(const ex& e) {
  if (is_exactly_a<GiNaC::numeric>(e)) return !GiNaC::ex_to<GiNaC::numeric>(e).is_real();
  return std::any_of(e.begin(), e.end(), HasImaginary);
}

}  // namespace quorvel::simplify
