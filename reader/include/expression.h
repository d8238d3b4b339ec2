// The tree that the reader of the input language makes of a text: what the
// simplified form, the values and the warnings work on. The derivative itself
// never uses it; the engine rewrites strings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel {

enum class NodeKind {
  Number,    // text: the number as written in the standard form
  Variable,  // x
  Constant,  // text: a name that stands for a constant (a letter other than x)
  Add,       // args: left, right
  Sub,       // args: left, right; a leading "-" is 0 minus the rest
  Mul,
  Div,
  Pow,   // "^" groups from the left: x^2^3 is (x^2)^3
  Call,  // text: one of the engine's function names; args: the argument
};

struct Node {
  NodeKind kind = NodeKind::Number;
  std::string text;
  std::vector<Node> args;
  // Where the node stands in the text as typed: 1-based position of its first
  // character, and its length, both in characters.
  std::size_t at = 0;
  std::size_t length = 0;
};

}  // namespace quorvel
