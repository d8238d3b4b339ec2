// The check's colour, warnings and JSON.
#include "check_details.h"

#include "texts.h"
#include "warning_text.h"

namespace quorvel {
namespace {

// An absent value keeps its key and is written as null; a NaN or an infinity that is present also
// comes out as null once dumped.
Json NumberOrNull(bool present, double value) { return present ? Json(value) : Json(nullptr); }

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

}  // namespace

std::string VerdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::Correct:
      return "#008000";
    case Verdict::Wrong:
      return "#ff0000";
    default:
      // Any verdict but Correct and Wrong lands here, one added to the enum later included.
      return "#806000";
  }
}

std::string AnswerWarningsText(const std::vector<Warning>& warnings) {
  if (warnings.empty()) return {};
  std::string text = texts::kAnswerWarnings;
  // The line break goes before each warning, so the text ends without one.
  for (const Warning& warning : warnings) (text += '\n') += WarningText(warning);
  return text;
}

Json CheckJson(std::string_view answer, const AnswerCheck& check) {
  // Only these two cases report a point; in any other, at, expected and got become null whatever
  // numbers the check holds.
  const bool point = check.verdict == Verdict::Wrong || check.reason == UnknownReason::Disagreement;
  return {{"verdict", VerdictKey(check.verdict)},
          {"at", NumberOrNull(point, check.at)},
          {"expected", NumberOrNull(point, check.expected)},
          {"got", NumberOrNull(point, check.got)},
          {"hint", TextOrNull(HintText(check))},
          {"reason", TextOrNull(ReasonText(check.reason))},
          {"answer", std::string(answer)},
          {"warnings", WarningsJson(check.warnings)}};
}

}  // namespace quorvel
