// UTF-8 helpers: CharCount and LastCharSize.
#include "utf8.h"

namespace quorvel {

namespace {

// Length of the valid UTF-8 sequence that starts at s[i], or 0.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t size = 0;
  // C0 and C1 could only begin overlong forms, and a lead above F4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
  } else {
    return 0;
  }
  if (i + size > s.size()) return 0;
  for (std::size_t k = 1; k < size; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return size;
}

}  // namespace

std::size_t CharCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const std::size_t size = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : SequenceAt(s, i);
    // A byte that starts no valid sequence counts as one character, so i always advances: E2 82
    // alone counts as 2.
    i += size == 0 ? 1 : size;
  }
  return count;
}

std::size_t LastCharSize(std::string_view s) {
  const std::size_t limit = s.size() < 4 ? s.size() : 4;
  for (std::size_t size = 2; size <= limit; ++size) {
    // The sequence must end exactly at the end of s: for C3 A9 41, size 3 finds a sequence of 2
    // and is passed over.
    if (SequenceAt(s, s.size() - size) == size) return size;
  }
  // An empty s also gives 1, more than it holds.
  return 1;
}

}  // namespace quorvel
