// Evaluate: the value of a tree at x, by recursion over the tree, each node
// one step of operations.h.
#include "evaluator.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "operations.h"
#include "text_rules.h"

namespace quorvel {
namespace {

using namespace values;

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

}  // namespace quorvel
