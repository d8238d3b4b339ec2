// The 求值 tab's values at a point: f(a), f′(a), the tangent and the higher
// orders' values, with the reason in place of a value where a text cannot be
// read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "point_values.h"

namespace {

using quorvel::ResultText;
using quorvel::TypedText;
using quorvel::ValuedText;

// Runs ValuesAt and TangentText over tables of texts. The typed function goes in as a TypedText
// and the derivatives as ResultTexts; the first of these gives the slope and the tangent, and the
// others fill the list of higher orders. A text that cannot be read leaves its reason in place of
// a value, whereas a point that is no number gives no values at all. Repeated builds the long sum
// for the row on nesting depth.
std::string Repeated(const std::string& text, int n) {
  std::string repeated;
  for (int i = 0; i < n; ++i) repeated += text;
  return repeated;
}

struct PointCase {
  const char* name;
  std::string input;
  // The first derivative, written by hand rather than taken from the engine, so a row can pair a
  // readable input with an unreadable result.
  std::string result;
  const char* point;
  const char* value;
  const char* slope;
  const char* tangent;
};

// The tangent needs both f and the slope. If f cannot be read, the tangent repeats f's reason,
// even when the slope has a different one; otherwise it repeats the slope's.
TEST(PointValues, ValuesAndTangentAtThePoint) {
  const PointCase cases[] = {
      {"cubic", "x^3", "3*x^2", "2", "8", "12", "y = 12*(x-2)+8"},
      {"negative point", "x^2", "2*x", "-1/2", "0.25", "-1", "y = -(x+0.5)+0.25"},
      {"through the origin", "sin(x)", "cos(x)", "0", "0", "1", "y = x"},
      {"flat", "x^2+1", "2*x", "0", "1", "0", "y = 1"},
      {"pi", "sin(x)", "cos(x)", "pi/2", "1", "6.12323399573677E-17",
       "y = 6.12323399573677E-17*(x-1.5707963267949)+1"},
      {"outside the domain", "ln(x)", "1/x", "-1", "无定义", "-1", "无定义"},
      {"slope undefined", "sqrt(x)", "1/(2*sqrt(x))", "0", "0", "无定义", "无定义"},
      {"malformed input", "x^", "x^*/x", "1", "无法求值：“^”的右边没有内容",
       "无法求值：“^”后面紧跟着“*”", "无法求值：“^”的右边没有内容"},
      {"unknown function", "foo(x)", "?", "1", "无法求值：未知的函数名“foo”",
       "无法求值：结果中含有“?”：式子里有引擎不认识的函数", "无法求值：未知的函数名“foo”"},
      {"only the result unreadable", "x", "x^*", "1", "1", "无法求值：“^”后面紧跟着“*”",
       "无法求值：“^”后面紧跟着“*”"},
      {"a result too deep to read", "x^2", "x" + Repeated("+x", 2000), "1", "1",
       "无法求值：运算嵌套超过 2000 层", "无法求值：运算嵌套超过 2000 层"},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ValuedText> orders{ResultText(c.result)};
    const auto values = quorvel::ValuesAt(c.point, TypedText(c.input), orders);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->f, c.value);
    EXPECT_EQ(values->slope, c.slope);
    EXPECT_EQ(values->tangent, c.tangent);
    // The single order given was used up as the slope.
    EXPECT_TRUE(values->orders.empty());
  }
}

TEST(PointValues, NoneWithoutANumber) {
  const std::vector<ValuedText> orders{ResultText("2*x")};
  // These fail in different ways: x and sin(x) depend on x, "" and 2* are incomplete, and 1/0 has
  // no finite value.
  for (const char* point : {"x", "", "1/0", "2*", "sin(x)"}) {
    SCOPED_TRACE(point);
    EXPECT_FALSE(quorvel::ValuesAt(point, TypedText("x^2"), orders).has_value());
  }
}

// Before the first differentiation there is nothing to read: no value.
TEST(PointValues, NothingKnownYet) {
  const auto values = quorvel::ValuesAt("1", ValuedText{}, {});
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->f, "无定义");
  EXPECT_EQ(values->slope, "无定义");
  EXPECT_EQ(values->tangent, "无定义");
}

TEST(PointValues, EachHigherOrderInTurn) {
  // At -2 the second entry gives -1/4. The empty third one still takes a place in the result, so
  // positions keep matching the orders.
  const std::vector<ValuedText> orders{ResultText("1/x"), ResultText("-1/x^2"), ResultText(""),
                                       ResultText("x^*")};
  const auto values = quorvel::ValuesAt("-2", TypedText("ln(x)"), orders);
  ASSERT_TRUE(values.has_value());
  // No value of an order the engine did not give; the reason for one that does not read.
  EXPECT_EQ(values->orders, (std::vector<std::string>{"-0.25", "", "无法求值：“^”后面紧跟着“*”"}));
}

struct TangentCase {
  double a, k, b;
  const char* line;
};

// The line is k*(x-a)+b with idle parts left out: a = 0 drops the brackets, k = 1 or -1 leaves
// only the sign, and k = 0 leaves b alone. Signs are merged, so a = -2 gives x+2.
TEST(PointValues, TangentWrittenAsTyped) {
  const TangentCase cases[] = {
      {0, 0, 0, "y = 0"},
      {0, 1, 0, "y = x"},
      {0, -1, 0, "y = -x"},
      {0, 2, -3, "y = 2*x-3"},
      {1, 0, -2, "y = -2"},
      {1, 1, 1, "y = (x-1)+1"},
      {-2, -1, 5, "y = -(x+2)+5"},
      {0.5, 3, -0.25, "y = 3*(x-0.5)-0.25"},
      {-1e20, 1e-5, 0, "y = 1E-05*(x+1E+20)"},
  };
  for (const TangentCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(quorvel::TangentText(c.a, c.k, c.b), c.line);
  }
}

}  // namespace
