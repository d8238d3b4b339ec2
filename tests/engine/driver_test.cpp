// Differentiate end to end: results, the notices in the order the recursion
// meets them, and the trace.
#include "engine_fixture.h"

namespace {

// Runs whole differentiations and compares the exact text of the result, the notices and, where
// there is a sink, the trace. ExpectDerivatives takes a table through a single engine and empties
// both lists before each row, so anything that one row left behind in the engine would show in the
// next. The tests on EngineTest run once with a trace and once without, the TracedEngineTest ones
// fix exact trace lines, and the last test sets a traced engine against an untraced one.
struct Case {
  const char* typed;
  const char* derivative;
  std::vector<std::string> notices;
};

// On the traced path, each differentiation's trace also opens and closes at
// the outer level, however deep its recursion went.
void ExpectDerivatives(quorvel::DaoEngine& engine, std::vector<std::string>& notices,
                       std::vector<std::string>& trace, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    notices.clear();
    trace.clear();
    EXPECT_EQ(engine.Differentiate(c.typed), c.derivative);
    EXPECT_EQ(notices, c.notices);
    if (engine.Tracing()) {
      // Guards front() and back() below. In a helper, ASSERT returns only from the helper, not
      // from the test that called it.
      ASSERT_GE(trace.size(), 2u);
      EXPECT_EQ(trace.front(), "----------start----------");
      EXPECT_EQ(trace.back(), "----------end----------");
    }
  }
}

}  // namespace

// Serves every TEST_P on EngineTest in the program, including those in functions_test.cpp, so it
// must stand in one source file only.
INSTANTIATE_TEST_SUITE_P(BothPaths, EngineTest, testing::Values(Path::Traced, Path::Untraced),
                         [](const testing::TestParamInfo<Path>& info) {
                           // The returned text becomes part of the test's name, for which
                           // googletest accepts only letters, digits and underscores.
                           return info.param == Path::Traced ? "Traced" : "Untraced";
                         });

// Results are compared as text, so an equal formula in another form fails. Each occurrence
// reports: foo(x)*foo(x) gives two notices. A part without x counts as a constant and its name is
// never looked up, so abs(2)*x is silent; xab(2) has an x in its name and does report.
TEST_P(EngineTest, DifferentiateGivesDerivativesAndNoticesInOrder) {
  const std::vector<Case> cases = {
      {"x", "1", {}},
      {"  X  ", "1", {}},
      {"7", "0", {}},
      {"", "0", {}},
      {"2x^3", "6*x^2", {}},
      {"sin(x)*x^2", "cos(x)*x^2+2*x*sin(x)", {}},
      {"2x", "2", {}},
      {"3x^2+2x+1", "6*x+2", {}},
      {"x^2", "2*x", {}},
      {"x^1", "1", {}},
      {"x^0", "0", {}},
      {"x^2.5", "2.5*x^1.5", {}},
      {"x^(1/2)", "x^(1/2)*1/2/x", {}},
      {"x^(-1)", "1/x*(-1/x)", {}},
      {"2^x", "2^x*ln(2)", {}},
      {"e^x", "e^x*ln(e)", {}},
      {"x^x", "x^x*(ln(x)+1)", {}},
      {"(x+1)^3", "3*(x+1)^2", {}},
      {"sin(2x)", "2*cos(2*x)", {}},
      {"sin(x)^2", "2*sin(x)*cos(x)", {}},
      {"exp(x^2)", "exp(x^2)*2*x", {}},
      {"x*sin(x)", "sin(x)+cos(x)*x", {}},
      {"1/x", "-1/x^2", {}},
      {"x^2/(x+1)", "(2*x*(x+1)-x^2)/(x+1)^2", {}},
      {"x/x", "0", {}},
      {"x-x", "0", {}},
      {"x*x", "x*2", {}},
      {"-x", "-1", {}},
      {"exp(2)", "0", {}},
      {"abs(x)", "?", {"未知函数:abs"}},
      {"foo(bar(x))", "?^2", {"未知函数:foo", "未知函数:bar"}},
      {"xab(2)", "0", {"未知函数:xab"}},
      {"x/0", "0/0", {"不能被零除"}},
      {"abs(x)/0", "0/0", {"未知函数:abs", "不能被零除"}},
      {"0^x", "0", {"不能被零除"}},
      {"foo(x)*foo(x)", "?*foo(x)*2", {"未知函数:foo", "未知函数:foo"}},
      {"abs(2)*x", "abs(2)", {}},
  };
  ExpectDerivatives(engine, notices, trace, cases);
}

