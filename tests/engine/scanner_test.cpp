// The operator scanner and the bracket rules that fix precedence and grouping.
#include "engine_fixture.h"

using quorvel::OperCode;

TEST_F(EngineTest, GetOperFindsTheLoosestRightmostOuterOperator) {
  const struct {
    const char* x;
    OperCode code;
    std::ptrdiff_t pos;
  } cases[] = {
      {"x-y+z", 1, 4},   {"-x", 2, 1},    {"x*-1", 2, 3},       {"2*x/3", 4, 4},   {"x/2*3", 3, 4},
      {"2*x^3", 3, 2},   {"x^2*3", 3, 4}, {"sin(x)*x^2", 3, 7}, {"2*(-1)", 3, 2},  {"x^2^3", 5, 4},
      {"x^(2+1)", 5, 2}, {"1E-07", 2, 3}, {"(x+1)", 0, -1},     {"sin(x)", 0, -1}, {"x", 0, -1},
      {"", 0, -1},       {"x+(", 0, -1},  {"x+1)", 0, -1},      {"x)+1", 1, 3},    {"(x+1", 1, 3},
      {"a+)(b", 1, 2},   {"x+1*2", 1, 2}, {"x^2/3^4", 4, 4},    {"求+导", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    engine.OperPos = 99;
    EXPECT_EQ(engine.GetOper(c.x), c.code);
    EXPECT_EQ(engine.OperPos, c.pos);
  }
  EXPECT_TRUE(trace.empty());
}

TEST_F(EngineTest, RemoveOuterBracketStripsEnclosingPairs) {
  const struct {
    const char* x;
    const char* stripped;
  } cases[] = {
      {"", ""},
      {"(", "("},
      {"x", "x"},
      {"()", ""},
      {"(x)", "x"},
      {"((x))", "x"},
      {"((x+1))", "x+1"},
      {"(-1)", "-1"},
      {"((x)+(y))", "(x)+(y)"},
      {"(x+1)*(x-1)", "(x+1)*(x-1)"},
      {"sin(x)", "sin(x)"},
      {"(x", "(x"},
      {"(x))", "x)"},
      {"(()", "("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(engine.RemoveOuterBracket(c.x), c.stripped);
  }
}

TEST_F(EngineTest, RemoveOuterBracketLeavesOperPosAloneForShortTexts) {
  for (const char* x : {"", "(", "x"}) {
    engine.OperPos = 42;
    engine.RemoveOuterBracket(x);
    EXPECT_EQ(engine.OperPos, 42) << x;
  }
}

TEST_F(EngineTest, AddBracketIfNecessaryFollowsPrecedence) {
  const struct {
    const char* x;
    OperCode link;
    bool left, right;  // bracketed as left operand, as right operand
  } cases[] = {
      {"x+1", 3, true, true},   {"x+1", 1, false, false}, {"x-1", 2, false, true},
      {"2*x", 4, false, true},  {"x/2", 3, false, false}, {"x/2", 5, true, true},
      {"x^2", 5, false, true},  {"-1", 3, true, true},    {"x*y", 2, false, false},
      {"x^2", 4, false, false}, {"x-1", 1, false, false}, {"x*y", 5, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " joined by " << c.link);
    const std::string wrapped = std::string("(") + c.x + ")";
    EXPECT_EQ(engine.AddBracketIfNecessary(c.x, c.link, false).str(), c.left ? wrapped : c.x);
    EXPECT_EQ(engine.AddBracketIfNecessary(c.x, c.link, true).str(), c.right ? wrapped : c.x);
  }
}

TEST_F(EngineTest, AddBracketIfNecessaryNeverDoublesOrBracketsForUnknownOperators) {
  for (OperCode link : {-1, 0, 1, 2, 3, 4, 5, 6}) {
    for (const char* x : {"(x+1)", "sin(x)", "x", "2"}) {
      EXPECT_EQ(engine.AddBracketIfNecessary(x, link, true).str(), x);
      EXPECT_EQ(engine.AddBracketIfNecessary(x, link, false).str(), x);
    }
  }
  for (OperCode link : {-1, 0, 6}) {
    EXPECT_EQ(engine.AddBracketIfNecessary("x+1", link, true).str(), "x+1");
    EXPECT_EQ(engine.AddBracketIfNecessary("x^2", link, true).str(), "x^2");
  }
}
