// The quotient and power builders SimpDiv and SimpPow.
#include <string>
#include <vector>

#include "engine_fixture.h"

TEST_P(EngineTest, SimpDivFoldsAndReducesNumbers) {
  const BuilderCase cases[] = {
      // Whole quotients, after the brackets are removed.
      {"6", "3", "2"},
      {"-6", "3", "-2"},
      {"0", "5", "0"},
      {"1", "0.5", "2"},
      {"7.5", "2.5", "3"},
      {"(6)", "(-3)", "-2"},
      // Reduced fractions: the common factor keeps the sign GCD gives it.
      {"2", "4", "1/2"},
      {"6", "4", "3/2"},
      {"-3", "6", "1/-2"},
      {"3", "-6", "1/-2"},
      {"-3", "-6", "1/2"},
      {"-4", "6", "-2/3"},
      {"4", "-6", "-2/3"},
      {"7", "-2", "7/-2"},
      // The operands themselves are divided by the factor of their nearest integers,
      // halfway cases going to the even integer.
      {"2.5", "6", "1.25/3"},
      {"-2.5", "6", "1.25/-3"},
      {"1.5", "3", "1.5/3"},
      {"-3", "0.4", "1/-0.133333333333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpDiv(c.A, c.B), c.expected);
  }
  EXPECT_TRUE(notices.empty());
}

TEST_P(EngineTest, SimpDivLeavesFractionsUnfoldedThatGcdCannotReduce) {
  const BuilderCase cases[] = {
      // A nearest integer outside the 32-bit range.
      {"10000000000", "3", "10000000000/3"},
      {"2147483647.5", "2", "2147483647.5/2"},
      // No remainder to form: one integer 0, the other 0 or positive.
      {"0.4", "9", "0.4/9"},
      {"3", "0.4", "3/0.4"},
      {"0.4", "0.3", "0.4/0.3"},
      // -1 and the least 32-bit integer, in either order.
      {"-1", "-2147483648", "-1/-2147483648"},
      {"-2147483648", "-0.6", "-2147483648/-0.6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpDiv(c.A, c.B), c.expected);
  }
}

TEST_P(EngineTest, SimpDivJoinsAndSimplifies) {
  const BuilderCase cases[] = {
      // Only the dividend numeric: 0 wins, any other number keeps its text.
      {"0", "x", "0"},
      {"0.0", "x+1", "0"},
      {"-2", "x", "-2/x"},
      {"2.50", "x", "2.50/x"},
      {"2", "x+1", "2/(x+1)"},
      {"1", "x*y", "1/(x*y)"},
      {"1", "x/y", "1/(x/y)"},
      {"1", "x^2", "1/x^2"},
      // Only the divisor numeric: 1 and -1 simplify, any other number keeps its text.
      {"x+1", "1.0", "x+1"},
      {"x", "(-1)", "-x"},
      {"x+1", "-1", "-(x+1)"},
      {"x*y", "-1", "-x*y"},
      {"-x", "-1", "-(-x)"},
      {"x+1", "2", "(x+1)/2"},
      {"x*y", "2", "x*y/2"},
      {"x/y", "2", "x/y/2"},
      {"x", "-2", "x/-2"},
      {"x", "2.50", "x/2.50"},
      // Two expressions: only identical texts cancel; a divisor that is not a
      // number is never tested for zero.
      {"x", "x", "1"},
      {"(x+1)", "x+1", "1"},
      {"2*x", "x*2", "2*x/(x*2)"},
      {"x+1", "x-1", "(x+1)/(x-1)"},
      {"x/y", "z", "x/y/z"},
      {"x", "y^2", "x/y^2"},
      {"x", "0*x", "x/(0*x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpDiv(c.A, c.B), c.expected);
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(TracedEngineTest, SimpDivReportsAZeroDivisorBeforeItsTraceLine) {
  const struct {
    const char* A;
    const char* B;
    const char* expected;
    const char* line;
  } cases[] = {
      {"1", "0", "1/0", "Simp/ [1],[0]"},
      {"(1)", "(0)", "1/0", "Simp/ [1],[0]"},
      {"0", "0", "0/0", "Simp/ [0],[0]"},
      {"2.50", "0.0", "2.5/0", "Simp/ [2.50],[0.0]"},
      {"1E400", "-0", "1E400/0", "Simp/ [1E400],[-0]"},
      {"x", "0.0", "x/0.0", "Simp/ [x],[0.0]"},
      {"x+1", "0", "(x+1)/0", "Simp/ [(x+1)],[0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    std::vector<std::string> events;
    engine.SetNoticeHandler([&events](const std::string& text) { events.push_back(text); });
    engine.SetTraceSink([&events](std::string_view line) { events.emplace_back(line); });
    EXPECT_EQ(blocks.SimpDiv(c.A, c.B), c.expected);
    EXPECT_EQ(events, (std::vector<std::string>{"不能被零除", c.line}));
  }
}

TEST_F(TracedEngineTest, SimpDivTracesItsWorkingCopies) {
  const BuilderTraceCase cases[] = {
      {"1", "x*y", "Simp/ [1],[(x*y)]"},
      {"x+1", "-1", "Simp/ [(x+1)],[-1]"},
      {"x+1", "x-1", "Simp/ [(x+1)],[(x-1)]"},
      {"(x)", "((x))", "Simp/ [x],[x]"},
      {"1E+300", "1E-300", "Simp/ [(1E+300)],[(1E-300)]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    trace.clear();
    blocks.SimpDiv(c.A, c.B);
    EXPECT_EQ(trace, std::vector<std::string>{c.line});
  }
}

TEST_P(EngineTest, SimpDivJoinsNumbersWithoutAFiniteQuotient) {
  const BuilderCase cases[] = {
      {"1E+300", "1E-300", "(1E+300)/(1E-300)"},
      {"1E400", "3", "1E400/3"},
      {"-1E400", "-3", "(-1E400)/(-3)"},
      {"1E400", "1E400", "1E400/1E400"},
      {"3", "1E400", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpDiv «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpDiv(c.A, c.B), c.expected);
  }
  EXPECT_TRUE(notices.empty());
}

TEST_P(EngineTest, SimpPowJoinsAndSimplifies) {
  const BuilderCase cases[] = {
      // Two numbers fold, after their brackets are removed.
      {"2", "3", "8"},
      {"2", "-1", "0.5"},
      {"4", "0.5", "2"},
      {"-2", "3", "-8"},
      {"0", "0", "1"},
      {"(2)", "(10)", "1024"},
      // Only the base numeric: 0 and 1 win, any other base keeps its text, bare.
      {"0", "x", "0"},
      {"1.0", "x+1", "1"},
      {"-2", "x", "-2^x"},
      {"2.50", "x", "2.50^x"},
      {"2", "x+1", "2^(x+1)"},
      {"2", "2*x", "2^(2*x)"},
      {"2", "x^2", "2^(x^2)"},
      // Only the exponent numeric: 0, 1 and -1.
      {"x+1", "0.0", "1"},
      {"x+1", "1", "x+1"},
      {"x", "-1.00", "1/x"},
      {"x*y", "-1", "1/(x*y)"},
      {"x^2", "-1", "1/x^2"},
      // A negative exponent becomes a reciprocal with the exponent written anew.
      {"x", "-2", "1/x^2"},
      {"x+1", "-2", "1/(x+1)^2"},
      {"x/y", "-2", "1/(x/y)^2"},
      {"x^y", "-2", "1/x^y^2"},
      {"x", "-2.50", "1/x^2.5"},
      // A positive exponent keeps its own text.
      {"x+1", "2", "(x+1)^2"},
      {"x*y", "2", "(x*y)^2"},
      {"sin(x)", "2", "sin(x)^2"},
      {"x", "2.50", "x^2.50"},
      {"x^2", "3", "x^2^3"},
      // Two expressions.
      {"x", "y+1", "x^(y+1)"},
      {"x", "y*z", "x^(y*z)"},
      {"x", "x^2", "x^(x^2)"},
      {"x", "-x", "x^(-x)"},
      {"x+1", "x", "(x+1)^x"},
      {"x^2", "x", "x^2^x"},
      {"(x)", "(2)", "x^2"},
      {"", "2", "^2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpPow «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpPow(c.A, c.B), c.expected);
  }
}

TEST_F(TracedEngineTest, SimpPowTracesItsWorkingCopies) {
  const BuilderTraceCase cases[] = {
      {"2", "3", "Simp^ [2],[3]"},         {"2", "x+1", "Simp^ [2],[(x+1)]"},
      {"x+1", "-2", "Simp^ [(x+1)],[-2]"}, {"x+1", "2", "Simp^ [(x+1)],[2]"},
      {"x", "-x", "Simp^ [x],[(-x)]"},     {"-8", "0.5", "Simp^ [(-8)],[0.5]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpPow «" << c.A << "», «" << c.B << "»");
    trace.clear();
    blocks.SimpPow(c.A, c.B);
    EXPECT_EQ(trace, std::vector<std::string>{c.line});
  }
}

TEST_P(EngineTest, SimpPowJoinsNumbersWithoutAFinitePower) {
  const BuilderCase cases[] = {
      {"-8", "0.5", "(-8)^0.5"},
      {"0", "-1", "0^(-1)"},
      {"10", "400", "10^400"},
      {"2", "1E400", "2^1E400"},
      {"1E400", "2", "1E400^2"},
      // A negated exponent beyond the double range keeps its own digits.
      {"x", "-1E400", "1/x^1E400"},
      {"x+1", "-1E+400", "1/(x+1)^1E+400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpPow «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpPow(c.A, c.B), c.expected);
  }
}

TEST_P(EngineTest, QuotientPowerBuildersRefuseAResultOverTheTextLimit) {
  const std::string half(quorvel::DaoEngine::kMaxTextLength / 2 + 1, 'x');
  const std::string other(half.size(), 'y');
  EXPECT_THROW(blocks.SimpDiv(half, other), quorvel::TextTooLong);
  EXPECT_THROW(blocks.SimpPow(half, other), quorvel::TextTooLong);
}
