// FindHint: each constant is read off at one reference sample, the one whose
// values carry the least rounding, and then the relation must hold within the
// tolerance at every sample where it can be told, at least kMinCommonPoints
// of them. The constant read off carries the reference's rounding, which
// widens the tolerance accordingly.
#include "hints.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "evaluator.h"

namespace quorvel::check {
namespace {

// Whether every comparison that can be told is Equal, with enough of them.
template <typename Relation>
bool HoldsEverywhere(const std::vector<Sample>& samples, Relation&& relation) {
  std::size_t equal = 0;
  for (const Sample& s : samples) {
    const Comparison c = relation(s);
    if (c == Comparison::Different) return false;
    if (c == Comparison::Equal) ++equal;
  }
  return equal >= kMinCommonPoints;
}

double RelativeNoise(const Sample& s) {
  return s.expectedNoise / std::abs(s.expected) + s.gotNoise / std::abs(s.got);
}

// The sample where both values are furthest from 0 against their rounding.
std::optional<Sample> Reference(const std::vector<Sample>& samples) {
  std::optional<Sample> best;
  for (const Sample& s : samples) {
    const double noise = RelativeNoise(s);
    if (!(noise < 1e-3)) continue;
    if (!best || noise < RelativeNoise(*best)) best = s;
  }
  return best;
}

bool IsChainFactor(const std::vector<Sample>& samples, const ChainInner& inner) {
  const CompiledExpression slope(inner.slope);
  return HoldsEverywhere(samples, [&](const Sample& s) {
    const double u = slope(s.x);
    if (std::isnan(u)) return Comparison::Unclear;
    const double noise =
        s.expectedNoise + std::abs(u) * s.gotNoise + std::abs(s.got) * Noise(inner.slope, s.x);
    return Compare(s.expected, s.got * u, noise);
  });
}

bool IsFactor(const std::vector<Sample>& samples, double factor, double factorError) {
  return HoldsEverywhere(samples, [&](const Sample& s) {
    const double scaled = factor * s.expected;
    const double noise =
        s.gotNoise + std::abs(factor) * s.expectedNoise + factorError * std::abs(scaled);
    return Compare(s.got, scaled, noise);
  });
}

bool IsTerm(const std::vector<Sample>& samples, double term, double termError) {
  return HoldsEverywhere(samples, [&](const Sample& s) {
    return Compare(s.got, s.expected + term, s.gotNoise + s.expectedNoise + termError);
  });
}

// The answer as a constant times the derivative: Sign or ConstantFactor.
bool FactorHint(const std::vector<Sample>& samples, AnswerCheck& check) {
  const std::optional<Sample> reference = Reference(samples);
  if (!reference) return false;
  const double factor = reference->got / reference->expected;
  const double factorError = RelativeNoise(*reference);
  if (!IsFactor(samples, factor, factorError)) return false;
  const bool sign = Compare(factor, -1, factorError) == Comparison::Equal;
  check.hint = sign ? Hint::Sign : Hint::ConstantFactor;
  check.constant = sign ? -1 : factor;
  return true;
}

// The answer as the derivative plus a constant, read off where the values
// carry the least rounding.
bool TermHint(const std::vector<Sample>& samples, AnswerCheck& check) {
  if (samples.empty()) return false;
  const auto noise = [](const Sample& s) { return s.gotNoise + s.expectedNoise; };
  const Sample& base =
      *std::min_element(samples.begin(), samples.end(),
                        [&noise](const Sample& a, const Sample& b) { return noise(a) < noise(b); });
  const double term = base.got - base.expected;
  if (!IsTerm(samples, term, noise(base))) return false;
  check.hint = Hint::ConstantTerm;
  check.constant = term;
  return true;
}

}  // namespace

void FindHint(const std::vector<Sample>& samples, const std::vector<ChainInner>& inners,
              AnswerCheck& check) {
  for (const ChainInner& inner : inners) {
    if (!IsChainFactor(samples, inner)) continue;
    check.hint = Hint::ChainFactor;
    check.inner = inner.text;
    check.innerVariable = inner.variable;
    check.innerSlope = inner.slopeText;
    return;
  }
  if (!FactorHint(samples, check)) TermHint(samples, check);
}

}  // namespace quorvel::check
