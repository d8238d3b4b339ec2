// Handlers that throw or call the engine again, on the caller's stack and on
// the engine's deep stack, and the collecting call.
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace {

// Checks that an engine stays usable after a handler throws or calls back into it, and that
// Collect returns what the handlers would have seen. Most tests run a shallow and a deep text and
// compare with Fresh, the outcome of an engine that nothing has disturbed. After a call that
// failed, ExpectEngineWorks runs both texts again on the same engine. Repeat builds the deep text.
std::string Repeat(std::string_view piece, std::size_t times, std::string_view tail = "") {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s.append(tail);
}

// A type of its own, so that EXPECT_THROW cannot be met by an exception from the engine or the
// library.
struct HandlerFailed {};

// Both with notices: a shallow one runs on the caller's stack, a deep one on
// the engine's own.
struct Shape {
  const char* name;
  std::string text;
};

// Both end in abs(x)/0, which gives two notices, so a handler that throws at the first has a
// second one to cut off.
const Shape kShapes[] = {
    {"shallow", "abs(x)/0"},
    {"deep", Repeat("x+", 200, "abs(x)/0")},
};

// After a failed or refused call the engine must answer shallow and deep
// inputs as a fresh one does, through the handlers it had.
void ExpectEngineWorks(quorvel::DaoEngine& engine, std::vector<std::string>& notices,
                       std::vector<std::string>* trace) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::string("then ") + shape.name);
    const Outcome fresh = Fresh(shape.text, trace != nullptr);
    notices.clear();
    if (trace) trace->clear();
    EXPECT_EQ(engine.Differentiate(shape.text), fresh.result);
    EXPECT_EQ(notices, fresh.notices);
    if (trace) {
      EXPECT_EQ(*trace, fresh.trace);
    }
    // A plain input between the two texts: it must not be affected by the notices just given.
    EXPECT_EQ(engine.Differentiate("x^2"), "2*x");
  }
}

class HandlerTest : public ::testing::TestWithParam<bool> {
 protected:
  bool traced() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(TraceOnAndOff, HandlerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Traced" : "Untraced";
                         });

}  // namespace

TEST_P(HandlerTest, AThrowingNoticeHandlerStopsTheCallAndLeavesTheEngineWorking) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    quorvel::DaoEngine engine;
    std::vector<std::string> notices, trace;
    bool fail = true;
    engine.SetNoticeHandler([&](const std::string& t) {
      notices.push_back(t);
      // exchange reads the flag and clears it in one step, so the handler throws once and then
      // works normally for the calls in ExpectEngineWorks.
      if (std::exchange(fail, false)) throw HandlerFailed{};
    });
    if (traced()) engine.SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    EXPECT_THROW(engine.Differentiate(shape.text), HandlerFailed);
    // Without the throw, the division by zero would have added a second notice.
    EXPECT_EQ(notices, std::vector<std::string>{"未知函数:abs"});  // nothing after the throw
    ExpectEngineWorks(engine, notices, traced() ? &trace : nullptr);
  }
}

TEST(Handlers, AThrowingTraceSinkStopsTheCallAndLeavesTheEngineWorking) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    quorvel::DaoEngine engine;
    std::vector<std::string> notices, trace;
    bool fail = true;
    engine.SetNoticeHandler([&](const std::string& t) { notices.push_back(t); });
    engine.SetTraceSink([&](std::string_view line) {
      trace.emplace_back(line);
      // The fifth line comes once the recursion has begun. Later runs reach five lines again, so
      // it is the flag that keeps the throw to a single one.
      if (trace.size() == 5 && std::exchange(fail, false)) throw HandlerFailed{};
    });
    EXPECT_THROW(engine.Differentiate(shape.text), HandlerFailed);
    EXPECT_EQ(trace.size(), 5u);  // no line after the throw
    ExpectEngineWorks(engine, notices, &trace);
  }
}

