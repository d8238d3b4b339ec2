// The two stages of reading a Source: the checks that make the warnings, and
// the parser that makes the tree of a well-formed text.
#pragma once

#include <optional>
#include <vector>

#include "expression.h"
#include "reader.h"
#include "tokens.h"
#include "warning.h"

namespace quorvel::reading {

struct Checked {
  std::vector<Warning> warnings;
  bool wellFormed = true;  // false when a warning says the text cannot be read as meant
};
Checked Check(const Source& source);

// Trees deeper than this are not built: the evaluator and the tree's own
// destructor recurse once per level.
inline constexpr std::size_t kMaxTreeDepth = kMaxReadDepth;

// The tree of a text that passed the checks; none when it is deeper than
// kMaxTreeDepth.
std::optional<Node> Parse(const Source& source);

}  // namespace quorvel::reading
