// Fuzzes Differentiate with any bytes: it must return without crashing; where
// the result is short, a trace or the steps, collected by Collect, must not
// change the result or the notices, the first step's result is the result,
// and each step's parts stand in its text; and the derivative of a well-formed
// text (one that reads into a tree without a warning) must pass the numeric
// check.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "numeric_check.h"
#include "reader.h"

namespace {

struct Run {
  std::string result;
  std::vector<std::string> notices;
};

// One engine for every input, as the programs keep one for their lifetime: an
// input must not leave anything behind that changes the next one.
quorvel::DaoEngine& Engine() {
  static quorvel::DaoEngine engine;
  return engine;
}

// A trace holds every text built on the way, often many times over, and the
// steps hold each step's result: for the few inputs whose result is long, the
// two would take most of a run's time. A short result bounds both.
constexpr std::size_t kComparedResultLength = 2048;

Run Differentiate(std::string_view text) {
  Run run;
  Engine().SetNoticeHandler([&](const std::string& t) { run.notices.push_back(t); });
  run.result = Engine().Differentiate(text);
  Engine().SetNoticeHandler(nullptr);
  return run;
}

void CheckDerivative(std::string_view text, const std::string& result) {
  const quorvel::Reading input = quorvel::Read(text);
  // An empty result comes with the notice of a result too long to build.
  if (!input.tree || !input.warnings.empty() || result.empty()) return;
  const quorvel::Reading output = quorvel::ReadResult(result);
  if (!output.tree || quorvel::NumericCheck(*input.tree, *output.tree)) std::abort();
}

void CheckTraced(std::string_view text, const Run& untraced) {
  const quorvel::Collected traced = Engine().Collect(text, {.trace = true});
  if (traced.result != untraced.result || traced.notices != untraced.notices) std::abort();
}

void CheckStepped(std::string_view text, const Run& untraced) {
  const quorvel::Collected stepped = Engine().Collect(text, {.steps = true});
  if (stepped.result != untraced.result || stepped.notices != untraced.notices) std::abort();
  if (!stepped.steps.empty() && stepped.steps.front().result != stepped.result) std::abort();
  for (const quorvel::Step& step : stepped.steps) {
    for (const quorvel::StepPart& part : step.parts)
      if (step.text.find(part.text) == std::string_view::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Run untraced = Differentiate(text);
  if (untraced.result.size() <= kComparedResultLength) {
    CheckTraced(text, untraced);
    CheckStepped(text, untraced);
  }
  CheckDerivative(text, untraced.result);
  return 0;
}
