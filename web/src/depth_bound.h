// The bound on the recursion that the page's workers can afford: the
// JavaScript stack of a worker, not the module, limits how deep the engine
// (and the reader after it) may recurse, so a text is measured before it is
// worked on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "dao_engine.h"
#include "utf8.h"

namespace quorvel::web {

// How deep the recursion may go for a text: every level of it takes one
// operator or one "(" of the standard form.
inline std::size_t DepthBound(DaoEngine& engine, std::string_view typed) {
  const std::string m = engine.StdInput(typed);
  return 1 + static_cast<std::size_t>(std::count_if(m.begin(), m.end(), [](char c) {
           return c == '(' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
         }));
}

// The standard form of n bytes writes out at most one omitted operator
// between two of them, besides the closing brackets it appends, so its depth
// bound is at most 2n: only longer texts need theirs computed.
inline bool TooDeep(DaoEngine& engine, std::string_view typed, std::size_t maxDepth) {
  if (typed.size() <= maxDepth / 2) return false;
  // The engine refuses an overlong text before it recurses at all.
  if (CharCount(typed) > DaoEngine::kMaxInputLength) return false;
  return DepthBound(engine, typed) > maxDepth;
}

}  // namespace quorvel::web
