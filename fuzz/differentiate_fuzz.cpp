// Fuzzes Differentiate with any bytes: it must return without crashing, and a
// trace, collected by Collect, must not change the result or the notices.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dao_engine.h"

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

Run Differentiate(std::string_view text) {
  Run run;
  Engine().SetNoticeHandler([&](const std::string& t) { run.notices.push_back(t); });
  run.result = Engine().Differentiate(text);
  Engine().SetNoticeHandler(nullptr);
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Run untraced = Differentiate(text);
  // The trace of a long input is quadratic in size; compare on short ones.
  if (size <= 256) {
    const quorvel::Collected traced = Engine().Collect(text, {.trace = true});
    if (traced.result != untraced.result || traced.notices != untraced.notices) std::abort();
  }
  return 0;
}
