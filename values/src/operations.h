// The steps that both the tree's evaluation and the compiled form take: the
// operations of the language at their operands' values, by the meanings of
// the engine's function table (the derivative table implies log and lg are
// the common logarithm and arccot the continuous inverse with values in
// (0, pi)), with NaN wherever the value is undefined or not real. Inline, so
// that the compiled form's loop over its steps does not call out for each.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>

#include "expression.h"

namespace quorvel::values {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Op : std::uint8_t {
  kNumber,
  kX,
  kAdd,
  kSub,
  kMul,
  kDiv,
  kPow,
  kSin,
  kCos,
  kTan,
  kCot,
  kSec,
  kCsc,
  kLn,
  kLg,
  kExp,
  kSqrt,
  kArcsin,
  kArccos,
  kArctan,
  kArccot,
  kUnknown,
};

inline Op FunctionOp(std::string_view name) {
  constexpr std::pair<std::string_view, Op> kTable[] = {
      {"sin", kSin},       {"cos", kCos},       {"tan", kTan},       {"cot", kCot},
      {"sec", kSec},       {"csc", kCsc},       {"ln", kLn},         {"lg", kLg},
      {"log", kLg},        {"exp", kExp},       {"sqrt", kSqrt},     {"arcsin", kArcsin},
      {"arccos", kArccos}, {"arctan", kArctan}, {"arccot", kArccot},
  };
  for (const auto& [text, op] : kTable) {
    if (text == name) return op;
  }
  return kUnknown;
}

inline double ConstantValue(std::string_view name) {
  if (name == "e") return std::numbers::e;
  if (name == "pi") return std::numbers::pi;
  return kNaN;
}

// A trigonometric function is at a pole where the cosine (or sine) of its
// argument is zero within the rounding of the argument itself: cos(pi/2) in
// doubles is 6E-17, not 0.
inline bool AtZero(double value, double argument) {
  return std::abs(value) <= 4 * DBL_EPSILON * std::abs(argument) || value == 0;
}

inline double Reciprocal(double value, double argument) {
  return AtZero(value, argument) ? kNaN : 1 / value;
}

inline double Apply(Op op, double v) {
  switch (op) {
    case kSin:
      return std::sin(v);
    case kCos:
      return std::cos(v);
    case kTan: {
      const double c = std::cos(v);
      return AtZero(c, v) ? kNaN : std::sin(v) / c;
    }
    case kCot: {
      const double s = std::sin(v);
      return AtZero(s, v) ? kNaN : std::cos(v) / s;
    }
    case kSec:
      return Reciprocal(std::cos(v), v);
    case kCsc:
      return Reciprocal(std::sin(v), v);
    case kLn:
      return v > 0 ? std::log(v) : kNaN;
    case kLg:
      return v > 0 ? std::log10(v) : kNaN;
    case kExp:
      return std::exp(v);
    case kSqrt:
      return v >= 0 ? std::sqrt(v) : kNaN;
    case kArcsin:
      return std::asin(v);  // NaN outside [-1, 1]
    case kArccos:
      return std::acos(v);
    case kArctan:
      return std::atan(v);
    case kArccot:
      return std::numbers::pi / 2 - std::atan(v);
    default:
      return kNaN;
  }
}

inline double Binary(Op op, double a, double b) {
  switch (op) {
    case kAdd:
      return a + b;
    case kSub:
      return a - b;
    case kMul:
      return a * b;
    case kDiv:
      return b == 0 ? kNaN : a / b;
    default:
      // Squares and cubes, the most common powers by far, by multiplying;
      // pow gives NaN for a negative base and a non-integer exponent.
      if (b == 2) return a * a;
      if (b == 3) return a * a * a;
      return a == 0 && b < 0 ? kNaN : std::pow(a, b);
  }
}

inline Op BinaryOp(NodeKind kind) {
  switch (kind) {
    case NodeKind::Add:
      return kAdd;
    case NodeKind::Sub:
      return kSub;
    case NodeKind::Mul:
      return kMul;
    case NodeKind::Div:
      return kDiv;
    default:
      return kPow;
  }
}

inline double Finite(double v) { return std::isfinite(v) ? v : kNaN; }

}  // namespace quorvel::values
