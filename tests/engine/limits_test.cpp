// No input ends the program: over-long input and results are refused with a
// notice, and deep recursions do not depend on the caller's stack.
#include <pthread.h>

#include <functional>

#include "engine_fixture.h"

namespace {

std::string Repeat(std::string_view piece, std::size_t times, std::string_view tail = "") {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s.append(tail);
}

// Runs body on a thread with a stack of the given size, as a window toolkit's
// or a thread pool's worker would.
void RunOnSmallStack(std::size_t bytes, std::function<void()> body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread;
  auto run = [](void* f) -> void* {
    (*static_cast<std::function<void()>*>(f))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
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
  EXPECT_EQ(engine.Depth, 0);

  notices.clear();
  EXPECT_EQ(engine.Differentiate("x^2"), "2*x");  // the engine goes on as before
  EXPECT_TRUE(notices.empty());
}

TEST(DeepInput, NeedsNoMoreThanASmallCallerStack) {
  constexpr std::size_t n = quorvel::DaoEngine::kMaxInputLength;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"sum", Repeat("x+", n / 2, "x")},
      {"difference", Repeat("x-", n / 2, "x")},
      {"quotient", Repeat("x/", n / 2, "x")},
      {"power", Repeat("x^", n / 2, "x")},
      {"nested functions", Repeat("sin(", n / 5, "x") + Repeat(")", n / 5)},
      {"nested functions left open", Repeat("sin(", n / 4, "x")},
      {"brackets", Repeat("(", n / 2, "x") + Repeat(")", n / 2)},
      {"negations", Repeat("-(", n / 3, "x") + Repeat(")", n / 3)},
      {"open brackets", Repeat("(", n)},
      {"closing brackets", Repeat(")", n)},
      // Every exponent or factor empty: the slowest inputs fuzzing found.
      {"empty powers", Repeat("^", 2000, "").insert(0, "x")},
      {"empty products", Repeat("*", n - 1).insert(0, "x")},
      // Short enough to recurse on the caller's own stack.
      {"short power", Repeat("x^", 63, "x")},
      {"short negations", Repeat("-(", 42, "x") + Repeat(")", 42)},
      {"short nested functions", Repeat("sin(", 25, "x") + Repeat(")", 25)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    std::vector<std::string> notices;
    RunOnSmallStack(512 * 1024, [&] {
      quorvel::DaoEngine engine;
      engine.SetNoticeHandler([&](const std::string& t) { notices.push_back(t); });
      result = engine.Differentiate(c.text);
    });
    EXPECT_TRUE(!result.empty() || !notices.empty());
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
