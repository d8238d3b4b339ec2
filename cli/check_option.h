// The command line's check of a student's answer: --check ANSWER against each
// expression's derivative, --check-file FILE with one EXPR<TAB>ANSWER a line,
// the verdict line, the answer's warnings, the "check" key of --json and the
// exit status.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "answer_check.h"

namespace quorvel {

struct CheckOptions {
  std::optional<std::string> answer;  // --check
  std::optional<std::string> file;    // --check-file; "-" is standard input
};

// Adds --check and --check-file; --check-file excludes --check and the
// expression arguments.
void AddCheckOptions(CLI::App& app, CheckOptions& options, CLI::Option* expressions);

// A line of a --check-file: the expression before the first tab and the answer
// after it; without a tab the answer is empty.
std::pair<std::string_view, std::string_view> SplitCheckLine(std::string_view line);

// The answer checked against `derivative`, the derivative that is printed:
// the first, or the N-th with --order, for which `expression` gives no hint.
AnswerCheck CheckOf(std::string_view expression, const std::string& derivative, bool first,
                    std::string_view answer);

// The plain output line: the verdict, a tab and its explanation.
std::string CheckLine(const AnswerCheck& check);
// The answer's warnings, one line each, as standard error shows them.
void WriteAnswerWarnings(std::ostream& err, const AnswerCheck& check);
// Adds "check" to an output object.
void AddCheckToJson(nlohmann::ordered_json& object, std::string_view answer,
                    const AnswerCheck& check);

// 0 for 正确, 3 for 错误, 4 for 无法判断; over several answers, the worst.
int ExitStatus(Verdict verdict);

}  // namespace quorvel
