// The reader's entries: Read, ReadResult and ReadPoint check a text and parse
// it when it is well formed; BracketNegativeNumbers and ResultWarnings work on
// the engine's result texts.
#include "reader.h"

#include "stages.h"
#include "text_rules.h"

namespace quorvel {
namespace {

Reading ReadSource(std::string_view text, reading::Mode mode) {
  reading::Source source(text, mode);
  reading::Checked checked = reading::Check(source);
  Reading reading{{}, std::nullopt, std::move(checked.warnings)};
  // An empty text has no tokens and draws no warning, so wellFormed alone would let it through;
  // Parse may still return no tree for one nested too deep.
  if (checked.wellFormed && !source.tokens().empty()) reading.tree = reading::Parse(source);
  // Tokens are views into the source's text, so it is taken only after Parse has read them.
  reading.standard = source.TakeText();
  return reading;
}

}  // namespace

Reading Read(std::string_view typed) { return ReadSource(typed, reading::Mode::Input); }

Reading ReadPoint(std::string_view typed) { return ReadSource(typed, reading::Mode::Point); }

Reading ReadResult(std::string_view result) {
  std::vector<Warning> warnings = ResultWarnings(result);
  // Stops before any token is checked, so these warnings keep position 0 and standard is the
  // result unchanged.
  if (!warnings.empty()) return Reading{std::string(result), std::nullopt, std::move(warnings)};
  return ReadSource(result, reading::Mode::Result);
}

std::vector<Warning> ResultWarnings(std::string_view result) {
  if (result.empty()) return {{0, "结果为空：输入的式子不完整，或者太长", ""}};
  if (result.find('?') != std::string_view::npos)
    return {{0, "结果中含有“?”：式子里有引擎不认识的函数", ""}};
  return {};
}

std::string BracketNegativeNumbers(std::string_view result) {
  std::string out;
  out.reserve(result.size() + 8);
  for (std::size_t i = 0; i < result.size();) {
    // A leading "-" follows no operator and is copied as it stands: "-3*-2" becomes "-3*(-2)".
    const bool signedNumber = result[i] == '-' && i > 0 && IsOperator(result[i - 1]) &&
                              i + 1 < result.size() && StartsNumber(result[i + 1]);
    if (!signedNumber) {
      out += result[i++];
      continue;
    }
    // The end includes an exponent, so "x*-2e-5" gives "x*(-2e-5)", not "x*(-2)e-5".
    const std::size_t end = NumberAt(result, i + 1).end;
    out.append("(").append(result.substr(i, end - i)).append(")");
    i = end;
  }
  return out;
}

}  // namespace quorvel
