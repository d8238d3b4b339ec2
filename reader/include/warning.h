// A remark on a typed text: what it probably means, where, and what to type.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

struct Warning {
  std::size_t at = 0;      // 1-based character position in the text as typed
  std::string message;     // Chinese, for the user
  std::string suggestion;  // the text to type instead; empty when there is none
};

}  // namespace quorvel
