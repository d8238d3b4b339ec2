// OperatorIndex: the operators of one text by class and bracket level.
#include "operator_index.h"

#include <algorithm>
#include <functional>

#include "operators.h"

namespace quorvel {

namespace {

// Classes in the order GetOper prefers them: the loosest first; -1 for a
// character that is no operator.
int ClassOf(char c) {
  switch (BindingOf(CodeOf(c))) {
    case Binding::Loose:
      return 0;
    case Binding::Middle:
      return 1;
    case Binding::Tight:
      return 2;
    case Binding::Whole:
      return -1;
  }
  return -1;
}

}  // namespace

OperatorIndex::OperatorIndex(std::string_view text) : text_(text), level_(text.size() + 1, 0) {
  // Read from the right, as GetOper reads, so each class lists its operators
  // from the rightmost on; a stable grouping by level keeps that order.
  std::array<std::vector<std::pair<std::int32_t, std::uint32_t>>, 3> found;
  std::int32_t level = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++level;
    if (text[i] == '(') --level;
    level_[i] = level;
    if (const int c = ClassOf(text[i]); c >= 0) {
      found[static_cast<std::size_t>(c)].emplace_back(level, static_cast<std::uint32_t>(i));
    }
  }

  for (std::size_t c = 0; c < classes_.size(); ++c) {
    if (found[c].empty()) continue;
    Class& group = classes_[c];
    const auto [low, high] =
        std::minmax_element(found[c].begin(), found[c].end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
    group.lowest = low->first;
    const auto groups = static_cast<std::size_t>(high->first - low->first) + 1;
    group.start.assign(groups + 1, 0);
    for (const auto& entry : found[c])
      ++group.start[static_cast<std::size_t>(entry.first - group.lowest) + 1];
    for (std::size_t g = 1; g <= groups; ++g) group.start[g] += group.start[g - 1];
    group.at.resize(found[c].size());
    std::vector<std::uint32_t> next(group.start.begin(), group.start.end() - 1);
    for (const auto& [entryLevel, position] : found[c]) {
      group.at[next[static_cast<std::size_t>(entryLevel - group.lowest)]++] = position;
    }
  }
}

bool OperatorIndex::Covers(std::string_view x) const {
  const std::less_equal<const char*> le;
  return !x.empty() && le(text_.data(), x.data()) &&
         le(x.data() + x.size(), text_.data() + text_.size());
}

std::uint32_t OperatorIndex::Rightmost(const Class& c, std::int32_t level, std::uint32_t begin,
                                       std::uint32_t end) {
  if (c.at.empty() || level < c.lowest) return end;
  const auto g = static_cast<std::size_t>(level - c.lowest);
  if (g + 1 >= c.start.size()) return end;
  const auto first = c.at.begin() + c.start[g];
  const auto last = c.at.begin() + c.start[g + 1];
  const auto found =
      std::partition_point(first, last, [end](std::uint32_t at) { return at >= end; });
  return found == last || *found < begin ? end : *found;
}

std::pair<OperCode, std::size_t> OperatorIndex::Find(std::string_view x) const {
  const auto begin = static_cast<std::uint32_t>(x.data() - text_.data());
  const auto end = static_cast<std::uint32_t>(begin + x.size());
  // An operator stands at x's outer level when the text from it to x's end
  // holds as many ")" as "(": its level equals the level at x's end.
  const std::int32_t outer = level_[end];
  for (const Class& c : classes_) {
    const std::uint32_t at = Rightmost(c, outer, begin, end);
    if (at != end) return {CodeOf(text_[at]), at - begin};
  }
  return {OperCode::None, 0};
}

}  // namespace quorvel
