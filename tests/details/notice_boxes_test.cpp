// The notice boxes of one differentiation: the first ten alone, the rest in
// one box that counts them all and lists each distinct one once, cut after 20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notice_boxes.h"

namespace {

std::vector<std::string> Notices(int first, int count) {
  std::vector<std::string> notices;
  for (int i = first; i < first + count; ++i) notices.push_back("未知函数:f" + std::to_string(i));
  return notices;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) (text += '\n') += line;
  return text;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct BoxesCase {
  const char* name;
  std::vector<std::string> notices;
  std::vector<std::string> boxes;
};

TEST(NoticeBoxes, TheFirstTenAloneTheRestInOneBox) {
  const std::vector<std::string> ten = Notices(0, 10);
  const BoxesCase cases[] = {
      {"none", {}, {}},
      {"one", Notices(0, 1), Notices(0, 1)},
      {"ten, ten boxes", ten, ten},
      {"eleven", Notices(0, 11), Joined(ten, {"另有 1 条提示：" + Lines(Notices(10, 1))})},
      {"twenty remaining, all listed", Notices(0, 30),
       Joined(ten, {"另有 20 条提示：" + Lines(Notices(10, 20))})},
      {"twenty-one remaining, cut", Notices(0, 31),
       Joined(ten, {"另有 21 条提示：" + Lines(Notices(10, 20)) + "\n……"})},
      {"repeats listed once, counted each time",
       Joined(Joined(Notices(0, 12), Notices(0, 12)), {"不能被零除"}),
       Joined(ten, {"另有 15 条提示：" + Lines(Notices(10, 2)) + Lines(ten) + "\n不能被零除"})},
      // Repeats of listed ones after the cut are neither listed nor a reason to cut.
      {"twenty distinct, then repeats", Joined(Notices(0, 30), Notices(10, 5)),
       Joined(ten, {"另有 25 条提示：" + Lines(Notices(10, 20))})},
  };
  for (const BoxesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorvel::NoticeBoxes(c.notices), c.boxes);
  }
}

TEST(NoticeBoxes, TheLastBoxAlone) {
  EXPECT_EQ(quorvel::RemainingNoticesText(Notices(3, 2)), "另有 2 条提示：" + Lines(Notices(3, 2)));
  const std::vector<std::string> many(10000, "不能被零除");
  EXPECT_EQ(quorvel::RemainingNoticesText(many), "另有 10000 条提示：\n不能被零除");
}

}  // namespace
