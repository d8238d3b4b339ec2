// The bound on the recursion that the page's workers can afford: the
// JavaScript stack of a worker, not the module, limits how deep the engine
// (and the reader after it) may recurse, so a text is measured before it is
// worked on.
#pragma once

#include <cstddef>
#include <string_view>

#include "text_limits.h"
#include "text_rules.h"
#include "utf8.h"

namespace quorvel::web {

// The standard form of n bytes writes out at most one omitted operator
// between two of them, besides the closing brackets it appends, so its depth
// bound is at most 2n: only longer texts need theirs computed.
inline bool TooDeep(std::string_view typed, std::size_t maxDepth) {
  if (typed.size() <= maxDepth / 2) return false;
  // The engine refuses an overlong text before it recurses at all.
  if (CharCount(typed) > kMaxInputLength) return false;
  return DepthBound(StandardForm(typed)) > maxDepth;
}

}  // namespace quorvel::web
