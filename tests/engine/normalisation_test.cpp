// StdInput and StandardForm: the standard form of a text as typed.
#include "engine_fixture.h"
#include "text_rules.h"

TEST_P(EngineTest, StdInputWritesOutOmittedOperatorsAndBrackets) {
  const struct {
    const char* typed;
    const char* standard;
  } cases[] = {
      {"2x", "2*x"},
      {"12x", "12*x"},
      {"2sin(x)", "2*sin(x)"},
      {"2exp(x)", "2*exp(x)"},
      {"x(x+1)", "x*(x+1)"},
      {"2(x+1)", "2*(x+1)"},
      {"(x+1)(x-1)", "(x+1)*(x-1)"},
      {"(x+1)x", "(x+1)*x"},
      {"sin(x)cos(x)", "sin(x)*cos(x)"},
      {"x2", "x^2"},
      {"(x+1)2", "(x+1)^2"},
      {"ln(x)2", "ln(x)^2"},
      {"3(x+1)2", "3*(x+1)^2"},
      {"x2y", "x^2*y"},
      {"sin2x", "sin^2*x"},
      {"3x/2", "3*x/2"},
      {"X ^ 2", "x^2"},
      {"SIN(X)", "sin(x)"},
      {"x^(-1)", "x^(-1)"},
      {"sin(x", "sin(x)"},
      {"sin(2x", "sin(2*x)"},
      {"sec(x)tan(x", "sec(x)*tan(x)"},
      {"((x", "((x))"},
      {"x(", "x*()"},
      {")(", ")*("},
      {"x)(", "x)*("},
      {"xx", "xx"},
      {"lnx", "lnx"},
      {"(", "()"},
      {")", ")"},
      {"x", "x"},
      {"", ""},
      {"2 x", "2*x"},
      {"2\tx", "2\tx"},
      {"2\u3000x", "2\u3000x"},
      {"x))(", "x))*("},
      {"ÄX2", "Äx^2"},
      {"2求x", "2求x"},
      {"2x2x2x2x2x", "2*x^2*x^2*x^2*x^2*x"},  // an operator after every character but the last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(blocks.StdInput(c.typed), c.standard);
    EXPECT_EQ(quorvel::StandardForm(c.typed), c.standard);  // the same without an engine
  }
}

TEST_F(TracedEngineTest, StdInputTracesTheStandardForm) {
  blocks.StdInput("2x");
  blocks.StdInput("");
  EXPECT_EQ(trace, (std::vector<std::string>{"化为标准形式:[2*x]", "化为标准形式:[]"}));
}

TEST_P(EngineTest, StdOutputReturnsItsArgument) {
  EXPECT_EQ(blocks.StdOutput("x*2"), "x*2");
  EXPECT_EQ(blocks.StdOutput(""), "");
  EXPECT_TRUE(trace.empty());
}

// One level for the whole text and one for each operator or "(", wherever it
// stands; what the engine differentiates never recurses deeper.
TEST(DepthBound, CountsOperatorsAndOpeningBrackets) {
  const struct {
    const char* standard;
    std::size_t bound;
  } cases[] = {
      {"", 1}, {"x", 1}, {"2*x", 2}, {"sin(x)", 2}, {"((x))", 3}, {"x+-*/^y", 6}, {"x)", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.standard);
    EXPECT_EQ(quorvel::DepthBound(c.standard), c.bound);
  }
}
