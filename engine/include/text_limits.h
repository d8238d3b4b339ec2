// The lengths of text the engine works with, in characters, for the callers
// that measure or explain a refusal without an engine.
#pragma once

#include <cstddef>

namespace quorvel {

// A typed expression longer than this many characters is refused.
inline constexpr std::size_t kMaxInputLength = 32767;
// No text built during a differentiation may hold more characters than this.
inline constexpr std::size_t kMaxTextLength = 1048576;

}  // namespace quorvel
