// The 求值 tab's table: the rows' headings, the cells cut as the window's and
// the page's strings count, and how far the orders go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders_table.h"

namespace {

using quorvel::ResultText;
using quorvel::ValuedText;

std::string Repeated(const std::string& text, std::size_t n) {
  std::string repeated;
  for (std::size_t i = 0; i < n; ++i) repeated += text;
  return repeated;
}

struct CellCase {
  const char* name;
  std::string text;
  std::string cell;
};

TEST(OrdersTable, CellsCutAfter300Units) {
  const std::string x300 = Repeated("x", 300);
  const CellCase cases[] = {
      {"short", "12*x^2", "12*x^2"},
      {"exactly 300", x300, x300},
      {"301", x300 + "+", x300 + "…（共 301 个字符）"},
      {"long", Repeated("x+", 5000), Repeated("x+", 150) + "…（共 10000 个字符）"},
      // A character of three bytes is one unit, as in the window and the page.
      {"Chinese, 300", Repeated("中", 300), Repeated("中", 300)},
      {"Chinese, 301", Repeated("中", 301), Repeated("中", 300) + "…（共 301 个字符）"},
      // One outside the BMP takes two units, and is not split.
      {"astral, 300 units", Repeated("𝑥", 150), Repeated("𝑥", 150)},
      {"astral, across the cut", "x" + Repeated("𝑥", 150),
       "x" + Repeated("𝑥", 149) + "…（共 301 个字符）"},
      // A byte that is not UTF-8 counts as the one character it is shown as.
      {"not UTF-8", Repeated("\xff", 301), Repeated("\xff", 300) + "…（共 301 个字符）"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorvel::CellText(c.text, "(missing)"), c.cell);
  }
  EXPECT_EQ(quorvel::CellText("", "（没有这一阶：引擎没有给出结果）"),
            "（没有这一阶：引擎没有给出结果）");
}

TEST(OrdersTable, RowHeadings) {
  EXPECT_EQ(quorvel::OrderHeading(quorvel::kFirstTableOrder), "2 阶");
  EXPECT_EQ(quorvel::OrderHeading(quorvel::kMaxOrder), "10 阶");
}

struct ProgressCase {
  const char* name;
  std::vector<std::string> orders;
  const char* progress;  // empty once the orders are all there
};

TEST(OrdersTable, ProgressUntilTheLastOrAMissingOrder) {
  std::vector<std::string> ten(10, "0");
  std::vector<std::string> nine(9, "0");
  const ProgressCase cases[] = {
      {"nothing yet", {}, "正在求 1 阶导数…"},
      {"the first", {"3*x^2"}, "正在求 2 阶导数…"},
      {"nine", nine, "正在求 10 阶导数…"},
      {"ten", ten, ""},
      {"no first", {""}, ""},
      {"a missing order", {"2*x", ""}, ""},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ValuedText> orders;
    for (const std::string& text : c.orders) orders.push_back(ResultText(text));
    EXPECT_EQ(quorvel::OrdersProgress(orders), c.progress);
    EXPECT_EQ(quorvel::OrdersDone(orders), std::string(c.progress).empty());
  }
}

}  // namespace
