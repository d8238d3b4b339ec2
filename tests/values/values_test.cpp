// Values of texts at a point, the text of a point, and the derivatives of
// higher order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "values.h"

namespace {

using quorvel::DaoEngine;
using quorvel::HigherOrders;

// A point may be any constant expression, with implied products as in 2pi and spaces around its
// parts.
TEST(PointValue, TextsWithoutX) {
  const struct {
    const char* point;
    double value;
  } cases[] = {
      {"pi/4", std::numbers::pi / 4},
      {"3/2", 1.5},
      {"-1", -1},
      {"2pi", 2 * std::numbers::pi},
      {"sqrt(2)", std::numbers::sqrt2},
      {"e", std::numbers::e},
      {" 1 / 3 ", 1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    const std::optional<double> v = quorvel::PointValue(c.point);
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, c.value);
  }
  // These fail for different reasons: x and a have no value of their own, 1/0 and ln(-1) are
  // undefined, and the others, such as the unfinished 1+, are not accepted as texts. The caller
  // sees an empty optional for all of them.
  for (const char* point : {"x", "a", "", "1/0", "ln(-1)", "1+", "（1）"}) {
    SCOPED_TRACE(point);
    EXPECT_FALSE(quorvel::PointValue(point).has_value());
  }
}

TEST(ValueText, EngineNumbersOrUndefined) {
  EXPECT_EQ(quorvel::ValueText(0.5), "0.5");
  // Fifteen significant digits are written, fewer than a double can need, so the text need not
  // read back as the same value.
  EXPECT_EQ(quorvel::ValueText(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(quorvel::ValueText(std::nullopt), "无定义");
  EXPECT_EQ(quorvel::InputValueAt("x^2", 3), 9);
  // The result reader accepts a negative divisor without brackets: 3/-2 = -1.5. An empty optional
  // would compare unequal and fail the test.
  EXPECT_EQ(quorvel::ResultValueAt("x/-2", 3), -1.5);
  EXPECT_FALSE(quorvel::ResultValueAt("?", 3).has_value());
}

// The text passed in is already the first derivative and comes back as the first element; the
// count includes it. From x^4 the fifth order is 0, and further zeros fill the list up to ten.
TEST(HigherOrders, EachOrderDifferentiatesTheOneBefore) {
  DaoEngine engine;
  const std::vector<std::string> orders = HigherOrders(engine, engine.Differentiate("x^4"), 10);
  const std::vector<std::string> expected = {"4*x^3", "12*x^2", "24*x", "24", "0",
                                             "0",     "0",      "0",    "0",  "0"};
  EXPECT_EQ(orders, expected);
  EXPECT_EQ(HigherOrders(engine, "cos(x)", 3),
            (std::vector<std::string>{"cos(x)", "-sin(x)", "-cos(x)"}));
  EXPECT_EQ(HigherOrders(engine, "1", 1), std::vector<std::string>{"1"});
  // A request for 99 orders is cut to ten.
  EXPECT_EQ(HigherOrders(engine, "1", 99).size(), 10u);
}

TEST(HigherOrders, NegativeNumbersAreBracketedBeforeTheNextOrder) {
  DaoEngine engine;
  // Unbracketed, the engine would split "x^2/-2" at its "-".
  const std::vector<std::string> orders = HigherOrders(engine, "x^2/-2", 2);
  ASSERT_EQ(orders.size(), 2u);
  // The given order is returned as written; brackets are added only to what the engine is asked to
  // differentiate.
  EXPECT_EQ(orders[0], "x^2/-2");
  EXPECT_EQ(orders[1], engine.Differentiate("x^2/(-2)"));
  // The derivative of x^2/(-2) is -x, hence -2 at 2.
  EXPECT_EQ(quorvel::ResultValueAt(orders[1], 2), -2);
}

TEST(HigherOrders, NumbersInExponentFormAreReadAsNumbers) {
  DaoEngine engine;
  // Normalisation would read the E of 1E-07 as the constant e.
  const std::vector<std::string> orders = HigherOrders(engine, "1E-07*x^2-1E-05*x+1E+20", 2);
  ASSERT_EQ(orders.size(), 2u);
  const std::optional<double> value = quorvel::ResultValueAt(orders[1], 1);
  ASSERT_TRUE(value.has_value()) << orders[1];
  // At 1 the derivative is 2E-07 - 1E-05 = -9.8E-06. The constant 1E+20 has to vanish entirely,
  // since any trace of it would swamp these terms; the tolerance leaves room for a few roundings
  // in the last place.
  EXPECT_NEAR(*value, 2E-07 - 1E-05, 1e-20);
}

TEST(HigherOrders, StopAfterAnEmptyResult) {
  DaoEngine engine;
  // Five orders are asked for, but an empty text has no next order, so the list ends with it,
  // unlike "0", which repeats.
  EXPECT_EQ(HigherOrders(engine, "", 5), std::vector<std::string>{""});
}

}  // namespace
