// RawSamples: sample points spread over small and large, positive and
// negative x; a point counts only where the raw value is finite and stable
// under a relative nudge of x by 1e-10, since a long raw result can lose all
// its digits to cancellation far from 0 (exp(x)^2-exp(-x)^2 at x = 47).
// Letters other than x, e and pi get fixed values of their own on both sides.
#include "raw_samples.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvel::simplify {
namespace {

constexpr double kSamples[] = {0.3719,  0.8342,  1.2587, 1.9133,  2.7321, 3.5417, -0.4413, -1.1839,
                               -2.3301, -3.8761, 0.0537, -0.0731, 6.3719, 9.4183, 15.2207, 27.9043};
constexpr double kNudge = 1e-10;
constexpr double kStability = 1e-7;

bool HasOtherConstants(const Node& node) {
  if (node.kind == NodeKind::Constant && node.text != "e" && node.text != "pi") return true;
  return std::any_of(node.args.begin(), node.args.end(), HasOtherConstants);
}

// The tree with every other constant replaced by a number that stands for it.
Node WithConstantValues(Node node) {
  if (node.kind == NodeKind::Constant && node.text != "e" && node.text != "pi") {
    const int letter = node.text.empty() ? 0 : node.text[0] - 'a';
    node.kind = NodeKind::Number;
    node.text = "1." + std::to_string(1000 + 37 * letter);
    return node;
  }
  for (Node& arg : node.args) arg = WithConstantValues(std::move(arg));
  return node;
}

bool Close(double a, double b, double tolerance) {
  return std::abs(a - b) <= tolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

CompiledExpression Compiled(const Node& tree) {
  return HasOtherConstants(tree) ? CompiledExpression(WithConstantValues(tree))
                                 : CompiledExpression(tree);
}

}  // namespace

RawSamples::RawSamples(const Node& raw) {
  const CompiledExpression f = Compiled(raw);
  for (double x : kSamples) {
    const double value = f(x);
    if (!std::isfinite(value)) continue;
    if (!Close(value, f(x * (1 + kNudge)), kStability)) continue;
    points_.push_back({x, value});
  }
}

bool RawSamples::Agrees(const Node& form) const {
  if (points_.size() < kMinPoints) return false;
  const CompiledExpression g = Compiled(form);
  return std::all_of(points_.begin(), points_.end(), [&g](const Point& p) {
    const double value = g(p.x);
    return std::isfinite(value) && Close(p.value, value, kTolerance);
  });
}

}  // namespace quorvel::simplify
