// No input ends the program: over-long input and results are refused with a
// notice, and deep recursions do not depend on the caller's stack.
#include <pthread.h>

#include "engine_fixture.h"
#include "small_stack.h"

namespace {

std::string Repeat(std::string_view piece, std::size_t times, std::string_view tail = "") {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s.append(tail);
}

}  // namespace

TEST_P(EngineTest, InputOverTheLimitIsRefused) {
  const std::string longest = Repeat("x", quorvel::DaoEngine::kMaxInputLength);
  EXPECT_EQ(engine.Differentiate(longest), "?");  // an unknown function named xxx...
  notices.clear();

  EXPECT_EQ(engine.Differentiate(longest + "+"), "");
  EXPECT_EQ(notices, std::vector<std::string>{"表达式过长"});
}

TEST_P(EngineTest, InputLimitCountsCharactersNotBytes) {
  const std::string wide = Repeat("求", quorvel::DaoEngine::kMaxInputLength);
  EXPECT_EQ(engine.Differentiate(wide), "0");
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(engine.Differentiate(wide + "求"), "");
  EXPECT_EQ(notices, std::vector<std::string>{"表达式过长"});
}

TEST_P(EngineTest, ResultOverTheLimitIsRefusedWhole) {
  // The derivative of a long product grows with the square of its length.
  const std::string product = Repeat("x*", 3000, "x");
  EXPECT_EQ(engine.Differentiate(product), "");
  EXPECT_EQ(notices, std::vector<std::string>{"结果过长"});
  // The refusal comes from deep in the recursion; the trace ends at the outer level.
  if (GetParam() == Path::Traced) {
    EXPECT_EQ(trace.back(), "----------end----------");
  }

  notices.clear();
  trace.clear();
  EXPECT_EQ(engine.Differentiate("x^2"), "2*x");  // the engine goes on as before
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(trace, Fresh("x^2", GetParam() == Path::Traced).trace);
}

namespace {

// What a differentiation gave: its result and its notices.
struct Answer {
  std::string result;
  std::vector<std::string> notices;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
  *os << a.result.size() << " characters «" << a.result.substr(0, 40) << "…», notices "
      << testing::PrintToString(a.notices);
}

Answer DifferentiateOnSmallStack(const std::string& text) {
  Answer answer;
  EXPECT_TRUE(quorvel::RunOnSmallStack(512 * 1024, [&] {
    quorvel::DaoEngine engine;
    engine.SetNoticeHandler([&](const std::string& t) { answer.notices.push_back(t); });
    answer.result = engine.Differentiate(text);
  }));
  return answer;
}

}  // namespace

TEST(DeepInput, NeedsNoMoreThanASmallCallerStack) {
  constexpr std::size_t n = quorvel::DaoEngine::kMaxInputLength;
  const Answer tooLong{"", {"结果过长"}};
  const struct {
    const char* name;
    std::string text;
    Answer expected;
  } cases[] = {
      {"sum", Repeat("x+", n / 2, "x"), {"16384", {}}},
      {"difference", Repeat("x-", n / 2, "x"), {"-16382", {}}},
      {"quotient", Repeat("x/", n / 2, "x"), tooLong},
      {"power", Repeat("x^", n / 2, "x"), tooLong},
      {"nested functions", Repeat("sin(", n / 5, "x") + Repeat(")", n / 5), tooLong},
      {"nested functions left open", Repeat("sin(", n / 4, "x"), tooLong},
      {"brackets", Repeat("(", n / 2, "x") + Repeat(")", n / 2), {"1", {}}},
      {"negations", Repeat("-(", n / 3, "x") + Repeat(")", n / 3), {"1", {}}},
      {"open brackets", Repeat("(", n), {"0", {}}},
      {"closing brackets", Repeat(")", n), {"0", {}}},
      // Every exponent or factor empty: the slowest inputs fuzzing found.
      {"empty powers", Repeat("^", 2000, "").insert(0, "x"), tooLong},
      {"empty products", Repeat("*", n - 1).insert(0, "x"), {"^2" + Repeat("*", n - 3), {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DifferentiateOnSmallStack(c.text), c.expected);
  }
}

// Short enough to recurse on the caller's own stack, where the small stack
// must give what a large one gives.
TEST(DeepInput, ShortInputsRunOnASmallCallerStackAsOnALargeOne) {
  for (const std::string& text : {Repeat("x^", 63, "x"), Repeat("-(", 42, "x") + Repeat(")", 42),
                                  Repeat("sin(", 25, "x") + Repeat(")", 25)}) {
    SCOPED_TRACE(text);
    Answer onMainStack;
    quorvel::DaoEngine engine;
    engine.SetNoticeHandler([&](const std::string& t) { onMainStack.notices.push_back(t); });
    onMainStack.result = engine.Differentiate(text);
    EXPECT_EQ(DifferentiateOnSmallStack(text), onMainStack);
  }
}

TEST(DeepInput, NoticesAndTraceReachTheCallingThreadInOrder) {
  const std::string text = Repeat("foo(x)+", 200, "abs(x)/0");
  std::vector<std::string> notices;
  std::size_t traceLines = 0;
  quorvel::DaoEngine engine;
  const auto caller = pthread_self();
  engine.SetNoticeHandler([&](const std::string& t) {
    EXPECT_TRUE(pthread_equal(pthread_self(), caller));
    notices.push_back(t);
  });
  engine.SetTraceSink([&](std::string_view) {
    EXPECT_TRUE(pthread_equal(pthread_self(), caller));
    ++traceLines;
  });
  engine.Differentiate(text);
  std::vector<std::string> expected(200, "未知函数:foo");
  expected.push_back("未知函数:abs");
  expected.push_back("不能被零除");
  EXPECT_EQ(notices, expected);
  EXPECT_GT(traceLines, 1000u);
}
