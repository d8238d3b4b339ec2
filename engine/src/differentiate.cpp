// Differentiate entry: Differentiate normalises the typed text, bounds the
// depth of the recursion over it and runs Dao on the caller's stack or, for a
// deep text, on the engine's own; Collect is the same call with the notices,
// the trace and the steps collected.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "builders.h"
#include "deep_stack.h"
#include "join.h"
#include "operator_index.h"
#include "step_recorder.h"
#include "text_rules.h"
#include "utf8.h"

namespace quorvel {

namespace {

// Stack that one level of the recursion may take, and that the engine takes
// besides its levels, with room to spare (measured: about 0.6 KiB a level
// optimised, twice that unoptimised, about 2 KiB optimised under
// AddressSanitizer and several times that unoptimised).
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_ASAN 1
#endif
#endif
#if defined(QUORVEL_ASAN) && defined(__OPTIMIZE__)
constexpr std::size_t kStackPerLevel = 4 << 10;
#elif defined(QUORVEL_ASAN)
constexpr std::size_t kStackPerLevel = 16 << 10;
#elif defined(__OPTIMIZE__)
constexpr std::size_t kStackPerLevel = 1 << 10;
#else
constexpr std::size_t kStackPerLevel = 2 << 10;
#endif
constexpr std::size_t kStackFixed = 16 << 10;
// The engine's own thread gives every build the room an unoptimised one needs.
constexpr std::size_t kDeepStackPerLevel = std::max<std::size_t>(kStackPerLevel, 2 << 10);
// A recursion that fits in this much stack runs on the caller's own stack.
constexpr std::size_t kInlineStack = 64 << 10;
constexpr std::size_t kStackReserve = 1 << 20;

// Marks the engine busy for one differentiation, with Depth 0, and leaves it
// ready for the next text however the differentiation ends.
class Busy {
 public:
  Busy(bool& busy, int& depth, std::unique_ptr<OperatorIndex>& index)
      : busy_(busy), depth_(depth), index_(index) {
    busy_ = true;
    depth_ = 0;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ~Busy() {
    index_.reset();
    depth_ = 0;
    busy_ = false;
  }

 private:
  bool& busy_;
  int& depth_;
  std::unique_ptr<OperatorIndex>& index_;
};

}  // namespace

std::size_t DepthBound(std::string_view standard) {
  return 1 + static_cast<std::size_t>(std::count_if(standard.begin(), standard.end(), [](char c) {
           return c == '(' || IsOperator(c);
         }));
}

DaoEngine::DaoEngine() = default;
DaoEngine::DaoEngine(DaoEngine&&) noexcept = default;
DaoEngine& DaoEngine::operator=(DaoEngine&&) noexcept = default;
DaoEngine::~DaoEngine() = default;

std::string DaoEngine::Differentiate(std::string_view text) {
  RefuseWhileBusy();
  const Busy busy(busy_, Depth, index_);
  // Characters never outnumber bytes, so only a long text is counted.
  if (text.size() > kMaxInputLength && CharCount(text) > kMaxInputLength) {
    ShowNotice(std::string(kNoticeInputTooLong));
    return "";
  }
  Msg("----------start----------");
  std::string r;
  try {
    const std::string m = StdInput(text);
    if (steps_) steps_->Source(m);
    const std::size_t depth = DepthBound(m);
    if (kStackFixed + depth * kStackPerLevel <= kInlineStack) {
      r = StdOutput(Dao(m));
    } else {
      index_ = std::make_unique<OperatorIndex>(m);
      r = StdOutput(DaoOnDeepStack(m, depth));
    }
  } catch (const TextTooLong&) {
    Depth = 0;
    if (steps_) steps_->Abandon();
    ShowNotice(std::string(kNoticeResultTooLong));
  }
  Msg("----------end----------");
  return r;
}

Collected DaoEngine::Collect(std::string_view text, const CollectOptions& options) {
  RefuseWhileBusy();
  Collected collected;
  NoticeHandler notice = [&](const std::string& t) { collected.notices.push_back(t); };
  TraceSink trace;
  if (options.trace) trace = [&](std::string_view line) { collected.trace.emplace_back(line); };
  if (options.steps)
    steps_ = std::make_unique<StepRecorder>(collected.steps, collected.stepsLeftOut,
                                            collected.stepsSource);
  // The caller's handlers come back however the call ends.
  std::swap(noticeHandler_, notice);
  std::swap(traceSink_, trace);
  struct Restore {
    DaoEngine& engine;
    NoticeHandler& notice;
    TraceSink& trace;
    ~Restore() {
      std::swap(engine.noticeHandler_, notice);
      std::swap(engine.traceSink_, trace);
      engine.steps_.reset();
      engine.collecting_ = false;
    }
  } restore{*this, notice, trace};
  collecting_ = true;
  collected.result = Differentiate(text);
  return collected;
}

// The handlers stay in place; while the deep stack runs, relay_ hands their
// calls back to this thread. Collect's own handlers only append to what it
// returns, which nothing else touches meanwhile, so they run where they are
// called, without a hand-over per trace line.
std::string DaoEngine::DaoOnDeepStack(std::string_view m, std::size_t depth) {
  if (!deepStack_) deepStack_ = std::make_unique<DeepStack>();
  relay_ = collecting_ ? nullptr : deepStack_.get();
  struct Unrelay {
    DeepStack*& relay;
    ~Unrelay() { relay = nullptr; }
  } unrelay{relay_};
  std::string d;
  deepStack_->Run(kStackReserve + depth * kDeepStackPerLevel, [&] { d = Dao(m); });
  return d;
}

}  // namespace quorvel
