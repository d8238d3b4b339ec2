// The message boxes of one differentiation's notices, the same in the window
// and on the page: the first notices each open a box as they come; the rest
// are summed up in one last box, which says how many there are and lists each
// distinct one once, in the order they came, up to a number of lines.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

inline constexpr std::size_t kNoticesOneByOne = 10;
inline constexpr std::size_t kRemainingNoticesListed = 20;

// The last box's text, for the notices after the first kNoticesOneByOne.
std::string RemainingNoticesText(std::span<const std::string> remaining);

// Every box's text, in order, for all the notices of one differentiation.
std::vector<std::string> NoticeBoxes(std::span<const std::string> notices);

}  // namespace quorvel
