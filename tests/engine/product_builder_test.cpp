// The product builder SimpMul.
#include <string>
#include <vector>

#include "engine_fixture.h"

TEST_P(EngineTest, SimpMulJoinsAndSimplifies) {
  const BuilderCase cases[] = {
      // Two numbers fold, after their brackets are removed.
      {"2", "3", "6"},
      {"0.5", "4", "2"},
      {"-1", "-1", "1"},
      {"(2)", "(-3)", "-6"},
      // Factors 0 and 1, on either side.
      {"0", "x", "0"},
      {"x", "0", "0"},
      {"1", "x+1", "x+1"},
      {"x+1", "1.0", "x+1"},
      // Factor -1 becomes a leading minus, and merges nothing.
      {"-1", "x", "-x"},
      {"x-1", "-1", "-(x-1)"},
      {"-1", "-x", "-(-x)"},
      {"-1", "2*x", "-2*x"},
      // Any other number goes first with its own text.
      {"x", "2", "2*x"},
      {"-2", "x", "-2*x"},
      {"2.50", "x", "2.50*x"},
      {"2", "x+1", "2*(x+1)"},
      {"2", "x/y", "2*x/y"},
      // Coefficient merge with the number before the first "*" of B.
      {"3*x", "2", "6*x"},
      {"2", "(3*x)", "6*x"},
      {"2", "3*x/4", "6*x/4"},
      {"2", "3*(x+1)", "6*(x+1)"},
      {"2", "2*3*x", "4*3*x"},
      {"2", "3*4", "6*4"},
      {"2", "1.5*sin(x)/x", "3*sin(x)/x"},
      {"0.5", "2*x", "1*x"},
      {"-2", "3*x", "-6*x"},
      // No merge: no "*", no number before it, no top-level "*" or "/", or B bracketed.
      {"2", "x/3", "2*x/3"},
      {"2", "x*3", "2*x*3"},
      {"2", "(3*x)*y", "2*(3*x)*y"},
      {"2", "sin(2*x)", "2*sin(2*x)"},
      {"2", "(3*x)^2", "2*(3*x)^2"},
      {"2", "-3*x", "2*(-3*x)"},
      // A factor times itself is squared; a power is not bracketed as the base.
      {"(x)", "(x)", "x^2"},
      {"x+1", "x+1", "(x+1)^2"},
      {"x/y", "x/y", "(x/y)^2"},
      {"-x", "-x", "(-x)^2"},
      {"x^2", "x^2", "x^2^2"},
      // Two different factors: only a sum or difference is bracketed.
      {"x+1", "x-1", "(x+1)*(x-1)"},
      {"x", "y/2", "x*y/2"},
      {"x/y", "x", "x/y*x"},
      {"x", "-y", "x*(-y)"},
      {"-y", "x", "(-y)*x"},
      {"x", "(y+1)*z", "x*(y+1)*z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpMul «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpMul(c.A, c.B), c.expected);
  }
}

TEST_F(TracedEngineTest, SimpMulTracesItsWorkingCopies) {
  const BuilderTraceCase cases[] = {
      {"x", "0", "Simp* [0],[x]"},
      {"x+1", "1", "Simp* [1],[x+1]"},
      {"-1", "x+1", "Simp* [-1],[(x+1)]"},
      {"3*x", "2", "Simp* [6],[x]"},
      {"2", "3*x/4", "Simp* [6],[x/4]"},
      {"x+1", "x+1", "Simp* [(x+1)],[x+1]"},
      {"x+1", "x-1", "Simp* [(x+1)],[(x-1)]"},
      {"1E200", "1E200*x", "Simp* [1E200],[1E200*x]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpMul «" << c.A << "», «" << c.B << "»");
    trace.clear();
    blocks.SimpMul(c.A, c.B);
    EXPECT_EQ(trace, std::vector<std::string>{c.line});
  }
}

TEST_P(EngineTest, SimpMulJoinsNumbersWithoutAFiniteProduct) {
  const BuilderCase cases[] = {
      {"1E200", "1E200", "1E200*1E200"},
      {"1E200", "-1E200", "1E200*(-1E200)"},
      {"1E400", "0", "1E400*0"},
      {"x", "1E400", "1E400*x"},
      // A merge that would leave the double range is not made.
      {"1E200", "1E200*x", "1E200*1E200*x"},
      {"2", "1E400*x", "2*1E400*x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SimpMul «" << c.A << "», «" << c.B << "»");
    EXPECT_EQ(blocks.SimpMul(c.A, c.B), c.expected);
  }
}

TEST_P(EngineTest, SimpMulRefusesAResultOverTheTextLimit) {
  const std::string half(quorvel::DaoEngine::kMaxTextLength / 2 + 1, 'x');
  EXPECT_THROW(blocks.SimpMul(half, std::string(half.size(), 'y')), quorvel::TextTooLong);
}
