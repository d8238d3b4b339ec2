// UTF-8 helpers: the engine counts characters, not bytes, where a length is
// shown to the user or limited, and never splits a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Number of characters in a UTF-8 text; a byte that starts no valid sequence
// counts as one character.
std::size_t CharCount(std::string_view s);

// Byte length of the last character of a non-empty UTF-8 text.
std::size_t LastCharSize(std::string_view s);

}  // namespace quorvel
