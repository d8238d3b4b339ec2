// The entry points of the page's second module, the one with GiNaC: the
// simplified form and its LaTeX (化简), the check of an answer (核对), the
// line that closes the steps (过程) and the practice set worked in 练习, over
// the same libraries as the desktop's tabs and the command line. A request is
// one JSON object written into the input buffer; the answer is one JSON
// object, valid until the next request. The page loads this module only when
// one of those tabs is first opened.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check_details.h"
#include "details_json.h"
#include "mathml.h"
#include "practice.h"
#include "practice_session.h"
#include "simplify.h"
#include "simplify_outcome.h"
#include "steps_text.h"

namespace {

using quorvel::Json;

namespace practice = quorvel::practice;

struct Session {
  std::string input;
  std::string answer;
  // The set 练习 works, from its first start on.
  std::optional<practice::PracticeSession> practiceSet;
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
Json Checked(const std::string& answer, const quorvel::AnswerCheck& check) {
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

// 练习's choices of topic and level, as the library names and bounds them.
Json PracticeChoices() {
  Json topics = Json::array();
  for (const practice::Topic topic : practice::kTopics)
    topics.push_back(practice::TopicName(topic));
  return {{"topics", topics}, {"minLevel", practice::kMinLevel}, {"maxLevel", practice::kMaxLevel}};
}

// The problem being worked, where it stands in its set and the count so far.
Json PracticeProblem(const practice::PracticeSession& session) {
  const practice::Exercise* exercise = session.current();
  return {{"problem", exercise ? exercise->problem : std::string()},
          {"position", session.positionText()},
          {"set", session.set()},
          {"count", session.countText()}};
}

// The check of an answer to the problem being worked, counted, and the count after it.
Json PracticeChecked(practice::PracticeSession& session, const std::string& answer) {
  const quorvel::AnswerCheck check = practice::CheckExercise(*session.current(), answer);
  session.record(check);
  Json checked = Checked(answer, check);
  checked["count"] = session.countText();
  return checked;
}

Json Answer(Session& session, const Json& request) {
  const std::string what = request.at("what").get<std::string>();
  if (what == "simplify") return Simplified(request.at("result").get<std::string>());
  if (what == "check") {
    const std::string input = request.at("input").get<std::string>();
    const std::string result = request.at("result").get<std::string>();
    const std::string answer = request.at("answer").get<std::string>();
    return Checked(answer, quorvel::CheckAnswer(input, result, answer));
  }
  if (what == "stepsLine") return StepsLine(request.at("result").get<std::string>());
  if (what == "practiceChoices") return PracticeChoices();
  if (what == "practiceStart") {
    const std::optional<practice::Topic> topic =
        practice::TopicNamed(request.at("topic").get<std::string>());
    if (!topic) return {{"failed", true}};
    session.practiceSet.emplace(*topic, request.at("level").get<int>(),
                                request.at("set").get<std::uint64_t>());
    return PracticeProblem(*session.practiceSet);
  }
  if (what == "practiceCheck" || what == "practiceSteps" || what == "practiceNext") {
    // A module started again after a failure has no set until the page starts one.
    if (!session.practiceSet || !session.practiceSet->current()) return {{"failed", true}};
    practice::PracticeSession& set = *session.practiceSet;
    if (what == "practiceCheck")
      return PracticeChecked(set, request.at("answer").get<std::string>());
    if (what == "practiceSteps") {
      set.stepsShown();
      return {{"steps", practice::ExerciseSteps(*set.current(), kPageBudget)}};
    }
    set.next();
    return PracticeProblem(set);
  }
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
  session.answer = quorvel::JsonText(Answer(session, request));
  return session.answer.size();
}

const char* quorvel_ginac_answer() { return TheSession().answer.data(); }

}  // extern "C"
