// ChainInners walks the expression's tree and has each inner function, and
// each link between two, differentiated by the simplified form's library.
#include "chains.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "calculus.h"
#include "layout.h"
#include "reader.h"

namespace quorvel::check {
namespace {

// More inner functions than this give no hint worth the time.
constexpr std::size_t kMaxInners = 16;

bool HasX(const Node& node) {
  if (node.kind == NodeKind::Variable) return true;
  return std::any_of(node.args.begin(), node.args.end(), HasX);
}

// The inner function of a chain at this node, if it is one.
const Node* InnerOf(const Node& node) {
  if (node.args.empty()) return nullptr;
  const Node* inner = nullptr;
  if (node.kind == NodeKind::Call) inner = &node.args[0];
  if (node.kind == NodeKind::Pow && node.args.size() == 2) {
    if (!HasX(node.args[1])) inner = &node.args[0];
    if (!HasX(node.args[0])) inner = &node.args[1];
  }
  // 1/u is u^-1: its chain has u's derivative too.
  if (node.kind == NodeKind::Div && node.args.size() == 2 && !HasX(node.args[0]))
    inner = &node.args[1];
  if (inner == nullptr || inner->kind == NodeKind::Variable || !HasX(*inner)) return nullptr;
  return inner;
}

// A tree as the simplified form prints it; none for what it cannot print.
std::optional<std::string> Printed(const Node& node) {
  try {
    return notation::Text(notation::LayoutOf(node));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ChainInner> Inner(const Node& inner, std::optional<std::string> variable,
                                std::optional<std::string> slopeText) {
  if (!slopeText || !variable) return std::nullopt;
  std::optional<std::string> text = Printed(inner);
  if (!text) return std::nullopt;
  Reading reading = ReadResult(*slopeText);
  if (!reading.tree) return std::nullopt;
  return ChainInner{std::move(*text), std::move(*variable), std::move(*slopeText),
                    std::move(*reading.tree)};
}

std::optional<ChainInner> Differentiated(const Node& inner) {
  return Inner(inner, std::string(), simplify::DerivativeText(inner));
}

// The link from `inner` to its own inner function `deeper`: inner as a
// function of deeper, differentiated and taken at deeper.
std::optional<ChainInner> Link(const Node& inner, const Node& deeper) {
  return Inner(inner, Printed(deeper), simplify::DerivativeTextBy(inner, deeper));
}

void Add(std::optional<ChainInner> found, std::vector<ChainInner>& inners) {
  if (!found || inners.size() >= kMaxInners) return;
  const bool seen = std::any_of(inners.begin(), inners.end(), [&](const ChainInner& i) {
    return i.text == found->text && i.variable == found->variable;
  });
  if (!seen) inners.push_back(std::move(*found));
}

void Collect(const Node& node, std::vector<ChainInner>& inners) {
  if (inners.size() >= kMaxInners) return;
  if (const Node* inner = InnerOf(node)) {
    Add(Differentiated(*inner), inners);
    if (const Node* deeper = InnerOf(*inner)) Add(Link(*inner, *deeper), inners);
  }
  for (const Node& arg : node.args) Collect(arg, inners);
}

}  // namespace

std::vector<ChainInner> ChainInners(const Node& expression) {
  std::vector<ChainInner> inners;
  Collect(expression, inners);
  return inners;
}

}  // namespace quorvel::check
