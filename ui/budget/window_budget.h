// The window's time budget for a simplified form. Qt-free, so that the tests,
// benchmarks and fuzzers that simplify as the window does can use it too.
#pragma once

#include <chrono>

namespace quorvel {

// The window's budget for one result: its raw result is already shown. No
// step of the search starts after four fifths of the budget.
inline constexpr std::chrono::milliseconds kWindowBudget{50};

}  // namespace quorvel
