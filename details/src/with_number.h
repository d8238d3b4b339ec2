// A text of texts.json with its "%1" filled in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The text with its first "%1" replaced by n in decimal digits.
inline std::string WithNumber(std::string_view text, std::size_t n) {
  std::string filled(text);
  if (const std::size_t at = filled.find("%1"); at != std::string::npos)
    filled.replace(at, 2, std::to_string(n));
  return filled;
}

}  // namespace quorvel
