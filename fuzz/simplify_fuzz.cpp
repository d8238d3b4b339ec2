// Fuzzes the simplified forms with any bytes, taken both as a result of the
// engine and as a typed text whose derivative is simplified: no crash, and
// every form is no longer than its result and reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dao_engine.h"
#include "reader.h"
#include "simplify.h"
#include "window_budget.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckForm(std::string_view result) {
  const auto form = quorvel::Simplify(result, quorvel::kWindowBudget);
  if (!form) return;
  Require(form->text.size() <= result.size());
  Require(form->unchanged || quorvel::ReadResult(form->text).tree.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckForm(text);
  static quorvel::DaoEngine engine;
  CheckForm(engine.Differentiate(text));
  return 0;
}
