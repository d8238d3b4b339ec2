// The numeric check of a derivative.
//
// At a point x the central difference D(h) = (f(x+h) - f(x-h)) / 2h has the
// error series c1*h^2 + c2*h^4 + ..., so Richardson's table over h, h/2, h/4,
// h/8 removes the terms up to h^6. Its last two diagonal entries differ by
// about the error that remains, E. A point where E is not small against the
// estimate itself is not smooth (a pole, a kink or a fast oscillation nearby)
// and is passed over.
//
// Rounding is bounded by running error analysis: evaluating a tree in doubles
// with a relative error of at most eps in every leaf and every operation
// gives a value within eps*M of the exact one, to first order, where M is the
// error magnitude computed alongside the value (Magnitude below: for a sum
// the operands' magnitudes add, a function multiplies its argument's by its
// derivative). So
// - the derivative's value carries at most eps*Md;
// - each value of f at most eps*Mf; the smallest step divides it by h/8, and
//   the table's weights add up to less than 3: the estimate carries at most
//   24*eps*Mf/h, with Mf taken at x (the samples lie close to it and any
//   jump in between is passed over as not smooth).
// The first step is 1/64 of max(1, |x|); where the derivative says that f
// changes by more than a tenth of its size within a step, the step is
// shortened until it does not, so that a fast oscillation does not alias. A
// wrong derivative that claims a fast change gets the shorter step too, and
// the difference then tells it apart just the same.
//
// Below the normal doubles the errors are no longer relative to the values,
// so a point where any operation underflows is passed over.
//
// A point that fails is tried again with steps a thousand and a million
// times shorter: a wrong derivative fails at every step, while a ripple too
// fine for the first steps (a fast oscillation of a small amplitude) is
// resolved by shorter ones, or shows there as not smooth, and the point is
// passed over; so is one where a periodic function's argument turns so fast
// that even the shortest steps cannot follow it, or so near a pole of the
// function that they cross it.
//
// The tolerance allows a hundred times both, ten times E, and 1E-6 of the
// larger value for what the first-order bound leaves out. A wrong derivative
// is off by a part of its own size, far beyond this.
#include "numeric_check.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "evaluator.h"
#include "reader.h"
#include "text_rules.h"

