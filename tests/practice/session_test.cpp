// The 练习 tab's session: what counts as done and as right, the walk through
// a set into the next, the steps it shows; and the worksheet of a set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "answer_check.h"
#include "practice_session.h"
#include "worksheet.h"

namespace {

using namespace quorvel::practice;
using quorvel::AnswerCheck;
using quorvel::Verdict;

constexpr std::chrono::milliseconds kBudget{1000};

// Sets the verdict alone and leaves the other fields at their defaults, so that counting can be
// tested without checking real answers.
AnswerCheck Judged(Verdict verdict) {
  AnswerCheck check;
  check.verdict = verdict;
  return check;
}

// One course of events on a fresh session, with the two totals expected at its end.
struct Counting {
  const char* name;
  std::vector<const char*> events;  // "right", "wrong", "unknown", "steps", "next"
  std::size_t done;
  std::size_t right;
};

TEST(PracticeSession, CountsEachProblemOnceAndARightAnswerOnlyBeforeItsSteps) {
  // In "wrong, steps, right" the wrong answer already makes the problem done, and the steps then
  // bar it from counting as right, so the totals are 1 and 0. An answer that cannot be judged
  // changes neither total, and moving on with "next" does not make a problem done.
  const Counting cases[] = {
      {"nothing yet", {}, 0, 0},
      {"right", {"right"}, 1, 1},
      {"wrong, then right after the hint", {"wrong", "right"}, 1, 1},
      {"right twice", {"right", "right"}, 1, 1},
      {"an answer that cannot be judged", {"unknown"}, 0, 0},
      {"right after the steps", {"wrong", "steps", "right"}, 1, 0},
      {"steps first, then right", {"steps", "right"}, 1, 0},
      {"two problems", {"right", "next", "wrong"}, 2, 1},
      {"the steps belong to one problem", {"steps", "next", "right"}, 1, 1},
      {"a problem skipped", {"next", "right"}, 1, 1},
  };
  for (const Counting& c : cases) {
    // A new session for each case, so both totals start from zero.
    PracticeSession session(Topic::Product, 1, 3);
    // The copy into a std::string makes the comparisons below compare text; between two const
    // char* they would compare addresses.
    for (const std::string event : c.events) {
      if (event == "right") session.record(Judged(Verdict::Correct));
      if (event == "wrong") session.record(Judged(Verdict::Wrong));
      if (event == "unknown") session.record(Judged(Verdict::Unknown));
      if (event == "steps") session.stepsShown();
      if (event == "next") session.next();
    }
    EXPECT_EQ(session.done(), c.done) << c.name;
    EXPECT_EQ(session.right(), c.right) << c.name;
    EXPECT_EQ(session.countText(),
              "已做 " + std::to_string(c.done) + " 题，正确 " + std::to_string(c.right) + " 题")
        << c.name;
  }
}

TEST(PracticeSession, WalksThroughItsSetAndOnIntoTheNext) {
  PracticeSession session(Topic::Quotient, 2, 7);
  // The set number serves as the seed, so set 7 of the session is what Exercises gives for seed 7.
  const std::vector<Exercise> seven = Exercises(Topic::Quotient, 2, 7, kSetSize);
  ASSERT_EQ(session.size(), kSetSize);
  for (std::size_t i = 0; i < kSetSize; ++i) {
    // The pointer is checked before the lines below dereference it.
    ASSERT_NE(session.current(), nullptr);
    EXPECT_EQ(session.current()->problem, seven[i].problem);
    // The text counts from 1 while position() counts from 0. The "/10" is written out, so a change
    // of kSetSize has to be made here too.
    EXPECT_EQ(session.positionText(), "第 7 套 第 " + std::to_string(i + 1) + "/10 题");
    session.record(Judged(Verdict::Correct));
    session.next();
  }
  // The tenth call of next() left set 7, and the session now stands at the first problem of set 8.
  EXPECT_EQ(session.set(), 8U);
  EXPECT_EQ(session.position(), 0U);
  EXPECT_EQ(session.current()->problem, Exercises(Topic::Quotient, 2, 8, 1).at(0).problem);
  // The count runs on across sets.
  EXPECT_EQ(session.countText(), "已做 10 题，正确 10 题");
}

TEST(PracticeSession, ChecksAnAnswerAgainstTheProblemAndShowsItsSteps) {
  const PracticeSession session(Topic::Chain, 2, 4);
  // The reference points to the session's current problem, so the session must stay alive and in
  // place while it is used.
  const Exercise& exercise = *session.current();
  EXPECT_EQ(CheckExercise(exercise, AnswerOf(exercise, kBudget)).verdict, Verdict::Correct);
  // Negating the whole result gives an answer that is wrong by its sign alone, which is what the
  // hint must name.
  const AnswerCheck wrong = CheckExercise(exercise, "-(" + exercise.result + ")");
  EXPECT_EQ(wrong.verdict, Verdict::Wrong);
  EXPECT_EQ(wrong.hint, quorvel::Hint::Sign);

  const std::string steps = ExerciseSteps(exercise, kBudget);
  // The steps must open with the step numbered 1, which states the whole problem.
  EXPECT_EQ(steps.rfind("1 求 (" + exercise.problem + ")′", 0), 0U) << steps;
  EXPECT_NE(steps.find("复合函数"), std::string::npos) << steps;
}

TEST(Worksheet, HasTheProblemsThenOnANewPageTheirAnswers) {
  const Worksheet sheet = WorksheetOf(Topic::Trigonometric, 2, 5, 6, kBudget);
  ASSERT_EQ(sheet.exercises.size(), 6U);
  // The loop below indexes both lists with the same i, so each must hold all six entries.
  ASSERT_EQ(sheet.answers.size(), 6U);
  EXPECT_EQ(sheet.title, "求导练习 · 三角函数 · 难度 2 · 第 5 套");
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(CheckExercise(sheet.exercises[i], sheet.answers[i]).verdict, Verdict::Correct)
        << sheet.exercises[i].problem << " " << sheet.answers[i];

  const std::string latex = WorksheetLatex(sheet);
  EXPECT_EQ(latex.rfind("\\documentclass", 0), 0U);
  EXPECT_NE(latex.find(sheet.title), std::string::npos);
  const std::size_t problems = latex.find("\\section*{求下列函数的导数}");
  const std::size_t page = latex.find("\\newpage");
  const std::size_t answers = latex.find("\\section*{答案}");
  // npos is the largest value of its type, so a missing answers heading would pass the last
  // comparison below. A missing problems heading or page break fails a comparison by itself and
  // needs no such check.
  ASSERT_NE(answers, std::string::npos);
  EXPECT_LT(problems, page);
  EXPECT_LT(page, answers);
  // Counts the items of one kind that start in [from, to). A failed find gives npos, which is not
  // below to, so the loop ends there as well.
  const auto items = [&](std::size_t from, std::size_t to, const std::string& lhs) {
    std::size_t n = 0;
    for (std::size_t at = latex.find("\\item $" + lhs, from); at < to;
         at = latex.find("\\item $" + lhs, at + 1))
      ++n;
    return n;
  };
  // The left-hand sides differ, "y = " for a problem and "y' = " for an answer, so an item in the
  // wrong section is not counted.
  EXPECT_EQ(items(problems, page, "y = "), 6U);
  EXPECT_EQ(items(answers, latex.size(), "y' = "), 6U);
  EXPECT_NE(latex.find("\\end{document}"), std::string::npos);
  // Formulas as LaTeX, not as typed.
  EXPECT_EQ(latex.find("\\texttt"), std::string::npos) << latex;
  // Each item is cut at its line end and must hold no '*', the typed sign for a product. An item
  // without a line end is taken to the end of the text, since substr limits the length.
  for (std::size_t at = latex.find("\\item"); at != std::string::npos;
       at = latex.find("\\item", at + 1))
    EXPECT_EQ(latex.substr(at, latex.find('\n', at) - at).find('*'), std::string::npos) << latex;
}

}  // namespace
