// Parse: the tree of a well-formed text, by the engine's precedence ("+" "-"
// loosest, then "*" "/", then "^"), every operator grouping from the left, a
// leading "-" read as 0 minus the rest.
#include <algorithm>

#include "stages.h"

namespace quorvel::reading {
namespace {

struct Failed {};

class Parser {
 public:
  explicit Parser(const Source& source) : source_(source), tokens_(source.tokens()) {}

  Node Whole() {
    Node tree = Sum();
    if (k_ != tokens_.size()) throw Failed{};
    return tree;
  }

 private:
  const Token* Peek() const { return k_ < tokens_.size() ? &tokens_[k_] : nullptr; }
  bool AtOperator(std::string_view ops) const {
    const Token* t = Peek();
    return t && t->kind == TokenKind::Operator && ops.find(t->text[0]) != std::string_view::npos;
  }
  const Token& Take() {
    if (k_ >= tokens_.size()) throw Failed{};
    return tokens_[k_++];
  }

  void Place(Node& node, std::size_t begin, std::size_t end) const {
    node.at = source_.CharAt(begin);
    node.length = source_.CharsBetween(begin, end);
  }
  Node Leaf(NodeKind kind, std::string text, const Token& from) {
    depths_.push_back(1);
    Node node{kind, std::move(text), {}, 0, 0};
    Place(node, from.begin, from.end);
    return node;
  }

  // Joins two operands; the node spans from the first's start to the
  // second's end.
  Node Join(NodeKind kind, Node left, Node right, std::size_t begin, std::size_t end) {
    Deepen(2);
    Node node{kind, {}, {}, 0, 0};
    Place(node, begin, end);
    node.args.reserve(2);
    node.args.push_back(std::move(left));
    node.args.push_back(std::move(right));
    return node;
  }

  static NodeKind KindOf(char op) {
    switch (op) {
      case '+':
        return NodeKind::Add;
      case '-':
        return NodeKind::Sub;
      case '*':
        return NodeKind::Mul;
      case '/':
        return NodeKind::Div;
      default:
        return NodeKind::Pow;
    }
  }

  // A chain of operands at one precedence, grouped from the left.
  template <typename Operand>
  Node Chain(std::string_view ops, Node left, std::size_t begin, Operand operand) {
    while (AtOperator(ops)) {
      const char op = Take().text[0];
      Node right = operand();
      const std::size_t end = end_;
      left = Join(KindOf(op), std::move(left), std::move(right), begin, end);
    }
    return left;
  }

  // The node made from the last `operands` nodes is one level deeper than
  // the deepest of them.
  void Deepen(std::size_t operands) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < operands; ++i) {
      depth = std::max(depth, depths_.back());
      depths_.pop_back();
    }
    if (depth + 1 > kMaxTreeDepth) throw Failed{};
    depths_.push_back(depth + 1);
  }

  Node Sum() {
    const Token* first = Peek();
    if (!first) throw Failed{};
    const std::size_t begin = first->begin;
    Node left;
    if (AtOperator("-")) {
      const Token& minus = Take();
      Node zero{NodeKind::Number, "0", {}, source_.CharAt(minus.begin), 0};
      depths_.push_back(1);
      Node right = Product();
      left = Join(NodeKind::Sub, std::move(zero), std::move(right), begin, end_);
    } else {
      left = Product();
    }
    return Chain("+-", std::move(left), begin, [this] { return Product(); });
  }

  Node Product() {
    const std::size_t begin = PeekBegin();
    return Chain("*/", Power(), begin, [this] { return Power(); });
  }

  Node Power() {
    const std::size_t begin = PeekBegin();
    return Chain("^", Atom(), begin, [this] { return Atom(); });
  }

  std::size_t PeekBegin() const {
    const Token* t = Peek();
    if (!t) throw Failed{};
    return t->begin;
  }

  Node Atom() {
    const Token& t = Take();
    end_ = t.end;
    switch (t.kind) {
      case TokenKind::Number:
        return Leaf(NodeKind::Number, std::string(t.text), t);
      case TokenKind::Operator:
        return SignedNumber(t);
      case TokenKind::Open:
        return Inside();
      case TokenKind::Name:
        if (Peek() && Peek()->kind == TokenKind::Open) return Call(t);
        return Leaf(t.text == "x" ? NodeKind::Variable : NodeKind::Constant, std::string(t.text),
                    t);
      default:
        throw Failed{};
    }
  }

  // Results write a negative number right after an operator: "x/-2".
  Node SignedNumber(const Token& minus) {
    if (source_.mode() != Mode::Result || !minus.Is('-')) throw Failed{};
    const Token& number = Take();
    if (number.kind != TokenKind::Number) throw Failed{};
    end_ = number.end;
    depths_.push_back(1);
    Node node{NodeKind::Number, "-" + std::string(number.text), {}, 0, 0};
    Place(node, minus.begin, number.end);
    return node;
  }

  // The contents of a bracket; the node spans them without the brackets,
  // while the operators around it span the brackets too.
  Node Inside() {
    if (++nesting_ > kMaxTreeDepth) throw Failed{};
    Node inner = Sum();
    const Token& close = Take();
    if (close.kind != TokenKind::Close) throw Failed{};
    --nesting_;
    end_ = close.Typed() ? close.end : std::max(end_, close.begin);
    return inner;
  }

  Node Call(const Token& name) {
    Take();  // "("
    Node argument = Inside();
    Node node{NodeKind::Call, std::string(name.text), {}, 0, 0};
    Place(node, name.begin, end_);
    node.args.push_back(std::move(argument));
    Deepen(1);
    return node;
  }

  const Source& source_;
  const std::vector<Token>& tokens_;
  std::size_t k_ = 0;
  std::size_t end_ = 0;  // typed end of the last operand read
  // The depth of every node made and not yet joined into another, in the
  // order they were made: a join takes the last ones.
  std::vector<std::size_t> depths_;
  std::size_t nesting_ = 0;
};

}  // namespace

std::optional<Node> Parse(const Source& source) {
  try {
    return Parser(source).Whole();
  } catch (const Failed&) {
    return std::nullopt;
  }
}

}  // namespace quorvel::reading