namespace quorvel {
namespace {

// Points away from 0 and from the usual poles and kinks, a few on each side.
constexpr std::array<double, 10> kPoints = {0.7, 1.3, -0.4, 2.2, 0.3, -1.1, 3.1, 4.7, -2.6, 0.05};
constexpr std::size_t kPointsToCheck = 3;
constexpr int kLevels = 4;
// The steps that confirm a difference, against the first ones.
constexpr std::array<double, 2> kShorterSteps = {0x1p-10, 0x1p-20};
// The shortest step they take, in units of max(1, |x|).
constexpr double kShortestStep = 0x1p-26;

struct Estimate {
  double value = 0;
  double error = 0;     // what the extrapolation leaves
  double rounding = 0;  // the bound on its rounding error
  double largest = 0;   // the largest |f| among the samples
  double slope = 0;     // the largest |f'| among the samples, by the derivative
};

// A value with its error magnitude M: the exact value is within eps*M.
struct Bounded {
  double value;
  double magnitude;
  bool underflowed = false;  // then the bound does not hold
};

// |f'(v)| for a function of the table.
double Slope(std::string_view name, double v) {
  if (name == "sin") return std::abs(std::cos(v));
  if (name == "cos") return std::abs(std::sin(v));
  if (name == "tan" || name == "sec") return 1 / (std::cos(v) * std::cos(v));
  if (name == "cot" || name == "csc") return 1 / (std::sin(v) * std::sin(v));
  if (name == "ln") return 1 / std::abs(v);
  if (name == "lg" || name == "log") return 1 / std::abs(v * std::numbers::ln10);
  if (name == "exp") return std::exp(v);
  if (name == "sqrt") return 0.5 / std::sqrt(v);
  if (name == "arcsin" || name == "arccos") return 1 / std::sqrt(1 - v * v);
  return 1 / (1 + v * v);
}

Bounded Magnitude(const Node& node, double x) {
  switch (node.kind) {
    case NodeKind::Number:
    case NodeKind::Constant: {
      const double v = Evaluate(node, x);
      return {v, std::abs(v)};
    }
    case NodeKind::Variable:
      return {x, std::abs(x)};
    case NodeKind::Call: {
      const Bounded u = Magnitude(node.args[0], x);
      const double v = FunctionValue(node.text, u.value);
      // arccot is pi/2 - arctan: its rounding is that of pi/2.
      const double own = node.text == "arccot" ? std::numbers::pi / 2 : std::abs(v);
      return {v, own + Slope(node.text, u.value) * u.magnitude,
              u.underflowed || Underflowed(node, v, u.value, 0)};
    }
    default:
      break;
  }
  const Bounded a = Magnitude(node.args[0], x);
  const Bounded b = Magnitude(node.args[1], x);
  const double v = OperatorValue(node.kind, a.value, b.value);
  double m = std::abs(v);
  switch (node.kind) {
    case NodeKind::Add:
    case NodeKind::Sub:
      m += a.magnitude + b.magnitude;
      break;
    case NodeKind::Mul:
      m += a.magnitude * std::abs(b.value) + std::abs(a.value) * b.magnitude;
      break;
    case NodeKind::Div:
      m += (a.magnitude + std::abs(v) * b.magnitude) / std::abs(b.value);
      break;
    default:  // a^b: b*a^(b-1) da + a^b*ln(a) db
      m += std::abs(b.value * v / a.value) * a.magnitude +
           std::abs(v * std::log(std::abs(a.value))) * b.magnitude;
      break;
  }
  return {v, m, a.underflowed || b.underflowed || Underflowed(node, v, a.value, b.value)};
}

// Richardson's extrapolation of the central differences at x from the step
// h, or none when f or its derivative is undefined at a sample.
std::optional<Estimate> Extrapolate(const CompiledExpression& f, double magnitude,
                                    const CompiledExpression& d, double x, double h0) {
  std::array<std::array<double, kLevels>, kLevels> table{};
  Estimate estimate;
  for (int i = 0; i < kLevels; ++i) {
    const double h = std::ldexp(h0, -i);
    const double up = f(x + h);
    const double down = f(x - h);
    const double slopeUp = d(x + h);
    const double slopeDown = d(x - h);
    if (std::isnan(up) || std::isnan(down) || std::isnan(slopeUp) || std::isnan(slopeDown))
      return std::nullopt;
    const double slopes = std::max(std::abs(slopeUp), std::abs(slopeDown));
    estimate.largest = std::max({estimate.largest, std::abs(up), std::abs(down)});
    estimate.slope = std::max(estimate.slope, slopes);
    table[i][0] = (up - down) / ((x + h) - (x - h));
    double factor = 1;
    for (int j = 1; j <= i; ++j) {
      factor *= 4;
      table[i][j] = table[i][j - 1] + (table[i][j - 1] - table[i - 1][j - 1]) / (factor - 1);
    }
  }
  estimate.value = table[kLevels - 1][kLevels - 1];
  estimate.error = std::abs(estimate.value - table[kLevels - 2][kLevels - 2]);
  estimate.rounding = 24 * DBL_EPSILON * magnitude / h0;
  return estimate;
}

// The estimate from a step short enough that f changes by at most a tenth of
// its size within it, as far as its derivative says: a function that
// oscillates fast is sampled finely enough not to alias. None when that step
// would be too short for the differences to mean anything.
// At the samples near x, whose values are about f(x)'s, the rounding is
// about that at x: `magnitude` is f's there.
std::optional<Estimate> Resolved(const CompiledExpression& f, double magnitude,
                                 const CompiledExpression& d, double x, double scale) {
  const double unit = std::max(1.0, std::abs(x));
  double h = scale * std::ldexp(unit, -6);
  for (int refinements = 0; refinements < 4; ++refinements) {
    std::optional<Estimate> estimate = Extrapolate(f, magnitude, d, x, h);
    if (!estimate || estimate->slope * h <= 0.1 * estimate->largest) return estimate;
    h = std::ldexp(1.0, std::ilogb(0.1 * estimate->largest / estimate->slope));
    if (!(h >= std::ldexp(unit, -30))) return std::nullopt;
  }
  return std::nullopt;
}

std::string Text(double v) { return NumberText(v); }

// How fast the arguments of the periodic functions in a tree turn at x, in
// radians per unit of x, by a central difference of each argument: the
// fastest of them, each taken relative to how near its function is to a pole
// (tan and sec at the zeros of cos, cot and csc at those of sin, where a turn
// of a radian's fraction already crosses the pole), and to a radian elsewhere.
double FastestTurn(const Node& node, double x) {
  double fastest = 0;
  for (const Node& arg : node.args) fastest = std::max(fastest, FastestTurn(arg, x));
  static constexpr std::string_view kPeriodic[] = {"sin", "cos", "tan", "cot", "sec", "csc"};
  if (node.kind != NodeKind::Call || node.args.size() != 1 ||
      std::find(std::begin(kPeriodic), std::end(kPeriodic), node.text) == std::end(kPeriodic))
    return fastest;
  const double delta = 1e-6 * std::max(1.0, std::abs(x));
  const double turn =
      std::abs(Evaluate(node.args[0], x + delta) - Evaluate(node.args[0], x - delta)) / (2 * delta);
  const double at = Evaluate(node.args[0], x);
  double room = 1;  // radians to the nearest pole, as far as it matters
  if (node.text == "tan" || node.text == "sec") room = std::min(1.0, std::abs(std::cos(at)));
  if (node.text == "cot" || node.text == "csc") room = std::min(1.0, std::abs(std::sin(at)));
  const double relative = turn / room;
  return std::isnan(relative) ? fastest : std::max(fastest, relative);
}

// How the estimate at x from steps `scale` times the first ones compares
// with the derivative's value there.
enum class Comparison { NotSmooth, Agrees, Differs };

// The error magnitudes of f and of the derivative at x bound their rounding.
struct AtPoint {
  double x;
  double exact;  // the derivative's value
  Bounded function;
  Bounded derivative;
};

Comparison Compare(const CompiledExpression& f, const CompiledExpression& d, const AtPoint& at,
                   double scale, double& estimated) {
  const double x = at.x, exact = at.exact;
  const std::optional<Estimate> estimate = Resolved(f, at.function.magnitude, d, x, scale);
  if (!estimate) return Comparison::NotSmooth;
  const double noise = 100 * estimate->rounding;
  // Not smooth here, or f is mostly rounding.
  if (!(estimate->error <= 1e-4 * std::abs(estimate->value) + noise)) return Comparison::NotSmooth;
  estimated = estimate->value;
  const double tolerance = 1e-6 * std::max(std::abs(estimate->value), std::abs(exact)) + noise +
                           100 * DBL_EPSILON * at.derivative.magnitude + 10 * estimate->error;
  return std::abs(exact - estimate->value) > tolerance ? Comparison::Differs : Comparison::Agrees;
}

}  // namespace

double RoundingMagnitude(const Node& tree, double x) { return Magnitude(tree, x).magnitude; }

CheckOutcome CompareWithDifferences(const Node& function, const Node& derivative) {
  const CompiledExpression f(function);
  const CompiledExpression d(derivative);
  CheckOutcome outcome;
  for (const double x : kPoints) {
    if (outcome.checkedPoints == kPointsToCheck) break;
    const double exact = d(x);
    if (std::isnan(exact) || std::isnan(f(x))) continue;
    // Below the normal doubles, rounding is no longer relative to the values.
    const AtPoint at{x, exact, Magnitude(function, x), Magnitude(derivative, x)};
    if (at.function.underflowed || at.derivative.underflowed) continue;
    double estimated = 0;
    Comparison comparison = Compare(f, d, at, 1, estimated);
    // A ripple too fine for the steps slips through every one of them alike:
    // a difference stands only if every shorter step confirms it, and a
    // point where one of them finds f not smooth, or where a periodic
    // function turns too fast even for the shortest, is passed over.
    if (comparison == Comparison::Differs &&
        FastestTurn(function, x) * kShortestStep * std::max(1.0, std::abs(x)) > 0.1)
      continue;
    for (const double scale : kShorterSteps) {
      if (comparison != Comparison::Differs) break;
      double shorter = 0;
      comparison = Compare(f, d, at, scale, shorter);
      if (comparison == Comparison::Differs) estimated = shorter;
    }
    if (comparison == Comparison::NotSmooth) continue;
    ++outcome.checkedPoints;
    if (comparison == Comparison::Differs) {
      outcome.failure = Warning{0,
                                "数值检验未通过：在 x = " + Text(x) + " 处，导数的值为 " +
                                    Text(exact) + "，差商外推的值为 " + Text(estimated),
                                ""};
      break;
    }
  }
  return outcome;
}

std::optional<Warning> NumericCheck(const Node& function, const Node& derivative) {
  return CompareWithDifferences(function, derivative).failure;
}

std::vector<Warning> DifferentiationWarnings(std::string_view typed, std::string_view result) {
  Reading input = Read(typed);
  std::vector<Warning> warnings = std::move(input.warnings);
  for (Warning& warning : ResultWarnings(result)) warnings.push_back(std::move(warning));
  if (!warnings.empty() || !input.tree) return warnings;
  if (const Reading output = ReadResult(result); output.tree) {
    if (std::optional<Warning> failure = NumericCheck(*input.tree, *output.tree))
      warnings.push_back(std::move(*failure));
  }
  return warnings;
}

}  // namespace quorvel
