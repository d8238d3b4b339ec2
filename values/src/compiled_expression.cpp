// CompiledExpression: the tree compiled once to a register program whose
// steps are those of operations.h, then run at each x.
#include "evaluator.h"

#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "operations.h"
#include "text_rules.h"

namespace quorvel {

using namespace values;

// Turns the tree into steps_ by walking operands before their operation, so a step refers only to
// registers with lower indices and operator() can run the program in one forward pass. Every step
// goes through Emit, which shares repeated operations, while subtrees without x collapse into
// number steps. sin(x)+sin(x) becomes x in register 0, sin in 1 and an addition of register 1 to
// itself in 2.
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
      // The hash only spreads the keys; equality of all four fields decides whether a step is
      // reused, so a collision costs time but not correctness.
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
    // Comparing the number's bits also lets a NaN constant find its earlier step, which a
    // comparison of doubles would not.
    const Key key{step.op, step.a, step.b, Bits(step.number)};
    if (const auto found = known.find(key); found != known.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(out.steps_.size());
    out.steps_.push_back(step);
    // Grows together with steps_, so constant[i] describes register i; pushing to one without the
    // other would break the folding below.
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
        // A NaN operand counts as constant too, so an undefined subtree without x folds to NaN
        // here. The operand's own step stays in the program.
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
  // Up to 128 registers live on the stack, so short programs allocate nothing per call; longer
  // ones use the vector.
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
  // Only the final value is screened: in 1/exp(1000) the infinity passes on and the result is 0,
  // as in Evaluate.
  return Finite(r[result_]);
}

}  // namespace quorvel
