// The candidates of each topic and level, drawn from a splitmix64 generator:
// integer arithmetic only, so that a seed draws the same texts everywhere.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "practice.h"

namespace quorvel::practice {

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // 0 .. n-1
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1)));
  }
  std::string_view OneOf(std::initializer_list<std::string_view> names) {
    return names.begin()[Below(static_cast<unsigned>(names.size()))];
  }

 private:
  std::uint64_t state_;
};

// One candidate problem of the topic at the level.
std::string Candidate(Topic topic, int level, Draw& draw);

}  // namespace quorvel::practice