// Malformed text is not refused: these rows fix what comes out of it. The notice for x)( names
// x)*(, because the input is standardised, with the missing * put in, before it is split.
TEST_P(EngineTest, DifferentiateGivesMalformedInputATextAndGoesOn) {
  const std::vector<Case> cases = {
      {"x*", "", {}},
      {"x(", "", {}},
      // Without a bracket to open an argument, the whole text is the name.
      {"sinx", "?", {"未知函数:sinx"}},
      {"xx", "?", {"未知函数:xx"}},
      {"x)(", "?", {"未知函数:x)*("}},
      // The argument ends before the last character, taken whole.
      {"sin(x)求", "cos(x))*?", {"未知函数:x)"}},
      {"x+1)", "?", {"未知函数:x+1)"}},
      {"^x", "^x*ln()", {}},
      {"x^", "x^*/x", {}},
      {")x(", "?", {"未知函数:)*x*("}},
      {"*/^", "0", {}},
  };
  ExpectDerivatives(engine, notices, trace, cases);
}

// Dao takes its text as it stands. Differentiate accepts a capital X because it standardises the
// input first; here "X" holds no x and so counts as a constant.
TEST_P(EngineTest, DaoStripsOuterBracketsAndTreatsTextsWithoutXAsConstants) {
  EXPECT_EQ(blocks.Dao("(x)"), "1");
  EXPECT_EQ(blocks.Dao("((x+1))"), "1");
  EXPECT_EQ(blocks.Dao("X"), "0");
  EXPECT_EQ(blocks.Dao(""), "0");
}

// The largest double is about 1.8E308, so 1E400 cannot be lowered by one as a number, as the 3 of
// x^3 is. It stays in the result as text.
TEST_P(EngineTest, DaoTakesAnExponentBeyondTheDoubleRangeByTheGeneralRule) {
  EXPECT_EQ(blocks.Dao("x^1E400"), "x^1E400*1*1E400/x");
}

TEST_F(TracedEngineTest, TraceOfASingleX) {
  engine.Differentiate("x");
  EXPECT_EQ(trace, (std::vector<std::string>{"----------start----------", "化为标准形式:[x]", " {",
                                             " 求导:[x]", " x求导为[1]", " 返回:[1]", " }",
                                             "----------end----------"}));
}

// Each nested call indents by one more space: the product at one, its factors at two, the inner x
// at three. The product rule finishes the first term, 0 times x^3, before it differentiates x^3;
// the second term then joins 2 and 3 into 6.
TEST_F(TracedEngineTest, TraceFollowsTheRecursionInCallOrder) {
  EXPECT_EQ(engine.Differentiate("2x^3"), "6*x^2");
  const std::vector<std::string> expected = {
      "----------start----------",
      "化为标准形式:[2*x^3]",
      " {",
      " 求导:[2*x^3]",
      " 运算:[3] A:[2] B:[x^3]",
      "  {",
      "  求导:[2]",
      "  返回:[0]",
      "  }",
      " Simp* [0],[x^3]",
      "  {",
      "  求导:[x^3]",
      "  运算:[5] A:[x] B:[3]",
      "  Simp^ [x],[2]",
      "  Simp* [3],[x^2]",
      "   {",
      "   求导:[x]",
      "   x求导为[1]",
      "   返回:[1]",
      "   }",
      "  Simp* [1],[3*x^2]",
      "  返回:[3*x^2]",
      "  }",
      " Simp* [6],[x^2]",
      " Simp+ [0],[6*x^2]",
      " 返回:[6*x^2]",
      " }",
      "----------end----------",
  };
  EXPECT_EQ(trace, expected);
}

TEST_F(TracedEngineTest, TraceShowsTheSplitOfAFunctionApplication) {
  engine.Differentiate("sin(2x)");
  // Only this line is looked for. The argument shows as 2*x because the split happens after the
  // input is standardised.
  EXPECT_NE(std::find(trace.begin(), trace.end(), " 复合函数:[sin] 自变量:[2*x]"), trace.end());
}

// With and without a trace the results and notices are the same, although
// the builders run in another order.
TEST(DifferentiateUntraced, MatchesTheTracedRun) {
  for (const char* typed :
       {"sin(x)*x^2", "x^2/(x+1)", "x^x", "(x^2+1)^x", "x^(1/2)", "(2*x+3)^5*(x^2-1)^3/(x+4)^2",
        "abs(x)^foo(x)/0", "x^sin(x)+bar(x)/x^0", "(x^2)^3*x", "sin(foo(x))*ln(bar(x)/0)",
        "arctan(cos(x)^2)-sqrt(x)/0"}) {
    SCOPED_TRACE(typed);
    std::vector<std::string> tracedNotices, untracedNotices;
    // Two engines, so that nothing left by one run can reach the other.
    quorvel::DaoEngine traced, untraced;
    // The sink throws its lines away, but having one is enough to put the engine on the traced
    // path.
    traced.SetTraceSink([](std::string_view) {});
    traced.SetNoticeHandler([&](const std::string& t) { tracedNotices.push_back(t); });
    untraced.SetNoticeHandler([&](const std::string& t) { untracedNotices.push_back(t); });
    EXPECT_EQ(traced.Differentiate(typed), untraced.Differentiate(typed));
    // Comparing the vectors compares the order as well, which is where a different order of
    // building could show.
    EXPECT_EQ(tracedNotices, untracedNotices);
  }
}
