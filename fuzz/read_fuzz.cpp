// Fuzzes the reader and the evaluator with any bytes: every text gets its
// warnings without a crash, the standard form is the engine's, positions lie
// in the text, a tree's compiled form gives the values of the tree, and the
// engine's result of a short text reads back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dao_engine.h"
#include "evaluator.h"
#include "numeric_check.h"
#include "reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::size_t Chars(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void CheckReading(const quorvel::Reading& reading, std::string_view text) {
  const std::size_t chars = Chars(text);
  for (const quorvel::Warning& w : reading.warnings)
    Require(w.at <= chars + 1 && !w.message.empty());
  if (!reading.tree) return;
  const quorvel::Node& tree = *reading.tree;
  Require(tree.at >= 1 && tree.at + tree.length <= chars + 1);
  const quorvel::CompiledExpression compiled(tree);
  for (double x : {-1.5, 0.0, 0.7, 2.0}) {
    const double a = quorvel::Evaluate(tree, x);
    const double b = compiled(x);
    Require((std::isnan(a) && std::isnan(b)) || a == b);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static quorvel::DaoEngine engine;
  const quorvel::Reading input = quorvel::Read(text);
  Require(input.standard == quorvel::StandardForm(text));
  Require(input.tree || input.warnings.size() > 0 || input.standard.empty());
  CheckReading(input, text);
  CheckReading(quorvel::ReadPoint(text), text);
  CheckReading(quorvel::ReadResult(text), text);
  const std::string bracketed = quorvel::BracketNegativeNumbers(text);
  Require(bracketed.size() >= text.size());
  if (size <= 256) {
    const std::string result = engine.Differentiate(text);
    quorvel::DifferentiationWarnings(text, result);
    // A well-formed text without warnings gives a result that reads back.
    if (input.tree && input.warnings.empty() && !result.empty())
      Require(quorvel::ReadResult(result).tree.has_value());
  }
  return 0;
}