TEST_P(HandlerTest, AHandlerCallingTheEngineAgainIsRefused) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    quorvel::DaoEngine engine;
    std::vector<std::string> notices, trace;
    int refused = 0;
    // Counts only calls refused with ReentrantCall: one that returns normally leaves the count
    // short, and any other exception leaves the handler.
    const auto expectRefused = [&](auto call) {
      try {
        call();
      } catch (const quorvel::ReentrantCall&) {
        ++refused;
      }
    };
    engine.SetNoticeHandler([&](const std::string& t) {
      notices.push_back(t);
      expectRefused([&] { engine.Differentiate("x"); });
      expectRefused([&] { engine.Collect("x"); });
      // Were this or the next call accepted, the handler or the sink would be gone and the
      // comparisons with the fresh run below would miss entries.
      expectRefused([&] { engine.SetNoticeHandler(nullptr); });
      expectRefused([&] { engine.SetTraceSink(nullptr); });
    });
    if (traced()) engine.SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    const Outcome fresh = Fresh(shape.text, traced());
    EXPECT_EQ(engine.Differentiate(shape.text), fresh.result);
    EXPECT_EQ(notices, fresh.notices);
    EXPECT_EQ(trace, fresh.trace);
    // Four calls are tried for each notice.
    EXPECT_EQ(refused, 4 * static_cast<int>(notices.size()));
  }
}

TEST_P(HandlerTest, ARefusalThatLeavesTheHandlerLeavesTheCall) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    quorvel::DaoEngine engine;
    std::vector<std::string> notices, trace;
    bool reenter = true;
    engine.SetNoticeHandler([&](const std::string& t) {
      notices.push_back(t);
      // Nothing catches the refusal here, so it passes through the handler and ends the outer call
      // as any other exception would.
      if (std::exchange(reenter, false)) engine.Differentiate("x");
    });
    if (traced()) engine.SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    EXPECT_THROW(engine.Differentiate(shape.text), quorvel::ReentrantCall);
    ExpectEngineWorks(engine, notices, traced() ? &trace : nullptr);
  }
}

TEST_P(HandlerTest, CollectGathersWhatTheHandlersWouldSee) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const Outcome fresh = Fresh(shape.text, traced());
    quorvel::DaoEngine engine;
    std::vector<std::string> own;  // the engine's own handler must not be called
    engine.SetNoticeHandler([&](const std::string& t) { own.push_back(t); });
    const quorvel::Collected collected = engine.Collect(shape.text, {.trace = traced()});
    EXPECT_EQ(collected.result, fresh.result);
    EXPECT_EQ(collected.notices, fresh.notices);
    EXPECT_EQ(collected.trace, fresh.trace);
    EXPECT_TRUE(own.empty());
    // Even after a collecting call with a trace, the engine is left without a sink, as it was
    // before.
    EXPECT_FALSE(engine.Tracing());
    // The handler is back.
    engine.Differentiate("foo(x)");
    EXPECT_EQ(own, std::vector<std::string>{"未知函数:foo"});
  }
}

TEST(Collect, ReportsARefusedInputAndLeavesTheCallersSinkAlone) {
  quorvel::DaoEngine engine;
  std::vector<std::string> lines;
  engine.SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  // One character over the limit, the shortest text that is refused for its length.
  const std::string tooLong(quorvel::DaoEngine::kMaxInputLength + 1, 'x');
  const quorvel::Collected collected = engine.Collect(tooLong, {.trace = true});
  EXPECT_EQ(collected.result, "");
  EXPECT_EQ(collected.notices, std::vector<std::string>{"表达式过长"});
  // The refusal comes before the first trace line, so not even the opening line is collected.
  EXPECT_TRUE(collected.trace.empty());
  EXPECT_TRUE(lines.empty());
  engine.Differentiate("x");
  // A single x gives eight lines, as TraceOfASingleX lists them, so the caller's sink is in place
  // again.
  EXPECT_EQ(lines.size(), 8u);
}
