// The notice boxes: the first notices one by one, the rest summed up.
#include "notice_boxes.h"

#include <algorithm>

#include "texts.h"
#include "with_number.h"

namespace quorvel {

std::string RemainingNoticesText(std::span<const std::string> remaining) {
  std::vector<std::string_view> distinct;
  for (const std::string& notice : remaining) {
    if (std::find(distinct.begin(), distinct.end(), notice) != distinct.end()) continue;
    distinct.push_back(notice);
    // One more than are listed is enough to know that the list is cut.
    if (distinct.size() > kRemainingNoticesListed) break;
  }
  std::string text = WithNumber(texts::kRemainingNotices, remaining.size());
  for (std::size_t i = 0; i < std::min(distinct.size(), kRemainingNoticesListed); ++i)
    (text += '\n') += distinct[i];
  if (distinct.size() > kRemainingNoticesListed) (text += '\n') += texts::kListCut;
  return text;
}

std::vector<std::string> NoticeBoxes(std::span<const std::string> notices) {
  const std::size_t singly = std::min(notices.size(), kNoticesOneByOne);
  std::vector<std::string> boxes(notices.begin(), notices.begin() + singly);
  if (notices.size() > singly) boxes.push_back(RemainingNoticesText(notices.subspan(singly)));
  return boxes;
}

}  // namespace quorvel
