// OperatorIndex: the operators of one text by class and bracket level, so that
// the top-level operator of any part of that text is found without reading
// the part again. A long text differentiated level by level is otherwise
// scanned once per level, which makes chains such as x*x*...*x quadratic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "builders.h"

namespace quorvel {

class OperatorIndex {
 public:
  explicit OperatorIndex(std::string_view text);

  // Whether x is a part of the indexed text itself (not a copy of one).
  bool Covers(std::string_view x) const;

  // For a part x that Covers: the operator GetOper finds in x and its 0-based
  // offset in x, or OperCode::None.
  std::pair<OperCode, std::size_t> Find(std::string_view x) const;

 private:
  // Operators of one class: "+" and "-", "*" and "/", or "^", grouped by the
  // level of the text from their position to its end, each group from the
  // rightmost operator to the leftmost.
  struct Class {
    std::int32_t lowest = 0;           // the level of the first group
    std::vector<std::uint32_t> start;  // where each level's group begins, one more at the end
    std::vector<std::uint32_t> at;     // the operators' positions
  };

  // The rightmost operator of c at the given level in [begin, end), or end.
  static std::uint32_t Rightmost(const Class& c, std::int32_t level, std::uint32_t begin,
                                 std::uint32_t end);

  std::string_view text_;
  std::vector<std::int32_t> level_;  // ")" less "(" in the text from each position on
  std::array<Class, 3> classes_;
};

}  // namespace quorvel
