// FuncDao: the outer derivative of each named function at its argument.
#include "engine_fixture.h"

// Calls FuncDao by itself, so the results hold the outer derivative only: sin at x+1 gives
// cos(x+1), with no factor for the argument. Brackets are fitted to the place: ((x)) is written as
// x, while 2*x gains a pair before ^2.
TEST_P(EngineTest, FuncDaoWritesEachRule) {
  const struct {
    const char* f;
    const char* V;
    const char* derivative;
  } cases[] = {
      {"sin", "(x)", "cos(x)"},
      {"sin", "x+1", "cos(x+1)"},
      {"cos", "x", "-sin(x)"},
      {"tan", "x", "1/cos(x)^2"},
      {"cot", "x", "-1/sin(x)^2"},
      {"sec", "2*x", "sec(2*x)*tan(2*x)"},
      {"csc", "x", "-csc(x)*cot(x)"},
      {"ln", "x", "1/x"},
      {"ln", "x+1", "1/(x+1)"},
      {"lg", "x", "1/ln(10)/x"},
      {"log", "((x))", "1/ln(10)/x"},
      {"exp", "x", "exp(x)"},
      {"sqrt", "x", "1/(2*sqrt(x))"},
      {"arcsin", "x", "1/sqrt(1-x^2)"},
      {"arcsin", "2*x", "1/sqrt(1-(2*x)^2)"},
      {"arccos", "x", "-1/sqrt(1-x^2)"},
      {"arctan", "x", "1/(x^2+1)"},
      {"arccot", "x", "-1/(x^2+1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.f << "(" << c.V << ")");
    EXPECT_EQ(blocks.FuncDao(c.f, c.V), c.derivative);
  }
  // The list is not emptied between rows, so this covers the whole table.
  EXPECT_TRUE(notices.empty());
}

// Names must match exactly: a capital letter or a trailing space makes a known name unknown, and
// the notice repeats it unchanged.
TEST_P(EngineTest, FuncDaoReportsAnUnknownNameOnce) {
  for (const char* f : {"abs", "Sin", "", "sin "}) {
    SCOPED_TRACE(f);
    notices.clear();
    trace.clear();
    EXPECT_EQ(blocks.FuncDao(f, "x"), "?");
    EXPECT_EQ(notices, std::vector<std::string>{std::string("未知函数:") + f});
    EXPECT_TRUE(trace.empty());  // no builder ran
  }
}
