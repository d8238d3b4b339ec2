// WithExp, WithInversesCancelled and WithBasesRaised: bottom-up maps over an
// expression.
#include "exponentials.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "candidates.h"
#include "functions.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;
using GiNaC::is_exactly_a;

const ex& E() {
  static const ex e = GiNaC::exp(ex(1));
  return e;
}

bool IsEPower(const ex& e) { return is_exactly_a<GiNaC::power>(e) && e.op(0).is_equal(E()); }

bool IsTenPower(const ex& e) { return is_exactly_a<GiNaC::power>(e) && e.op(0).is_equal(10); }

// exp(-u) as 1/exp(u): normal() takes exp(u) for a symbol of its own, and
// exp(-u) for another, unrelated one.
struct ExpMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    ex u;
    if (IsEPower(mapped))
      u = mapped.op(1);
    else if (FunctionOf(mapped) == Function::Exp && !mapped.op(0).is_equal(1))
      u = mapped.op(0);
    else
      return mapped;
    return WrittenNegative(u) ? GiNaC::pow(GiNaC::exp(-u), -1) : GiNaC::exp(u);
  }
};

// Exponents beyond this would make numbers whose digits nobody reads.
constexpr long kMaxExponent = 1000;

// Whether a numeric exponent is a fraction of at most kMaxExponent.
bool Small(const ex& n) {
  const GiNaC::numeric& v = GiNaC::ex_to<GiNaC::numeric>(n);
  return v.is_rational() && GiNaC::abs(v.numer()) <= kMaxExponent && v.denom() <= kMaxExponent;
}

// A term c*f(u) of an exponent, with f the logarithm `which`: u and c.
bool LogTerm(const ex& term, Function which, ex& u, ex& c) {
  if (FunctionOf(term) == which) {
    u = term.op(0);
    c = 1;
    return true;
  }
  if (!is_exactly_a<GiNaC::mul>(term)) return false;
  for (const ex& f : term) {
    if (FunctionOf(f) != which) continue;
    c = term / f;
    // u^c for a huge c would compute the number u^c where u is one.
    if (!is_exactly_a<GiNaC::numeric>(c) || !Small(c)) return false;
    u = f.op(0);
    return true;
  }
  return false;
}

// The exponent's logarithm terms as powers of their arguments, times the
// base to what is left of the exponent.
ex Cancelled(const ex& exponent, Function which, const ex& base) {
  ex powers = 1, rest = 0;
  const auto take = [&](const ex& term) {
    ex u, c;
    if (LogTerm(term, which, u, c))
      powers *= GiNaC::pow(u, c);
    else
      rest += term;
  };
  if (is_exactly_a<GiNaC::add>(exponent))
    for (const ex& t : exponent) take(t);
  else
    take(exponent);
  if (which == Function::Ln) return powers * GiNaC::exp(rest);
  return powers * GiNaC::pow(base, rest);
}

bool HasLogTerm(const ex& exponent, Function which) {
  ex u, c;
  if (!is_exactly_a<GiNaC::add>(exponent)) return LogTerm(exponent, which, u, c);
  return std::any_of(exponent.begin(), exponent.end(),
                     [which, &u, &c](const ex& t) { return LogTerm(t, which, u, c); });
}

bool IsPair(const ex& e) {
  if (FunctionOf(e) == Function::Exp) return HasLogTerm(e.op(0), Function::Ln);
  if (IsEPower(e)) return HasLogTerm(e.op(1), Function::Ln);
  if (IsTenPower(e)) return HasLogTerm(e.op(1), Function::Lg);
  return FunctionOf(e) == Function::Lg && IsTenPower(e.op(0));
}

// b^u*b^v as b^(u+v) for a number b: GiNaC joins powers of one base only
// where the exponents are numbers, and leaves 10^x*10^(-x).
ex PowersJoined(const ex& product) {
  std::vector<std::pair<ex, ex>> powers;  // base, exponent
  ex rest = 1;
  bool joined = false;
  for (const ex& f : product) {
    if (!is_exactly_a<GiNaC::power>(f) || !is_exactly_a<GiNaC::numeric>(f.op(0)) ||
        is_exactly_a<GiNaC::numeric>(f.op(1))) {
      rest *= f;
      continue;
    }
    const auto same = std::find_if(powers.begin(), powers.end(),
                                   [&f](const auto& p) { return p.first.is_equal(f.op(0)); });
    if (same == powers.end()) {
      powers.emplace_back(f.op(0), f.op(1));
    } else if (const ex sum = same->second + f.op(1);
               !is_exactly_a<GiNaC::numeric>(sum) || Small(sum)) {
      same->second = sum;
      joined = true;
    } else {
      rest *= f;
    }
  }
  if (!joined) return product;
  for (const auto& [base, exponent] : powers) rest *= GiNaC::pow(base, exponent);
  return rest;
}

struct InversesMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (is_exactly_a<GiNaC::mul>(mapped)) return PowersJoined(mapped);
    if (!IsPair(mapped)) return mapped;
    if (FunctionOf(mapped) == Function::Lg) return mapped.op(0).op(1);
    if (IsTenPower(mapped)) return Cancelled(mapped.op(1), Function::Lg, 10);
    return Cancelled(mapped.op(0), Function::Ln, E());
  }
};

// Raised bases beyond this are no shorter.
constexpr long kMaxRaised = 9999;
constexpr long kMaxRaisedBits = 14;

// b^(k*u) as (b^k)^u for a whole number b and a whole k: 3^(2*x) is 9^x.
struct RaisedMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (!is_exactly_a<GiNaC::power>(mapped) || !mapped.op(0).info(GiNaC::info_flags::posint) ||
        !is_exactly_a<GiNaC::mul>(mapped.op(1)))
      return mapped;
    const ex exponent = mapped.op(1);
    const ex k = exponent.op(exponent.nops() - 1);
    if (!k.info(GiNaC::info_flags::posint) || !Small(k)) return mapped;
    const GiNaC::numeric& base = GiNaC::ex_to<GiNaC::numeric>(mapped.op(0));
    const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(k);
    // Its bits first, so that a long base is never raised at all.
    if (base.int_length() * n.to_long() > kMaxRaisedBits) return mapped;
    const GiNaC::numeric raised = GiNaC::pow(base, n);
    if (raised > kMaxRaised) return mapped;
    return GiNaC::pow(raised, exponent / k);
  }
};

}  // namespace

ex WithBasesRaised(const ex& e) {
  RaisedMap map;
  return map(e);
}

ex WithExp(const ex& e) {
  ExpMap map;
  return map(e);
}

ex WithInversesCancelled(const ex& e) {
  InversesMap map;
  return map(WithExp(e));
}

}  // namespace quorvel::simplify
