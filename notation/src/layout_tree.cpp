// LayoutOf(Node): a tree as it was written, for the LaTeX of a raw result.
// Chains of + and - become one sum and chains of * one product; a leading
// minus (0 minus the rest, with the 0 not typed) becomes a minus sign; a
// number in exponent form is written as a power of ten.
#include <string_view>

#include "layout.h"

namespace quorvel::notation {
namespace {

using Kind = Layout::Kind;

Layout Atom(std::string text) { return Layout{Kind::Atom, std::move(text), {}, {}}; }

const Node& Arg(const Node& node, std::size_t i) {
  if (node.args.size() <= i) throw Unsupported("missing operand");
  return node.args[i];
}

// 1E-07 as 1·10^-7: the mantissa as written, the exponent without its zeros.
Layout NumberLayout(const std::string& text) {
  const std::size_t e = text.find_first_of("Ee");
  if (e == std::string::npos) return Atom(text);
  std::string_view exponent = std::string_view(text).substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  Layout power = Compose(Kind::Power, Atom("10"), Atom(std::string(exponent)));
  if (negative) power.parts[1] = Compose(Kind::Negative, std::move(power.parts[1]));
  return Compose(Kind::Product, Atom(text.substr(0, e)), std::move(power));
}

bool IsUntypedZero(const Node& node) {
  return node.kind == NodeKind::Number && node.text == "0" && node.length == 0;
}

bool IsLeadingMinus(const Node& node) {
  return node.kind == NodeKind::Sub && IsUntypedZero(Arg(node, 0));
}

// The terms of a left chain of + and -, the first possibly with a leading minus.
void AddTerms(const Node& node, Layout& sum) {
  if (IsLeadingMinus(node)) {
    sum.parts.push_back(LayoutOf(Arg(node, 1)));
    sum.minus.push_back(true);
  } else if (node.kind == NodeKind::Add || node.kind == NodeKind::Sub) {
    AddTerms(Arg(node, 0), sum);
    sum.parts.push_back(LayoutOf(Arg(node, 1)));
    sum.minus.push_back(node.kind == NodeKind::Sub);
  } else {
    sum.parts.push_back(LayoutOf(node));
    sum.minus.push_back(false);
  }
}

void AddFactors(const Node& node, Layout& product) {
  if (node.kind == NodeKind::Mul) {
    AddFactors(Arg(node, 0), product);
    AddFactors(Arg(node, 1), product);
    return;
  }
  product.parts.push_back(LayoutOf(node));
}

}  // namespace

Layout LayoutOf(const Node& node) {
  switch (node.kind) {
    case NodeKind::Number:
      return NumberLayout(node.text);
    case NodeKind::Variable:
      return Atom("x");
    case NodeKind::Constant:
      return Atom(node.text);
    case NodeKind::Add:
    case NodeKind::Sub: {
      if (IsLeadingMinus(node)) return Compose(Kind::Negative, LayoutOf(Arg(node, 1)));
      Layout sum{Kind::Sum, {}, {}, {}};
      AddTerms(node, sum);
      return sum;
    }
    case NodeKind::Mul: {
      Layout product{Kind::Product, {}, {}, {}};
      AddFactors(node, product);
      return product;
    }
    case NodeKind::Div:
      return Compose(Kind::Quotient, LayoutOf(Arg(node, 0)), LayoutOf(Arg(node, 1)));
    case NodeKind::Pow:
      return Compose(Kind::Power, LayoutOf(Arg(node, 0)), LayoutOf(Arg(node, 1)));
    case NodeKind::Call: {
      Layout call = Compose(Kind::Call, LayoutOf(Arg(node, 0)));
      call.text = node.text;
      return call;
    }
  }
  throw Unsupported("unknown node");
}

}  // namespace quorvel::notation
