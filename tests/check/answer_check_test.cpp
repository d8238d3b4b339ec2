// CheckAnswer against the engine's own derivatives: right answers in textbook
// forms, typical wrong answers with their hints, answers that do not read,
// functions with restricted domains, and the cases without a verdict.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "answer_check.h"
#include "dao_engine.h"
#include "reader.h"
#include "simplify.h"

namespace {

using quorvel::AnswerCheck;
using quorvel::Hint;
using quorvel::UnknownReason;
using quorvel::Verdict;

struct Case {
  const char* expression;
  const char* answer;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.expression << " -> " << c.answer;
}

AnswerCheck Check(const char* expression, const char* answer) {
  quorvel::DaoEngine engine;
  const std::string result = engine.Differentiate(expression);
  return quorvel::CheckAnswer(expression, result, answer);
}

class RightAnswer : public testing::TestWithParam<Case> {};

TEST_P(RightAnswer, IsCorrect) {
  const AnswerCheck check = Check(GetParam().expression, GetParam().answer);
  EXPECT_EQ(check.verdict, Verdict::Correct) << quorvel::DetailText(check);
  EXPECT_EQ(check.reason, UnknownReason::None);
  EXPECT_EQ(check.hint, Hint::None);
}

INSTANTIATE_TEST_SUITE_P(
    TextbookForms, RightAnswer,
    testing::Values(Case{"(x+1)/(x-1)", "-2/(x-1)^2"}, Case{"x*ln(x)", "ln(x)+1"},
                    Case{"sin(x)*cos(x)", "cos(2x)"}, Case{"sin(x)*cos(x)", "cos(x)^2-sin(x)^2"},
                    Case{"2/x^3", "-6/x^4"}, Case{"sqrt(x)", "1/(2sqrt(x))"},
                    Case{"sqrt(x)", "0.5x^(-0.5)"}, Case{"x^3", "3x2"}, Case{"sin(x)^2", "sin(2x)"},
                    Case{"sin(x^2)", "2x*cos(x^2)"}, Case{"(x^2+1)^5", "10x(x^2+1)^4"},
                    Case{"tan(x)", "sec(x)^2"}, Case{"tan(x)", "1+tan(x)^2"},
                    Case{"e^x*x", "e^x(x+1)"}, Case{"ln(x^2)", "2/x"},
                    Case{"arctan(x)", "1/(1+x^2)"}, Case{"2^x", "2^x*ln(2)"},
                    Case{"x^x", "x^x*(ln(x)+1)"}, Case{"5", "0"}, Case{"a*x^2", "2a*x"}));

// Right answers that only the identities show equal: inverse pairs, the
// Pythagorean identity, double angles and products as sums.
INSTANTIATE_TEST_SUITE_P(
    Identities, RightAnswer,
    testing::Values(Case{"exp(2ln(x))", "2x"}, Case{"10^lg(x)", "1"}, Case{"arctan(tan(x))", "1"},
                    Case{"ln(sec(x)+tan(x))", "sec(x)"}, Case{"(sin(x)+cos(x))^2", "2cos(2x)"},
                    Case{"cos(x)^4-sin(x)^4", "-2sin(2x)"}, Case{"ln(tan(x/2))", "csc(x)"},
                    Case{"sin(5x)cos(3x)", "4cos(8x)+cos(2x)"},
                    Case{"sin(x)^2/(1+cos(x))", "sin(x)"}, Case{"1/(1+e^(-x))", "e^x/(e^x+1)^2"}));

// Both are 0: no sample point tells, and only the Pythagorean identity proves it.
TEST(RightAnswer, IsProvedByThePythagoreanIdentity) {
  const AnswerCheck check = Check("sec(x)^2-tan(x)^2", "-2*tan(x)^3+2*sec(x)^2*tan(x)-2*tan(x)");
  EXPECT_EQ(check.verdict, Verdict::Correct) << quorvel::DetailText(check);
  EXPECT_EQ(check.difference, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    RestrictedDomains, RightAnswer,
    testing::Values(Case{"ln(x)", "1/x"}, Case{"sqrt(1-x^2)", "-x/sqrt(1-x^2)"},
                    Case{"arcsin(x)", "1/sqrt(1-x^2)"}, Case{"arccos(x)", "-1/sqrt(1-x^2)"},
                    Case{"ln(ln(x))", "1/(x*ln(x))"}, Case{"ln(x-20)", "1/(x-20)"},
                    Case{"sqrt(x-100)", "1/(2sqrt(x-100))"},
                    Case{"arcsin(x/100)", "1/sqrt(10000-x^2)"}));

struct WrongCase {
  const char* expression;
  const char* answer;
  Hint hint;
  double constant;  // of a factor or a term
  const char* inner;
};

std::ostream& operator<<(std::ostream& os, const WrongCase& c) {
  return os << c.expression << " -> " << c.answer;
}

class WrongAnswer : public testing::TestWithParam<WrongCase> {};

TEST_P(WrongAnswer, IsWrongWithItsHint) {
  const WrongCase& c = GetParam();
  const AnswerCheck check = Check(c.expression, c.answer);
  ASSERT_EQ(check.verdict, Verdict::Wrong) << quorvel::DetailText(check);
  EXPECT_EQ(check.hint, c.hint) << quorvel::DetailText(check);
  if (c.hint == Hint::ConstantFactor || c.hint == Hint::ConstantTerm) {
    EXPECT_NEAR(check.constant, c.constant, 1e-12);
  }
  EXPECT_EQ(check.inner, c.inner);
  EXPECT_GT(std::abs(check.expected - check.got), 1e-6 * std::abs(check.expected));
}

INSTANTIATE_TEST_SUITE_P(
    TypicalMistakes, WrongAnswer,
    testing::Values(
        WrongCase{"sin(x^2)", "cos(x^2)", Hint::ChainFactor, 0, "x^2"},
        WrongCase{"sin(2x)", "cos(2x)", Hint::ChainFactor, 0, "2*x"},
        WrongCase{"(x^2+1)^5", "5(x^2+1)^4", Hint::ChainFactor, 0, "x^2+1"},
        WrongCase{"e^(3x)", "e^(3x)", Hint::ChainFactor, 0, "3*x"},
        WrongCase{"ln(cos(x))", "1/cos(x)", Hint::ChainFactor, 0, "cos(x)"},
        // The chain of a reciprocal, and a link deeper in a chain.
        WrongCase{"1/(x^2+x+1)", "-1/(x^2+x+1)^2", Hint::ChainFactor, 0, "x^2+x+1"},
        WrongCase{"sin(cos(x^2))", "cos(cos(x^2))*2x", Hint::ChainFactor, 0, "cos(x^2)"},
        WrongCase{"sin(cos(x^2))", "-cos(cos(x^2))sin(x^2)", Hint::ChainFactor, 0, "x^2"},
        WrongCase{"ln(sin(x^2+1))", "2x/sin(x^2+1)", Hint::ChainFactor, 0, "sin(x^2+1)"},
        WrongCase{"cos(x)", "sin(x)", Hint::Sign, -1, ""},
        WrongCase{"(x+1)/(x-1)", "2/(x-1)^2", Hint::Sign, -1, ""},
        WrongCase{"5x^2", "2x", Hint::ConstantFactor, 0.2, ""},
        WrongCase{"2/x^3", "-2/x^4", Hint::ConstantFactor, 1.0 / 3, ""},
        WrongCase{"x^2", "2x+1", Hint::ConstantTerm, 1, ""},
        WrongCase{"x*ln(x)", "ln(x)", Hint::ConstantTerm, -1, ""},
        WrongCase{"x^3", "3x", Hint::None, 0, ""},
        WrongCase{"sin(x)*cos(x)", "cos(x)*(-sin(x))", Hint::None, 0, ""}));

TEST(WrongAnswer, DiffersAtAPointAStudentCanCheck) {
  const AnswerCheck check = Check("cos(x)", "sin(x)");
  EXPECT_EQ(check.at, 1);
  EXPECT_DOUBLE_EQ(check.expected, -std::sin(1.0));
  EXPECT_DOUBLE_EQ(check.got, std::sin(1.0));
  // ln(x) is 0 at x = 1, where the missing factor 2 does not show.
  EXPECT_EQ(Check("x^2*ln(x)", "x*ln(x)+x").at, 2);
  // Only where both are defined: x > 0.
  EXPECT_GT(Check("ln(x)", "2/x").at, 0);
}

TEST(WrongAnswer, ExplainsItselfInChinese) {
  const AnswerCheck chain = Check("sin(x^2)", "cos(x^2)");
  EXPECT_EQ(quorvel::VerdictText(chain.verdict), "错误");
  EXPECT_EQ(quorvel::DetailText(chain),
            "在 x = 1 处，导数的值为 1.08060461173628，答案的值为 0.54030230586814。"
            "可能漏乘了内层函数的导数（内层函数 x^2 的导数为 2*x）");
  EXPECT_EQ(quorvel::HintText(Check("sin(cos(x^2))", "cos(cos(x^2))*2x")),
            "可能漏乘了内层函数的导数（内层函数 cos(x^2) 对 x^2 的导数为 -sin(x^2)）");
  EXPECT_EQ(quorvel::HintText(Check("2/x^3", "-2/x^4")),
            "答案是导数的 1/3 倍，可能多乘或漏乘了一个常数");
  EXPECT_EQ(quorvel::HintText(Check("cos(x)", "sin(x)")), "答案与导数只差一个正负号");
  EXPECT_EQ(quorvel::HintText(Check("x*ln(x)", "ln(x)")),
            "答案与导数差一个常数：答案减导数等于 -1");
  EXPECT_EQ(quorvel::HintText(Check("x^3", "3x")), "");
}

TEST(AnswerWarnings, ComeFromTheReader) {
  const AnswerCheck check = Check("sin(x)", "cosx");
  ASSERT_FALSE(check.warnings.empty());
  EXPECT_EQ(check.warnings.front().at, 1u);
  EXPECT_EQ(Check("sin(x)", "cos(x)").warnings.size(), 0u);
  // Brackets closed at the end are allowed, as in the input box.
  const AnswerCheck open = Check("sin(x^2)", "2x*cos(x^2");
  EXPECT_EQ(open.verdict, Verdict::Correct);
}

TEST(AnswerUnreadable, GivesNoVerdictAndSaysWhy) {
  for (const char* blank : {"", "   ", "\t"}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(quorvel::DetailText(Check("x^2", blank)), "没有答案");
  }
  for (const char* answer : {"2x+", "*x", "x^", "()", "sin()", "x)+1"}) {
    SCOPED_TRACE(answer);
    const AnswerCheck check = Check("x^2", answer);
    EXPECT_EQ(check.verdict, Verdict::Unknown);
    EXPECT_EQ(check.reason, UnknownReason::AnswerUnreadable);
    EXPECT_EQ(quorvel::DetailText(check), "答案无法读取");
  }
}

TEST(NoVerdict, ForAnswersDefinedNowhere) {
  // GiNaC refuses these; under AddressSanitizer, refusing must leak nothing.
  for (const char* answer : {"1/(x-x)", "0^0", "0^(-1)", "x^2/(2-2)", "ln(0)", "cot(0)"}) {
    SCOPED_TRACE(answer);
    const AnswerCheck check = Check("x", answer);
    EXPECT_EQ(check.verdict, Verdict::Unknown);
    EXPECT_FALSE(check.difference.has_value());
  }
}

TEST(NoVerdict, WhenTheDerivativeDoesNotRead) {
  const AnswerCheck check = Check("foo(x)", "1");
  EXPECT_EQ(check.verdict, Verdict::Unknown);
  EXPECT_EQ(check.reason, UnknownReason::DerivativeUnreadable);
  EXPECT_EQ(quorvel::CheckAnswer("x", "", "1").reason, UnknownReason::DerivativeUnreadable);
}

// Each derivative that does not read says why: empty or "?", no whole
// expression, or nested deeper than the reader builds.
TEST(NoVerdict, SaysWhyTheDerivativeDoesNotRead) {
  std::string deep = "x";
  for (std::size_t i = 0; i < quorvel::kMaxReadDepth; ++i) deep += "+x";
  const struct {
    std::string result;
    UnknownReason reason;
    std::string detail;
  } cases[] = {
      {"", UnknownReason::DerivativeUnreadable, "导数无法读取（结果为空或含有未知函数）"},
      {"2*?", UnknownReason::DerivativeUnreadable, "导数无法读取（结果为空或含有未知函数）"},
      {"x^*/x", UnknownReason::DerivativeMalformed, "导数无法读取：它不是一个完整的式子"},
      {"cos(x)*", UnknownReason::DerivativeMalformed, "导数无法读取：它不是一个完整的式子"},
      {deep, UnknownReason::DerivativeTooDeep,
       "导数无法读取：它的运算嵌套超过 2000 层（一连串相加的项，每项算一层）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.substr(0, 20));
    const AnswerCheck check = quorvel::CheckAnswer("", c.result, "1");
    EXPECT_EQ(check.verdict, Verdict::Unknown);
    EXPECT_EQ(check.reason, c.reason);
    EXPECT_EQ(quorvel::DetailText(check), c.detail);
  }
}

TEST(NoVerdict, WhenTheyShareTooFewPoints) {
  const AnswerCheck none = Check("x^2", "sqrt(-1-x^2)");
  EXPECT_EQ(none.verdict, Verdict::Unknown);
  EXPECT_EQ(none.reason, UnknownReason::NoCommonPoints);
  EXPECT_EQ(none.commonPoints, 0u);
  const AnswerCheck few = Check("x^2", "2x+arcsin(40x)+arccos(40x)-pi/2");
  EXPECT_EQ(few.verdict, Verdict::Unknown);
  EXPECT_EQ(few.reason, UnknownReason::TooFewCommonPoints);
  EXPECT_GT(few.commonPoints, 0u);
  EXPECT_LT(few.commonPoints, quorvel::kMinCommonPoints);
}

TEST(Letters, OtherThanXTakeTheSameValueInBoth) {
  EXPECT_EQ(Check("a*x^2", "2a*x").verdict, Verdict::Correct);
  const AnswerCheck half = Check("a*x^2", "a*x");
  EXPECT_EQ(half.verdict, Verdict::Wrong);
  EXPECT_EQ(quorvel::HintText(half), "答案是导数的 1/2 倍，可能多乘或漏乘了一个常数");
  // No letter stands for a number that an answer would write.
  for (const char* answer : {"2x", "x", "3x", "1.5x", "1.6x"}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(Check("a*x^2", answer).verdict, Verdict::Wrong);
  }
}

TEST(NoVerdict, WhenDefinedNowhereTheDifferenceIsNoProof) {
  const AnswerCheck check = Check("x^2/2", "sqrt(-1)^2+1+x");
  EXPECT_EQ(check.difference, 0.0);
  EXPECT_EQ(check.verdict, Verdict::Unknown);
  EXPECT_EQ(check.reason, UnknownReason::NoCommonPoints);
}

TEST(Tolerance, ValuesThatUnderflowAreNotCompared) {
  // 3^(-670) is below the normal doubles: x*3^(-670) keeps some 12 bits, which
  // the rounding bound does not cover. Before underflow was noted, this was a
  // disagreement: the difference simplifies to 0 and the values differed by
  // 1E-5. Now no point is compared and the simplified difference decides.
  const AnswerCheck exact = Check("x^2", "2x*3^(-670)*3^335*3^335");
  EXPECT_EQ(exact.difference, 0.0);
  EXPECT_EQ(exact.verdict, Verdict::Correct);
  EXPECT_EQ(exact.commonPoints, 0u);
  // Without the proof, values that cannot be compared give no verdict.
  EXPECT_EQ(Check("x^2", "2.5x*3^(-670)*3^335*3^335").reason, UnknownReason::TooFewCommonPoints);
  // Near x = 784, (1/2)^x*x^2 underflows in the answer's numerator but not in
  // the engine's result: 0 against 4E+114 there, and yet the same function.
  EXPECT_EQ(Check("csc(((0.5^(x))*((x)*(x)))^0.5)",
                  "-(x*(1/2)^x*ln(1/2)+2*(1/2)^x)*sqrt(x^2*(1/2)^x)*csc(sqrt(x^2*(1/2)^x))*"
                  "cot(sqrt(x^2*(1/2)^x))/(2*x*(1/2)^x)")
                .verdict,
            Verdict::Correct);
}

TEST(Tolerance, RoundingOfALongCorrectFormIsNoDifference) {
  // Large terms that cancel: their rounding is far beyond 1E-6 of the result
  // at large x, and the running error bound allows for it.
  EXPECT_EQ(Check("(x^4+1)/(x^4-1)", "-8x^3/(x^4-1)^2").verdict, Verdict::Correct);
  EXPECT_EQ(Check("e^x-e^(-x)", "e^x+e^(-x)").verdict, Verdict::Correct);
  // A constant off by 1E-3 is an error.
  EXPECT_EQ(Check("x^2", "2.002x").verdict, Verdict::Wrong);
}

}  // namespace

namespace {

// GiNaC is shared under its lock: checks and simplified forms on several
// threads at once give what they give one after the other.
TEST(Threads, ChecksAndSimplifiedFormsRunSideBySide) {
  const Case cases[] = {{"sin(x)*cos(x)", "cos(2x)"},
                        {"sin(x^2)", "cos(x^2)"},
                        {"(x+1)/(x-1)", "-2/(x-1)^2"},
                        {"x*ln(x)", "ln(x)"}};
  std::vector<std::string> alone;
  for (const Case& c : cases) alone.push_back(quorvel::DetailText(Check(c.expression, c.answer)));
  const std::string form = quorvel::Simplify("(x-1-(x+1))/(x-1)^2", std::chrono::seconds(1))->text;

  std::atomic<int> mismatches = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
          if (quorvel::DetailText(Check(cases[i].expression, cases[i].answer)) != alone[i])
            ++mismatches;
        }
      }
    });
  }
  threads.emplace_back([&] {
    for (int round = 0; round < 40; ++round) {
      if (quorvel::Simplify("(x-1-(x+1))/(x-1)^2", std::chrono::seconds(1))->text != form)
        ++mismatches;
    }
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
