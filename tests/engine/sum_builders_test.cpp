// The sum and difference builders SimpAdd and SimpSub.
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

struct TraceLinesCase {
  const char* A;
  const char* B;
  std::vector<std::string> lines;
};

}  // namespace

TEST_P(EngineTest, SimpAddJoinsAndSimplifies) {
  const BuilderCase cases[] = {
      // Two numbers fold, after their brackets are removed; the sum is written anew.
      {"2", "3", "5"},
      {"(2)", "(3)", "5"},
      {"0.1", "0.2", "0.3"},
      {"1", "-1", "0"},
      {"2.50", "0", "2.5"},
      // A single number: a zero is dropped, any other goes last with its own text.
      {"0", "x", "x"},
      {"x", "0.0", "x"},
      {"2", "x", "x+2"},
      {"x", "2.50", "x+2.50"},
      {"x", "(-2)", "x+-2"},
      {"-2", "x", "x+-2"},
      {"2", "x+1", "x+1+2"},
      // A term added to itself is doubled; only a sum or difference is bracketed.
      {"x", "x", "x*2"},
      {"(x+1)", "x+1", "(x+1)*2"},
      {"x*y", "x*y", "x*y*2"},
      {"-x", "-x", "(-x)*2"},
      // Two different terms; a leading minus of B is the operator.
      {"x", "y", "x+y"},
      {"x", "(-y)", "x-y"},
      {"x", "-(y+1)", "x-(y+1)"},
      {"x+1", "x-1", "x+1+x-1"},
      {"-y", "x", "-y+x"},
      {"x", "", "x+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpAdd «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpAdd(c.A, c.B), c.expected);
  }
}

TEST_F(TracedEngineTest, SimpAddTracesItsWorkingCopies) {
  const TraceLinesCase cases[] = {
      {"x", "0", {"Simp+ [0],[x]"}},
      {"x", "-2", {"Simp+ [-2],[x]"}},
      {"x+1", "x+1", {"Simp+ [(x+1)],[x+1]"}},
      {"((x))", "(-y)", {"Simp+ [x],[-y]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpAdd «" << c.A << "», «" << c.B << "»");
    trace.clear();
    blocks.SimpAdd(c.A, c.B);
    EXPECT_EQ(trace, c.lines);
  }
}

TEST_P(EngineTest, SimpAddJoinsNumbersWithoutAFiniteSum) {
  const BuilderCase cases[] = {
      {"1E+308", "1E+308", "1E+308+1E+308"},
      {"-1E+308", "-1E+308", "-1E+308-1E+308"},
      {"1E400", "1", "1E400+1"},
      {"1E400", "-1E400", "1E400-1E400"},
      {"x", "1E400", "x+1E400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpAdd «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpAdd(c.A, c.B), c.expected);
  }
}

TEST_P(EngineTest, SimpSubJoinsAndSimplifies) {
  const BuilderCase cases[] = {
      // Two numbers fold; an empty A counts as 0.
      {"5", "3", "2"},
      {"3", "5", "-2"},
      {"0.3", "0.1", "0.2"},
      {"", "2", "-2"},
      // 0 less a term negates it, bracketed where the minus needs it.
      {"", "x", "-x"},
      {"0", "x+1", "-(x+1)"},
      {"0.0", "x*2", "-x*2"},
      // A zero B is dropped; any other number stays where it stands.
      {"x+1", "0", "x+1"},
      {"x", "2", "x-2"},
      {"2", "x", "2-x"},
      {"2", "x+1", "2-(x+1)"},
      // A term less itself.
      {"x", "x", "0"},
      {"((x))", "x", "0"},
      {"x+1", "(x+1)", "0"},
      // The general difference brackets a right sum or difference, even a signed number.
      {"x", "y+1", "x-(y+1)"},
      {"x", "y-1", "x-(y-1)"},
      {"x+1", "y", "x+1-y"},
      {"x", "y*z", "x-y*z"},
      {"x", "1E-5", "x-(1E-5)"},
      {"x", "-1E-5", "x-(-1E-5)"},
      // Minus rule: subtracting -R adds R, unless R has a top-level "+" or "-".
      {"x", "-y", "x+y"},
      {"x", "-2", "x+2"},
      {"3", "-2", "5"},
      {"0", "-x", "x"},
      {"x", "-2*y", "x+2*y"},
      {"x", "-(y+1)", "x+y+1"},
      {"x", "(-y)", "x+y"},
      {"x", "-y+1", "x-(-y+1)"},
      {"-x", "-x", "-x+x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpSub «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpSub(c.A, c.B), c.expected);
  }
}

TEST_F(TracedEngineTest, SimpSubTracesItsWorkingCopiesAfterTheInnerSum) {
  const TraceLinesCase cases[] = {
      {"", "x", {"Simp- [0],[x]"}},
      {"0", "x+1", {"Simp- [0],[(x+1)]"}},
      {"x", "y+1", {"Simp- [x],[(y+1)]"}},
      {"x", "-y", {"Simp+ [x],[y]", "Simp- [x],[-y]"}},
      {"x", "-2", {"Simp+ [2],[x]", "Simp- [x],[-2]"}},
      {"(x)", "(-(y+1))", {"Simp+ [x],[y+1]", "Simp- [x],[-(y+1)]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpSub «" << c.A << "», «" << c.B << "»");
    trace.clear();
    blocks.SimpSub(c.A, c.B);
    EXPECT_EQ(trace, c.lines);
  }
}

TEST_P(EngineTest, SimpSubJoinsNumbersWithoutAFiniteDifference) {
  const BuilderCase cases[] = {
      {"1E400", "1", "1E400-1"},
      {"1E400", "1E400", "1E400-1E400"},
      {"-1E+308", "1E+308", "-1E+308-(1E+308)"},
      {"1E+308", "-1E+308", "1E+308-(-1E+308)"},
      {"1E+308", "-1E308", "1E+308+1E308"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpSub «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpSub(c.A, c.B), c.expected);
  }
}

TEST_P(EngineTest, SumBuildersRefuseAResultOverTheTextLimit) {
  const std::string half(quorvel::DaoEngine::kMaxTextLength / 2 + 1, 'x');
  const std::string other(half.size(), 'y');
  EXPECT_THROW(blocks.SimpAdd(half, other), quorvel::TextTooLong);
  EXPECT_THROW(blocks.SimpSub(half, other), quorvel::TextTooLong);
}
