// The warnings as the user reads them, the same in the window and on the web
// page: where, what, and what to type instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "warning.h"

namespace quorvel {

// One warning: its position (none for position 0, a warning about the
// result), its message and its suggestion.
std::string WarningText(const Warning& warning);

// The warnings under a heading, one per line, the first kWarningsListed of
// them and then how many more there are; empty when there are none.
inline constexpr std::size_t kWarningsListed = 20;
std::string WarningsText(const std::vector<Warning>& warnings);

}  // namespace quorvel
