// CommonSamples: the points a student can check by hand come first, so that
// the point of a difference is one of them where it can be; then 64 points in
// (-1, 1), where arcsin, arccos and sqrt(1-x^2) live, 128 in (-12, 12) and 32
// with 12 < |x| < 1000, spread evenly by the golden ratio's multiples, which
// hit no simple fraction and so no usual pole. Long trees (results of a
// hundred thousand characters) get every n-th spread point only, so that the
// work stays near kNodeVisits.
//
// The tolerance: evaluating a tree in doubles gives its value within
// DBL_EPSILON*M of the exact one to first order (RoundingMagnitude, a running
// error bound that also grows with cancellation). Two values agree within
// kRelativeTolerance of the larger one plus kRoundingFactor times both bounds.
#include "sampling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "evaluator.h"
#include "numeric_check.h"
#include "text_rules.h"

namespace quorvel::check {
namespace {

constexpr double kPlainPoints[] = {1,  2,    0.5, -1,   3, -0.5,  -2, 1.5, 0.25,
                                   -3, 0.75, 4,   -1.5, 5, -0.25, -4, 10,  -10};
constexpr double kGoldenFraction = 0.6180339887498949;
// About 0.1 s of evaluation with rounding bounds.
constexpr std::size_t kNodeVisits = 1'000'000;

std::vector<double> MakePoints() {
  std::vector<double> points(std::begin(kPlainPoints), std::end(kPlainPoints));
  double u = 0.1234;
  const auto next = [&u] {
    u = std::fmod(u + kGoldenFraction, 1.0);
    return u;
  };
  for (int i = 0; i < 64; ++i) points.push_back(-1 + 2 * next());
  for (int i = 0; i < 128; ++i) points.push_back(-12 + 24 * next());
  for (int i = 0; i < 32; ++i)
    points.push_back((i % 2 == 0 ? 12 : -12) * std::pow(1000 / 12.0, next()));
  return points;
}

const std::vector<double>& Points() {
  static const std::vector<double> points = MakePoints();
  return points;
}

// The value of a tree at x as the evaluator computes it, noting whether an
// operation on the way underflowed.
double Traced(const Node& node, double x, bool& underflow) {
  if (node.kind == NodeKind::Call && node.args.size() == 1) {
    const double u = Traced(node.args[0], x, underflow);
    const double v = FunctionValue(node.text, u);
    underflow = underflow || Underflowed(node, v, u, 0);
    return v;
  }
  if (node.args.size() != 2) return Evaluate(node, x);
  const double a = Traced(node.args[0], x, underflow);
  const double b = Traced(node.args[1], x, underflow);
  const double v = OperatorValue(node.kind, a, b);
  underflow = underflow || Underflowed(node, v, a, b);
  return v;
}

std::size_t Size(const Node& node) {
  std::size_t size = 1;
  for (const Node& arg : node.args) size += Size(arg);
  return size;
}

// a is 1.618..., b 1.236..., c 1.854...: the golden ratio's multiples again.
Node WithLetterValues(Node node) {
  if (node.kind == NodeKind::Constant && node.text != "e" && node.text != "pi") {
    const int letter = node.text.empty() ? 0 : node.text[0] - 'a';
    node.kind = NodeKind::Number;
    node.text = NumberText(1 + std::fmod((letter + 1) * kGoldenFraction, 1.0));
  }
  for (Node& arg : node.args) arg = WithLetterValues(std::move(arg));
  return node;
}

}  // namespace

double Noise(const Node& tree, double x) {
  bool underflow = false;
  Traced(tree, x, underflow);
  if (underflow) return INFINITY;
  const double noise = kRoundingFactor * DBL_EPSILON * RoundingMagnitude(tree, x);
  return std::isnan(noise) ? INFINITY : noise;
}

Comparison Compare(double a, double b, double noise) {
  if (!std::isfinite(noise)) return Comparison::Unclear;
  const double larger = std::max(std::abs(a), std::abs(b));
  if (std::abs(a - b) > kRelativeTolerance * larger + noise) return Comparison::Different;
  return noise > kInformative * larger ? Comparison::Unclear : Comparison::Equal;
}

std::vector<Sample> CommonSamples(const Node& derivative, const Node& answer) {
  const Node d = WithLetterValues(derivative);
  const Node a = WithLetterValues(answer);
  const CompiledExpression expected(d);
  const CompiledExpression got(a);
  const std::vector<double>& points = Points();
  const std::size_t visits = (Size(d) + Size(a)) * points.size();
  const std::size_t stride = std::max<std::size_t>(1, visits / kNodeVisits);
  std::vector<Sample> samples;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i >= std::size(kPlainPoints) && i % stride != 0) continue;
    const double x = points[i];
    const double e = expected(x);
    const double g = got(x);
    if (std::isnan(e) || std::isnan(g)) continue;
    samples.push_back({x, e, g, Noise(d, x), Noise(a, x)});
  }
  return samples;
}

}  // namespace quorvel::check
