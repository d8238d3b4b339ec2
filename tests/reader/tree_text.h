// A tree written out with every operation in brackets, for comparing trees
// in tests: Sub(0, x) is "(0-x)", sin(x) is "sin[x]".
#pragma once

#include <string>

#include "expression.h"

inline std::string TreeText(const quorvel::Node& node) {
  using quorvel::NodeKind;
  switch (node.kind) {
    case NodeKind::Number:
    case NodeKind::Constant:
      return node.text;
    case NodeKind::Variable:
      return "x";
    case NodeKind::Call:
      return node.text + "[" + TreeText(node.args.at(0)) + "]";
    default: {
      const char op = "+-*/^"[static_cast<int>(node.kind) - static_cast<int>(NodeKind::Add)];
      return "(" + TreeText(node.args.at(0)) + op + TreeText(node.args.at(1)) + ")";
    }
  }
}
