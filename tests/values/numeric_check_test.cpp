// The numeric check: it fires on wrong derivatives, and a property test over
// thousands of random expressions shows that it never fires on the engine's
// derivatives of orders 1 to 3.
#include <gtest/gtest.h>

#include <string>

#include "dao_engine.h"
#include "expression_generator.h"
#include "numeric_check.h"
#include "reader.h"
#include "values.h"

namespace {

using quorvel::CheckOutcome;
using quorvel::CompareWithDifferences;

TEST(NumericCheck, FiresOnWrongDerivatives) {
  const struct {
    const char* function;
    const char* derivative;
  } cases[] = {
      {"x^2", "3*x"},          {"sin(x)", "-cos(x)"},    {"ln(x)", "1/x^2"},
      {"exp(2x)", "exp(2*x)"}, {"x^3", "3*x^2+0.001"},   {"arccot(x)", "1/(x^2+1)"},
      {"lg(x)", "1/x"},        {"sqrt(x)", "1/sqrt(x)"}, {"tan(x)", "1/sin(x)^2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const CheckOutcome outcome = CompareWithDifferences(*quorvel::Read(c.function).tree,
                                                        *quorvel::ReadResult(c.derivative).tree);
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->message.starts_with("数值检验未通过：在 x = 0.7 处"))
        << outcome.failure->message;
  }
}

TEST(NumericCheck, PassesOverPointsWhereTheFunctionIsNotSmooth) {
  // sqrt(sin(x)^2) has a kink at pi, within the steps around 3.1.
  const CheckOutcome outcome =
      CompareWithDifferences(*quorvel::Read("sqrt(sin(x)^2)").tree,
                             *quorvel::ReadResult("1/(2*sqrt(sin(x)^2))*2*sin(x)*cos(x)").tree);
  EXPECT_FALSE(outcome.failure.has_value());
  EXPECT_GT(outcome.checkedPoints, 0u);
  // Nowhere defined: nothing to check.
  EXPECT_EQ(CompareWithDifferences(*quorvel::Read("ln(-1-x^2)").tree,
                                   *quorvel::ReadResult("(-2*x)/(-1-x^2)").tree)
                .checkedPoints,
            0u);
}

// A ripple of a small amplitude that oscillates faster than the first steps
// resolve slips through all of them alike: shorter steps see it, both when
// the derivative holds it and when it leaves it out.
TEST(NumericCheck, ResolvesRipplesTooFineForTheFirstSteps) {
  const quorvel::Node f = *quorvel::Read("x^2+0.0000001*sin(3000*x)").tree;
  const CheckOutcome right =
      CompareWithDifferences(f, *quorvel::ReadResult("2*x+0.0003*cos(3000*x)").tree);
  EXPECT_FALSE(right.failure.has_value()) << right.failure->message;
  EXPECT_GT(right.checkedPoints, 0u);
  EXPECT_TRUE(CompareWithDifferences(f, *quorvel::ReadResult("2*x").tree).failure.has_value());
}

// Where the argument of cot turns faster than the shortest steps can follow,
// or near enough to a pole that they cross it, a point is passed over, not
// failed: the first turns about 2E10 radians per unit of x; the second 1.7E6,
// but at 1.3 its cot is 2E-4 radians from a pole.
TEST(NumericCheck, PassesOverPeriodicFunctionsTooFastForEveryStep) {
  for (const char* typed :
       {"x(133x/sqrt(37733333+cot(334+33333^3x/sqrt(3733333+cot(333+333333333",
        "x(133x/sqrt(37733333+cot(333+3333166665x/sqrt(3733333+cot(333+333333333"}) {
    SCOPED_TRACE(typed);
    const std::string result = quorvel::DaoEngine().Differentiate(typed);
    const CheckOutcome outcome =
        CompareWithDifferences(*quorvel::Read(typed).tree, *quorvel::ReadResult(result).tree);
    EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->message;
  }
}

// 7x^814 at -0.4 and its derivative are below the normal doubles, where the
// rounding bounds no longer hold: such points are passed over, the others
// are checked.
TEST(NumericCheck, PassesOverPointsWhereAValueUnderflows) {
  const CheckOutcome outcome = CompareWithDifferences(*quorvel::Read("7x^814").tree,
                                                      *quorvel::ReadResult("5698*x^813").tree);
  EXPECT_FALSE(outcome.failure.has_value()) << outcome.failure->message;
  EXPECT_GT(outcome.checkedPoints, 0u);
}

TEST(DifferentiationWarnings, InputResultAndCheckInThisOrder) {
  const std::vector<quorvel::Warning> wrong = quorvel::DifferentiationWarnings("x^2", "3*x");
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0].at, 0u);
  EXPECT_TRUE(wrong[0].message.starts_with("数值检验未通过"));
  EXPECT_TRUE(quorvel::DifferentiationWarnings("x^2", "2*x").empty());

  const std::vector<quorvel::Warning> unknown = quorvel::DifferentiationWarnings("abs(x)", "?");
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[0].at, 1u);
  EXPECT_EQ(unknown[1].at, 0u);
}

// Checks one derivative against its function; false when the check fired.
bool Agrees(const std::string& function, const quorvel::Reading& f, const std::string& derivative,
            const quorvel::Reading& d, std::size_t& checked) {
  EXPECT_TRUE(d.tree.has_value()) << derivative;
  if (!f.tree || !d.tree) return true;
  const CheckOutcome outcome = CompareWithDifferences(*f.tree, *d.tree);
  if (outcome.checkedPoints > 0) ++checked;
  EXPECT_FALSE(outcome.failure.has_value())
      << outcome.failure->message << ": " << function << " -> " << derivative;
  return !outcome.failure;
}

TEST(NumericCheck, NeverFiresOnTheEnginesDerivativesOfRandomExpressions) {
  constexpr int kExpressions = 3000;
  constexpr std::size_t kLongest = 4000;  // longer texts take long to differentiate again
  ExpressionGenerator generator(20261222);
  quorvel::DaoEngine engine;
  std::size_t checked[3] = {0, 0, 0};
  for (int i = 0; i < kExpressions; ++i) {
    std::string text = generator.Next();
    quorvel::Reading f = quorvel::Read(text);
    ASSERT_TRUE(f.warnings.empty()) << text << ": " << f.warnings[0].message;
    ASSERT_TRUE(f.tree.has_value()) << text;

    // Orders 1 to 3, each checked against the one before.
    std::string derivative = engine.Differentiate(text);
    for (std::size_t n = 0; n < 3; ++n) {
      if (n > 0) {
        if (text.size() > kLongest) break;
        derivative = quorvel::HigherOrders(engine, text, 2).back();
      }
      quorvel::Reading d = quorvel::ReadResult(derivative);
      if (!Agrees(text, f, derivative, d, checked[n])) break;
      text = std::move(derivative);
      f = std::move(d);
    }
  }
  // Most expressions have points where the check applies.
  EXPECT_GT(checked[0], kExpressions / 2u);
  EXPECT_GT(checked[1], kExpressions / 3u);
  EXPECT_GT(checked[2], kExpressions / 4u);
  std::cout << "checked: " << checked[0] << " first, " << checked[1] << " second, " << checked[2]
            << " third derivatives of " << kExpressions << "\n";
}

}  // namespace
