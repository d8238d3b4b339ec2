// The check over random expressions: the engine's own result and its
// simplified form are never wrong answers; the result plus 1 is never a right
// one.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "../values/expression_generator.h"
#include "answer_check.h"
#include "dao_engine.h"
#include "reader.h"
#include "simplify.h"
#include "window_budget.h"

namespace {

using quorvel::AnswerCheck;
using quorvel::Verdict;

TEST(RandomAnswers, RightFormsAreNeverWrongAndWrongOnesNeverRight) {
  constexpr int kExpressions = 400;
  ExpressionGenerator generator(19);
  quorvel::DaoEngine engine;
  int correct = 0;
  int wrong = 0;
  for (int i = 0; i < kExpressions; ++i) {
    const std::string text = generator.Next();
    const std::string result = engine.Differentiate(text);
    SCOPED_TRACE(text + " -> " + result);
    // As typed, a result needs brackets around its negative numbers.
    const std::string typed = quorvel::BracketNegativeNumbers(result);
    std::vector<std::string> right = {typed};
    if (const auto form = quorvel::Simplify(result, quorvel::kWindowBudget)) {
      right.push_back(form->text);
    }
    for (const std::string& answer : right) {
      const AnswerCheck check = quorvel::CheckAnswer(text, result, answer);
      EXPECT_NE(check.verdict, Verdict::Wrong) << answer << ": " << quorvel::DetailText(check);
      if (check.verdict == Verdict::Correct) ++correct;
    }
    const std::string shifted = "(" + typed + ")+1";
    const AnswerCheck check = quorvel::CheckAnswer(text, result, shifted);
    EXPECT_NE(check.verdict, Verdict::Correct) << shifted << ": " << quorvel::DetailText(check);
    if (check.verdict == Verdict::Wrong) ++wrong;
  }
  // Most expressions are defined at enough points to be told.
  EXPECT_GT(correct, kExpressions);
  EXPECT_GT(wrong, kExpressions / 2);
  std::cout << "correct: " << correct << " of " << 2 * kExpressions << ", wrong: " << wrong
            << " of " << kExpressions << "\n";
}

}  // namespace
