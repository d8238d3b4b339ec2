// WithSquaresReplaced and WithAnglesHalved are bottom-up maps; AsSums
// multiplies one term's sines and cosines into a sum, one factor at a time.
#include "trig_identities.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "candidates.h"
#include "functions.h"
#include "trig_rewrites.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;
using GiNaC::is_exactly_a;
using GiNaC::numeric;

// Products of more waves take longer to turn into sums than any form they
// give is worth; so do the squares of higher powers written as the other
// function's.
constexpr long kMaxWaves = 8;

struct SquaresMap : GiNaC::map_function {
  explicit SquaresMap(bool toSin) : fromSin(!toSin) {}
  bool fromSin;
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    bool isSin = false;
    ex u;
    numeric k;
    if (!is_exactly_a<GiNaC::power>(mapped) || !SinOrCosPower(mapped, isSin, u, k) ||
        isSin != fromSin || (k > -2 && k < 2) || GiNaC::abs(k) > kMaxWaves)
      return mapped;
    const ex other = fromSin ? GiNaC::cos(u) : GiNaC::sin(u);
    const long n = GiNaC::abs(k).to_long();
    const ex power = GiNaC::pow(mapped.op(0), n % 2) * GiNaC::pow(1 - other * other, n / 2);
    return k.is_negative() ? GiNaC::pow(power, -1) : power;
  }
};

bool EvenCoefficient(const ex& u) {
  if (!is_exactly_a<GiNaC::mul>(u)) return false;
  const ex last = u.op(u.nops() - 1);
  return is_exactly_a<numeric>(last) && GiNaC::ex_to<numeric>(last).is_even();
}

struct HalvedMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    const Function which = FunctionOf(mapped);
    if ((which != Function::Sin && which != Function::Cos) || !EvenCoefficient(mapped.op(0)))
      return mapped;
    const ex a = mapped.op(0) / 2;
    if (which == Function::Sin) return 2 * GiNaC::sin(a) * GiNaC::cos(a);
    return GiNaC::pow(GiNaC::cos(a), 2) - GiNaC::pow(GiNaC::sin(a), 2);
  }
};

bool HasDoubleAngle(const ex& e) {
  const Function which = FunctionOf(e);
  if ((which == Function::Sin || which == Function::Cos) && EvenCoefficient(e.op(0))) return true;
  return std::any_of(e.begin(), e.end(), HasDoubleAngle);
}

// Whether a power of more than kMaxWaves holds a double angle: halved, it
// would multiply out into as many terms.
bool HasHighPowerOfDoubleAngle(const ex& e) {
  if (is_exactly_a<GiNaC::power>(e) && is_exactly_a<numeric>(e.op(1)) &&
      GiNaC::abs(GiNaC::ex_to<numeric>(e.op(1))) > kMaxWaves && HasDoubleAngle(e.op(0)))
    return true;
  return std::any_of(e.begin(), e.end(), HasHighPowerOfDoubleAngle);
}

// sin(a) or cos(a) with a written without a leading minus; cos(0) stands for 1.
struct Wave {
  bool isSin;
  ex arg;
};

// A sum of waves, each with its coefficient.
using Waves = std::vector<std::pair<Wave, ex>>;

void Add(Waves& sum, bool isSin, ex arg, ex coefficient) {
  if (WrittenNegative(arg)) {
    arg = -arg;
    if (isSin) coefficient = -coefficient;
  }
  if (isSin && arg.is_zero()) return;
  const auto same = std::find_if(sum.begin(), sum.end(), [&](const auto& w) {
    return w.first.isSin == isSin && w.first.arg.is_equal(arg);
  });
  if (same != sum.end())
    same->second += coefficient;
  else
    sum.emplace_back(Wave{isSin, arg}, coefficient);
}

// sum * wave, by the product-to-sum formulas.
Waves Times(const Waves& sum, const Wave& wave) {
  Waves product;
  const ex half = numeric(1, 2);
  for (const auto& [w, c] : sum) {
    const ex& a = w.arg;
    const ex& b = wave.arg;
    if (!w.isSin && a.is_zero()) {
      Add(product, wave.isSin, b, c);
    } else if (w.isSin && wave.isSin) {
      Add(product, false, a - b, half * c);
      Add(product, false, a + b, -half * c);
    } else if (!w.isSin && !wave.isSin) {
      Add(product, false, a - b, half * c);
      Add(product, false, a + b, half * c);
    } else {
      const ex& s = w.isSin ? a : b;
      const ex& k = w.isSin ? b : a;
      Add(product, true, s + k, half * c);
      Add(product, true, s - k, half * c);
    }
  }
  return product;
}

// Adds one term of a multiplied-out sum to `sum`; false when it has more
// waves than kMaxWaves. `products` counts the terms with two waves or more.
bool AddTerm(const ex& term, Waves& sum, std::size_t& products) {
  std::vector<Wave> waves;
  ex rest = 1;
  const auto take = [&](const ex& f) {
    bool isSin = false;
    ex u;
    numeric k;
    if (!SinOrCosPower(f, isSin, u, k) || k < 1 || k > kMaxWaves) {
      rest *= f;
      return;
    }
    for (long i = 0; i < k.to_long(); ++i) waves.push_back(Wave{isSin, u});
  };
  if (is_exactly_a<GiNaC::mul>(term))
    for (const ex& f : term) take(f);
  else
    take(term);
  if (static_cast<long>(waves.size()) > kMaxWaves) return false;
  if (waves.size() > 1) ++products;
  Waves product{{Wave{false, 0}, rest}};
  for (const Wave& w : waves) product = Times(product, w);
  for (const auto& [w, c] : product) Add(sum, w.isSin, w.arg, c);
  return true;
}

// The sum of the terms of p multiplied out, as sums of waves; none when p
// multiplies out into many terms or has no product of waves.
bool WavesOf(const ex& p, ex& out) {
  if (!CheapToExpand(p)) return false;
  const ex expanded = p.expand();
  Waves sum;
  std::size_t products = 0;
  if (is_exactly_a<GiNaC::add>(expanded)) {
    for (const ex& t : expanded)
      if (!AddTerm(t, sum, products)) return false;
  } else if (!AddTerm(expanded, sum, products)) {
    return false;
  }
  if (products == 0) return false;
  out = 0;
  for (const auto& [w, c] : sum) {
    if (w.isSin)
      out += c * GiNaC::sin(w.arg);
    else
      out += w.arg.is_zero() ? c : c * GiNaC::cos(w.arg);
  }
  return true;
}

}  // namespace

bool HasTrigonometricProducts(const ex& e) {
  if (is_exactly_a<GiNaC::mul>(e) && std::count_if(e.begin(), e.end(), HasTrigonometry) >= 2)
    return true;
  if (is_exactly_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer) &&
      !e.op(1).is_equal(1) && !e.op(1).is_equal(-1) && HasTrigonometry(e.op(0)))
    return true;
  return std::any_of(e.begin(), e.end(), HasTrigonometricProducts);
}

ex WithSquaresReplaced(const ex& e, bool toSin) {
  SquaresMap map(toSin);
  return map(e);
}

ex WithAnglesHalved(const ex& e) {
  if (HasHighPowerOfDoubleAngle(e)) return e;
  HalvedMap map;
  return map(e);
}

ex AsSums(const ex& e) {
  const ex fraction = e.numer_denom();
  ex numerator = fraction.op(0), denominator = fraction.op(1);
  const bool above = WavesOf(fraction.op(0), numerator);
  const bool below = WavesOf(fraction.op(1), denominator);
  if (!above && !below) return e;
  return numerator / denominator;
}

}  // namespace quorvel::simplify
