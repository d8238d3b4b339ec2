// The check on the command line: options, the verdict line, JSON and the exit
// status.
#include "check_option.h"

#include <ostream>

#include "check_details.h"

namespace quorvel {

void AddCheckOptions(CLI::App& app, CheckOptions& options, CLI::Option* expressions) {
  CLI::Option* check = app.add_option("--check", options.answer,
                                      "Check ANSWER against the derivative of each expression: "
                                      "print the verdict instead of the derivative (with --json: "
                                      "\"check\"); exit status 0 correct, 3 wrong, 4 unknown")
                           ->type_name("ANSWER");
  // A validator accepts by returning an empty string, so "-" passes without a file of that name,
  // and other names get ExistingFile's own message.
  app.add_option("--check-file", options.file,
                 "Check every line EXPRESSION<TAB>ANSWER of FILE (- for standard input), one "
                 "verdict line each; the exit status is the worst verdict's")
      ->type_name("FILE")
      ->check(CLI::Validator(
          [](std::string& file) { return file == "-" ? std::string() : CLI::ExistingFile(file); },
          ""))
      ->excludes(check)
      ->excludes(expressions);
}

// Further tabs stay in the answer. Both views point into the caller's line, which must outlive
// them.
std::pair<std::string_view, std::string_view> SplitCheckLine(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {line, {}};
  return {line.substr(0, tab), line.substr(tab + 1)};
}

AnswerCheck CheckOf(std::string_view expression, const std::string& derivative, bool first,
                    std::string_view answer) {
  // The inner functions of the expression explain its first derivative only, so for a higher order
  // an empty view is passed in its place.
  return CheckAnswer(first ? expression : std::string_view(), derivative, answer);
}

// The verdict comes before the tab, so a script can cut the line there.
std::string CheckLine(const AnswerCheck& check) {
  return VerdictText(check.verdict) + "\t" + DetailText(check);
}

void WriteAnswerWarnings(std::ostream& err, const AnswerCheck& check) {
  for (const Warning& w : check.warnings) {
    err << "警告: 答案第" << w.at << "个字符: " << w.message;
    if (!w.suggestion.empty()) err << "，建议写成 " << w.suggestion;
    err << "\n";
  }
}

// Replaces an earlier "check" value; otherwise the key comes after those already in the object, as
// ordered_json keeps insertion order.
void AddCheckToJson(nlohmann::ordered_json& object, std::string_view answer,
                    const AnswerCheck& check) {
  object["check"] = CheckJson(answer, check);
}

// The codes grow from correct to wrong to unknown, so the worst of several answers is the largest
// code: 0, 3 and 0 give 3.
int ExitStatus(Verdict verdict) {
  switch (verdict) {
    case Verdict::Correct:
      return 0;
    case Verdict::Wrong:
      return 3;
    default:
      return 4;
  }
}

}  // namespace quorvel
