// Evaluate and CompiledExpression: the value of a tree at x, by the meanings
// of the engine's function table (the derivative table implies log and lg are
// the common logarithm and arccot the continuous inverse with values in
// (0, pi)), with NaN wherever the value is undefined or not real.
#include "evaluator.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "text_rules.h"

namespace quorvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

Op FunctionOp(std::string_view name) {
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

double ConstantValue(std::string_view name) {
  if (name == "e") return std::numbers::e;
  if (name == "pi") return std::numbers::pi;
  return kNaN;
}

// A trigonometric function is at a pole where the cosine (or sine) of its
// argument is zero within the rounding of the argument itself: cos(pi/2) in
// doubles is 6E-17, not 0.
bool AtZero(double value, double argument) {
  return std::abs(value) <= 4 * DBL_EPSILON * std::abs(argument) || value == 0;
}

double Reciprocal(double value, double argument) {
  return AtZero(value, argument) ? kNaN : 1 / value;
}

double Apply(Op op, double v) {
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

double Binary(Op op, double a, double b) {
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

Op BinaryOp(NodeKind kind) {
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

double Finite(double v) { return std::isfinite(v) ? v : kNaN; }

double Value(const Node& node, double x) {
  switch (node.kind) {
    case NodeKind::Number:
      return NumberValue(node.text);
    case NodeKind::Variable:
      return x;
    case NodeKind::Constant:
      return ConstantValue(node.text);
    case NodeKind::Call:
      return node.args.size() == 1 ? Apply(FunctionOp(node.text), Value(node.args[0], x)) : kNaN;
    default:
      return node.args.size() == 2
                 ? Binary(BinaryOp(node.kind), Value(node.args[0], x), Value(node.args[1], x))
                 : kNaN;
  }
}

}  // namespace

double Evaluate(const Node& tree, double x) { return Finite(Value(tree, x)); }

double FunctionValue(std::string_view name, double v) { return Apply(FunctionOp(name), v); }

double OperatorValue(NodeKind kind, double a, double b) { return Binary(BinaryOp(kind), a, b); }

// Sums and differences of normal numbers are exact below the normal doubles;
// exp is the one function of the table that goes to 0 from an argument that
// is not 0.
bool Underflowed(const Node& node, double v, double a, double b) {
  if (v != 0) return std::abs(v) < DBL_MIN;
  switch (node.kind) {
    case NodeKind::Mul:
      return a != 0 && b != 0;
    case NodeKind::Div:
    case NodeKind::Pow:
      return a != 0;
    case NodeKind::Call:
      return a != 0 && node.text == "exp";
    default:
      return false;
  }
}

std::optional<double> ValueAt(const Node& tree, double x) {
  const double v = Evaluate(tree, x);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

struct CompiledExpression::Compiler {
  CompiledExpression& out;
  // The step that computes each operation already compiled, by its operation
  // and operands (a number by its bits), and the value of each step without x.
  struct Key {
    std::uint8_t op;
    std::uint32_t a, b;
    std::uint64_t number;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = k.number * 0x9E3779B97F4A7C15u;
      h ^= (std::uint64_t{k.a} << 32 | k.b) + 0x632BE59BD9B4E019u + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h ^ k.op);
    }
  };
  std::unordered_map<Key, std::uint32_t, Hash> known;
  std::vector<std::optional<double>> constant;

  // The number's bits, so that 0 and -0 stay apart; memcpy rather than
  // std::bit_cast, which emscripten's C++ library lacks.
  static std::uint64_t Bits(double number) {
    std::uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
  }

  std::uint32_t Emit(Step step) {
    const Key key{step.op, step.a, step.b, Bits(step.number)};
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(out.steps_.size());
    out.steps_.push_back(step);
    constant.push_back(step.op == kNumber ? std::optional<double>(step.number) : std::nullopt);
    known.emplace(key, index);
    return index;
  }
  std::uint32_t Number(double v) { return Emit({kNumber, 0, 0, v}); }

  std::uint32_t Node(const quorvel::Node& node) {
    switch (node.kind) {
      case NodeKind::Number:
        return Number(NumberValue(node.text));
      case NodeKind::Variable:
        return Emit({kX});
      case NodeKind::Constant:
        return Number(ConstantValue(node.text));
      case NodeKind::Call: {
        if (node.args.size() != 1) return Number(kNaN);
        const Op op = FunctionOp(node.text);
        const std::uint32_t a = Node(node.args[0]);
        if (constant[a]) return Number(Apply(op, *constant[a]));
        return Emit({op, a});
      }
      default: {
        if (node.args.size() != 2) return Number(kNaN);
        const Op op = BinaryOp(node.kind);
        const std::uint32_t a = Node(node.args[0]);
        const std::uint32_t b = Node(node.args[1]);
        if (constant[a] && constant[b]) return Number(Binary(op, *constant[a], *constant[b]));
        return Emit({op, a, b});
      }
    }
  }
};

CompiledExpression::CompiledExpression(const quorvel::Node& tree) {
  Compiler compiler{*this, {}, {}};
  result_ = compiler.Node(tree);
}

double CompiledExpression::operator()(double x) const {
  constexpr std::size_t kLocal = 128;
  double local[kLocal];
  std::vector<double> heap;
  double* r = local;
  if (steps_.size() > kLocal) {
    heap.resize(steps_.size());
    r = heap.data();
  }
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    switch (step.op) {
      case kNumber:
        r[i] = step.number;
        break;
      case kX:
        r[i] = x;
        break;
      case kAdd:
      case kSub:
      case kMul:
      case kDiv:
      case kPow:
        r[i] = Binary(static_cast<Op>(step.op), r[step.a], r[step.b]);
        break;
      default:
        r[i] = Apply(static_cast<Op>(step.op), r[step.a]);
        break;
    }
  }
  return Finite(r[result_]);
}

}  // namespace quorvel
