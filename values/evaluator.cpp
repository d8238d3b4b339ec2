// Evaluate and CompiledExpression: the value of a tree at x, by the meanings
// of the engine's function table (the derivative table implies log and lg are
// the common logarithm and arccot the continuous inverse with values in
// (0, pi)), with NaN wherever the value is undefined or not real.
#include "evaluator.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <string_view>

#include "dao_engine.h"

namespace quorvel {
namespace {

// Computes the value of an expression in two ways: Value() walks the tree at each call, while
// CompiledExpression turns the tree once into a list of steps, operands before their operator, and
// runs them on a small stack. Both leave the arithmetic to Apply() and Binary(), so a rule about
// undefined values is kept in one place. Infinities may occur inside a calculation; Finite() turns
// one into NaN when it is the end result.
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
  // At pi/2 the bound is about 1.4E-15, well above 6E-17. It grows with the argument, as the
  // spacing of doubles does: about 8.9E-10 at 1E6.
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
      // Divided out rather than left to std::tan, because the pole test needs the cosine;
      // std::tan(pi/2) would be about 1.6E16.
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
      // Gives 3 pi/4 at -1, where atan(1/v) would give -pi/4, and needs no special case at 0.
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
      // An exact test, without the tolerance of AtZero(): a tiny divisor still divides. It covers
      // 0/0 as well.
      return b == 0 ? kNaN : a / b;
    // Handles kPow. std::pow would give infinity for 0 to a negative power; 0 to the power 0 stays
    // 1.
    default:
      // pow gives NaN for a negative base and a non-integer exponent.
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
    // Any other kind is taken as a power, so leaves and calls have to be handled before this is
    // called.
    default:
      return kPow;
  }
}

// Applied to the end result only, so that 1/exp(1000) is 0 while exp(1000) by itself is NaN.
double Finite(double v) { return std::isfinite(v) ? v : kNaN; }

double Value(const Node& node, double x) {
  switch (node.kind) {
    case NodeKind::Number:
      return DaoEngine::NumberValue(node.text);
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

// Not passed through Finite(): exp at 1000 gives infinity here.
double FunctionValue(std::string_view name, double v) { return Apply(FunctionOp(name), v); }

double OperatorValue(NodeKind kind, double a, double b) { return Binary(BinaryOp(kind), a, b); }

std::optional<double> ValueAt(const Node& tree, double x) {
  const double v = Evaluate(tree, x);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

// For x*2+1 it emits x, 2, multiply, 1, add; height goes 1, 2, 1, 2, 1, with a peak of 2.
struct CompiledExpression::Compiler {
  CompiledExpression& out;
  std::size_t height = 0;

  // The change is what the step does to the stack: 1 for a value, 0 for a function, -1 for an
  // operator. The peak height is kept in depth_, the room operator() needs.
  void Emit(std::uint8_t op, double number, int change) {
    out.steps_.push_back({op, number});
    height = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(height) + change);
    if (height > out.depth_) out.depth_ = height;
  }

  void Node(const quorvel::Node& node) {
    switch (node.kind) {
      case NodeKind::Number:
        return Emit(kNumber, DaoEngine::NumberValue(node.text), 1);
      case NodeKind::Variable:
        return Emit(kX, 0, 1);
      case NodeKind::Constant:
        return Emit(kNumber, ConstantValue(node.text), 1);
      case NodeKind::Call:
        // A node with the wrong number of arguments still leaves one value, as a subtree must, or
        // the operators after it would take the wrong operands.
        if (node.args.size() != 1) return Emit(kNumber, kNaN, 1);
        Node(node.args[0]);
        return Emit(FunctionOp(node.text), 0, 0);
      default:
        if (node.args.size() != 2) return Emit(kNumber, kNaN, 1);
        Node(node.args[0]);
        Node(node.args[1]);
        return Emit(BinaryOp(node.kind), 0, -1);
    }
  }
};

CompiledExpression::CompiledExpression(const quorvel::Node& tree) { Compiler{*this}.Node(tree); }

double CompiledExpression::operator()(double x) const {
  constexpr std::size_t kLocal = 64;
  double local[kLocal];
  std::vector<double> heap;
  double* stack = local;
  // Only deep expressions pay for an allocation at each call. Since depth_ is the peak height, the
  // loop below can index without bounds checks.
  if (depth_ > kLocal) {
    heap.resize(depth_);
    stack = heap.data();
  }
  std::size_t top = 0;  // number of values on the stack
  for (const Step& step : steps_) {
    switch (step.op) {
      case kNumber:
        stack[top++] = step.number;
        break;
      case kX:
        stack[top++] = x;
        break;
      case kAdd:
      case kSub:
      case kMul:
      case kDiv:
      case kPow:
        // The right operand lies on top: with 5 and 3 on the stack, kSub leaves 2 in the place of
        // the 5.
        --top;
        stack[top - 1] = Binary(static_cast<Op>(step.op), stack[top - 1], stack[top]);
        break;
      default:
        stack[top - 1] = Apply(static_cast<Op>(step.op), stack[top - 1]);
        break;
    }
  }
  // A compiled tree leaves exactly one value; without steps there is none to read.
  return top == 1 ? Finite(stack[0]) : kNaN;
}

}  // namespace quorvel
