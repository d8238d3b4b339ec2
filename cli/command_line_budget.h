// The command line's time budget for a simplified form.
#pragma once

#include <chrono>

namespace quorvel {

// The command line's: a bound on pathological input that ordinary results never reach.
inline constexpr std::chrono::milliseconds kCommandLineBudget{1000};

}  // namespace quorvel
