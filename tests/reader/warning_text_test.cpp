// WarningText and WarningsText: the lines the window and the web page show,
// from the reader's own warnings and from hand-made ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric_check.h"
#include "warning_text.h"

namespace {

using quorvel::Warning;

TEST(WarningText, PositionMessageAndSuggestion) {
  const struct {
    Warning warning;
    std::string text;
  } rows[] = {
      {{3, "运算符后面缺少运算对象", ""}, "第 3 个字符：运算符后面缺少运算对象"},
      {{12, "括号不配对", "(x+1)"}, "第 12 个字符：括号不配对（可改为 (x+1)）"},
      // Position 0 concerns the result: no place in the typed text is named.
      {{0, "结果中含有“?”", ""}, "结果中含有“?”"},
      {{0, "没有结果", "x"}, "没有结果（可改为 x）"},
  };
  for (const auto& row : rows) EXPECT_EQ(quorvel::WarningText(row.warning), row.text);
}

TEST(WarningsText, HeadingThenAtMostTheListedOnes) {
  EXPECT_EQ(quorvel::WarningsText({}), "");
  EXPECT_EQ(quorvel::WarningsText(quorvel::DifferentiationWarnings("e^-x", "-1")),
            "输入提示：\n第 3 个字符：“^”后面紧跟着“-”：负数或负的式子请加括号（可改为 e^(-x)）");

  const Warning one{2, "“**”不是乘方", ""};
  for (const std::size_t count :
       {quorvel::kWarningsListed, quorvel::kWarningsListed + 1, quorvel::kWarningsListed + 1000}) {
    std::string expected = "输入提示：";
    for (std::size_t i = 0; i < quorvel::kWarningsListed; ++i)
      expected += "\n第 2 个字符：“**”不是乘方";
    if (count > quorvel::kWarningsListed)
      expected += "\n……另有 " + std::to_string(count - quorvel::kWarningsListed) + " 条提示";
    EXPECT_EQ(quorvel::WarningsText(std::vector<Warning>(count, one)), expected) << count;
  }
}

}  // namespace
