// The entry points of the page's second module, the one with GiNaC: the
// simplified form and its LaTeX (化简), the check of an answer (核对) and the
// line that closes the steps (过程), over the same libraries as the desktop's
// tabs and the command line. A request is one JSON object written into the
// input buffer; the answer is one JSON object, valid until the next request.
// The page loads this module only when one of those tabs is first opened.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "check_details.h"
#include "details_json.h"
#include "mathml.h"
#include "simplify.h"
#include "simplify_outcome.h"
#include "steps_text.h"

namespace {

using quorvel::Json;

struct Session {
  std::string input;
  std::string answer;
};

Session& TheSession() {
  static Session session;
  return session;
}

// The command line's budget, not the window's: the page works in a worker of
// its own, and with it the page's forms are the command line's.
constexpr std::chrono::milliseconds kPageBudget{1000};

// The form the tab shows, if any, and its status line.
Json Simplified(const std::string& result) {
  const quorvel::SimplifyOutcome outcome =
      quorvel::OutcomeOf(quorvel::SimplifyWithReason(result, kPageBudget));
  Json answer = Json::object();
  if (const std::optional<quorvel::SimplifiedForm>& form = outcome.form)
    answer = {{"form", form->text},
              {"latex", form->latex},
              {"mathml",
               form->latex.empty() ? "" : quorvel::typeset::MathMlOfText(form->text).value_or("")}};
  answer["status"] = outcome.status;
  return answer;
}

// The check as --check --json gives it, and what the tab writes: the verdict,
// its colour, the explanation and the answer's warnings.
Json Checked(const std::string& input, const std::string& result, const std::string& answer) {
  const quorvel::AnswerCheck check = quorvel::CheckAnswer(input, result, answer);
  Json checked = quorvel::CheckJson(answer, check);
  checked["verdictText"] = quorvel::VerdictText(check.verdict);
  checked["colour"] = quorvel::VerdictColour(check.verdict);
  checked["detail"] = quorvel::DetailText(check);
  checked["warningsText"] = quorvel::AnswerWarningsText(check.warnings);
  return checked;
}

// 过程's closing line: "化简得" and the simplified form of the result, as
// --steps ends, or empty where the form is the result or there is none.
Json StepsLine(const std::string& result) {
  const std::optional<quorvel::SimplifiedForm> form = quorvel::Simplify(result, kPageBudget);
  return {{"line", form ? quorvel::SimplifiedLine(result, form->text) : std::string()}};
}

Json Answer(const Json& request) {
  const std::string what = request.at("what").get<std::string>();
  if (what == "simplify") return Simplified(request.at("result").get<std::string>());
  if (what == "check")
    return Checked(request.at("input").get<std::string>(), request.at("result").get<std::string>(),
                   request.at("answer").get<std::string>());
  if (what == "stepsLine") return StepsLine(request.at("result").get<std::string>());
  // "load": nothing to do once the module runs.
  return Json::object();
}

}  // namespace

extern "C" {

// A buffer of at least capacity bytes for the next request; valid until the next call.
char* quorvel_ginac_input(std::size_t capacity) {
  std::string& input = TheSession().input;
  if (input.size() < capacity) input.resize(capacity);
  return input.data();
}

// Answers the request in the first size bytes of the input buffer; returns the size of the answer.
std::size_t quorvel_ginac(std::size_t size) {
  Session& session = TheSession();
  const Json request = Json::parse(std::string_view(session.input.data(), size));
  session.answer = quorvel::JsonText(Answer(request));
  return session.answer.size();
}

const char* quorvel_ginac_answer() { return TheSession().answer.data(); }

}  // extern "C"
