// The 核对 tab's check as it is shown: the verdict's colour, the answer's
// warnings under their heading and the check as JSON, over real checks.
#include <gtest/gtest.h>

#include <string>

#include "check_details.h"
#include "simplify_outcome.h"
#include "warning_text.h"

namespace {

using quorvel::Json;

// One row of the table below: input, result and answer are handed to CheckAnswer, while colour and
// json are the exact texts expected back.
struct CheckCase {
  const char* name;
  const char* input;
  const char* result;
  const char* answer;
  const char* colour;
  const char* json;
};

// The JSON is compared as one string, so the order of the keys is checked along with their values.
// An empty answer must come out as unknown with a reason, not as wrong.
TEST(CheckDetails, ColourAndJsonOfEachVerdict) {
  const CheckCase cases[] = {
      {"correct", "x^2", "2*x", "2x", "#008000",
       R"({"verdict":"correct","at":null,"expected":null,"got":null,"hint":null,"reason":null,)"
       R"("answer":"2x","warnings":[]})"},
      {"unknown without an answer", "x^2", "2*x", "", "#806000",
       R"({"verdict":"unknown","at":null,"expected":null,"got":null,"hint":null,)"
       R"("reason":"没有答案","answer":"","warnings":[]})"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    const quorvel::AnswerCheck check = quorvel::CheckAnswer(c.input, c.result, c.answer);
    EXPECT_EQ(quorvel::VerdictColour(check.verdict), c.colour);
    // The answer is passed beside the check and appears as typed: "2x" stays "2x" although the
    // result it is compared with is written "2*x".
    EXPECT_EQ(quorvel::JsonText(quorvel::CheckJson(c.answer, check)), c.json);
  }
}

// The answer differs from the result by its sign, so every x but 0 tells them apart: at x = 1, 2
// is expected and -2 is got. The JSON is compared with the check's own fields, which leaves
// CheckAnswer free to choose the point.
TEST(CheckDetails, AWrongAnswerWithItsPointAndHint) {
  const quorvel::AnswerCheck check = quorvel::CheckAnswer("x^2", "2*x", "-2x");
  EXPECT_EQ(quorvel::VerdictColour(check.verdict), "#ff0000");
  const Json json = quorvel::CheckJson("-2x", check);
  EXPECT_EQ(json["verdict"], "wrong");
  EXPECT_EQ(json["at"], check.at);
  EXPECT_EQ(json["expected"], check.expected);
  EXPECT_EQ(json["got"], check.got);
  EXPECT_EQ(json["hint"], quorvel::HintText(check));
  // Without this line an empty hint would pass, since the comparison above only asks that both
  // sides agree.
  EXPECT_FALSE(json["hint"].get<std::string>().empty());
  EXPECT_TRUE(json["reason"].is_null());
}

TEST(CheckDetails, AnswerWarningsUnderTheirHeading) {
  EXPECT_EQ(quorvel::AnswerWarningsText({}), "");
  const quorvel::AnswerCheck check = quorvel::CheckAnswer("x^2", "2*x", "2x^");
  // Must be an ASSERT: warnings[0] is read next and does not exist in an empty vector.
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_EQ(quorvel::AnswerWarningsText(check.warnings),
            "答案提示：\n" + quorvel::WarningText(check.warnings[0]));
  EXPECT_EQ(quorvel::CheckJson("2x^", check)["warnings"], quorvel::WarningsJson(check.warnings));
}

// Here form says whether the outcome should carry a form, which can differ from whether the
// simplification has one.
struct OutcomeCase {
  const char* name;
  quorvel::Simplification simplification;
  bool form;
  const char* status;
};

// In these rows a false third field of SimplifiedForm gives the out-of-time status and a true
// fourth field the unchanged one; when both hold, out of time wins. A non-empty reason becomes the
// status itself and leaves the outcome without a form.
TEST(SimplifyOutcome, StatusForEachOutcome) {
  const quorvel::SimplifiedForm done{"x^2", "x^{2}", true, false};
  const quorvel::SimplifiedForm outOfTime{"x^2", "x^{2}", false, false};
  const quorvel::SimplifiedForm unchanged{"x^2", "x^{2}", true, true};
  const OutcomeCase cases[] = {
      {"done", {done, ""}, true, "化简完成，并已用数值检验与原始结果一致。"},
      {"out of time", {outOfTime, ""}, true, "化简的时间已用完，下面是到此为止找到的最简形式。"},
      {"out of time and unchanged",
       {quorvel::SimplifiedForm{"x", "x", false, true}, ""},
       true,
       "化简的时间已用完，下面是到此为止找到的最简形式。"},
      {"unchanged", {unchanged, ""}, true, "没有找到比原始结果更简单的形式，下面就是原始结果。"},
      // Too long to search: the result is its own form, which the main window shows.
      {"skipped with a form", {done, "too long"}, false, "too long"},
      {"skipped without a form", {std::nullopt, "cannot be read"}, false, "cannot be read"},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const quorvel::SimplifyOutcome outcome = quorvel::OutcomeOf(c.simplification);
    EXPECT_EQ(outcome.form.has_value(), c.form);
    if (outcome.form) {
      EXPECT_EQ(outcome.form->text, c.simplification.form->text);
    }
    EXPECT_EQ(outcome.status, c.status);
  }
}

// The statuses of real results, as the tab gets them.
TEST(SimplifyOutcome, OfRealResults) {
  using namespace std::chrono_literals;
  // The 10 seconds must suffice for the search to finish, because running out of time would give
  // another status than the one expected below.
  const quorvel::SimplifyOutcome simpler =
      quorvel::OutcomeOf(quorvel::SimplifyWithReason("9*x^2/9", 10s));
  ASSERT_TRUE(simpler.form.has_value());
  EXPECT_EQ(simpler.form->text, "x^2");
  EXPECT_EQ(simpler.status, "化简完成，并已用数值检验与原始结果一致。");
  const quorvel::SimplifyOutcome unread = quorvel::OutcomeOf(quorvel::SimplifyWithReason("?", 10s));
  EXPECT_FALSE(unread.form.has_value());
  // Only some status is required here, so the wording for unreadable input can change without
  // breaking this test.
  EXPECT_FALSE(unread.status.empty());
}

}  // namespace
