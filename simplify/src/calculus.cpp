// ConstantDifference tries each form in turn until one of them is a number.
// The derivatives are GiNaC's, laid out as the simplified form lays out its
// candidates.
#include "calculus.h"

#include <exception>

#include <ginac/ginac.h>

#include "candidates.h"
#include "conversion.h"
#include "exponentials.h"
#include "ginac_lock.h"
#include "layout_ginac.h"
#include "trig_identities.h"
#include "trig_rewrites.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;

std::optional<double> RealNumber(const ex& e) {
  if (!GiNaC::is_a<GiNaC::numeric>(e)) return std::nullopt;
  const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(e);
  if (!n.is_real()) return std::nullopt;
  return n.to_double();
}

std::optional<double> NumberAfterNormal(const ex& e) {
  if (!CheapToNormalize(e)) return std::nullopt;
  return RealNumber(GiNaC::normal(e));
}

// The identities of sin and cos over a form in sin and cos: normal() of it,
// of its table rewrite, and of its fraction with the squares of sin in cos
// (and of cos in sin), or with its products as sums. Each rewrite is applied
// to the numerator and the denominator alike: a numerator that becomes a
// number says nothing while the denominator still holds x.
std::optional<double> NumberByIdentities(const ex& sinCos) {
  if (!CheapToNormalize(sinCos)) return std::nullopt;
  const ex normal = GiNaC::normal(sinCos);
  if (auto number = RealNumber(normal)) return number;
  if (auto number = NumberAfterNormal(TrigRewrite(normal))) return number;
  const ex fraction = normal.numer_denom();
  const ex numerator = Expanded(fraction.op(0));
  const ex denominator = Expanded(fraction.op(1));
  for (const bool toSin : {false, true}) {
    const ex rewritten = Expanded(WithSquaresReplaced(numerator, toSin)) /
                         Expanded(WithSquaresReplaced(denominator, toSin));
    if (auto number = NumberAfterNormal(rewritten)) return number;
  }
  return NumberAfterNormal(AsSums(numerator) / AsSums(denominator));
}

}  // namespace

std::optional<double> ConstantDifference(const Node& a, const Node& b) {
  const auto ginac = LockGinac();
  try {
    const ex difference = ToGinac(a) - ToGinac(b);
    if (auto number = RealNumber(difference)) return number;
    // Inverse pairs cancelled and e^-u as 1/e^u, as in the simplified form.
    const ex unified = WithInversesCancelled(difference);
    if (auto number = NumberAfterNormal(unified)) return number;
    if (!HasTrigonometry(unified)) return std::nullopt;
    const ex sinCos = InSinCos(unified);
    if (!CheapToNormalize(sinCos)) return std::nullopt;
    if (auto number = NumberByIdentities(sinCos)) return number;
    const ex halved = WithAnglesHalved(sinCos);
    if (halved.is_equal(sinCos)) return std::nullopt;
    return NumberByIdentities(halved);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> DerivativeText(const Node& f) {
  const auto ginac = LockGinac();
  try {
    return Text(LayoutOf(GiNaC::diff(ToGinac(f), X())));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> DerivativeTextBy(const Node& outer, const Node& inner) {
  const auto ginac = LockGinac();
  try {
    const GiNaC::symbol t;
    const ex v = ToGinac(inner);
    const ex asFunction = ToGinac(outer).subs(v == t);
    if (!asFunction.has(t) || asFunction.has(X())) return std::nullopt;
    return Text(LayoutOf(GiNaC::diff(asFunction, t).subs(t == v)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quorvel::simplify
