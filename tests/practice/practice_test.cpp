// The practice problems: every topic and level over many seeds gives problems
// that read cleanly, differentiate without a notice, show the topic's rule and
// the rules their level asks, keep the derivative's bound and do not
// repeat; their answers pass the answer check; a seed gives the same problems,
// pinned so that a platform whose draws differ shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "answer_check.h"
#include "dao_engine.h"
#include "practice.h"
#include "reader.h"

namespace {

using quorvel::Collected;
using quorvel::DaoEngine;
using namespace quorvel::practice;

// The time allowed to each AnswerOf call.
constexpr std::chrono::milliseconds kBudget{1000};

struct TopicLevel {
  Topic topic;
  int level;
};

// Both ends of the level range are included, so each topic appears once for every level.
std::vector<TopicLevel> EveryTopicAndLevel() {
  std::vector<TopicLevel> all;
  for (const Topic topic : kTopics)
    for (int level = kMinLevel; level <= kMaxLevel; ++level) all.push_back({topic, level});
  return all;
}

std::string Name(const TopicLevel& c) {
  // The explicit std::string gives the first + a string on its left; the result only labels
  // failures.
  return std::string(TopicName(c.topic)) + " " + std::to_string(c.level);
}

TEST(Practice, EveryProblemIsCleanNeedsItsRuleAndIsNew) {
  // One engine serves all the problems, so a result that depended on an earlier call would show up
  // here.
  DaoEngine engine;
  for (const TopicLevel& c : EveryTopicAndLevel()) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      const std::vector<Exercise> set = Exercises(c.topic, c.level, seed, 8);
      ASSERT_EQ(set.size(), 8U) << Name(c) << " seed " << seed;
      // Started anew for each seed: a problem may come back under another seed, but not within one
      // set.
      std::set<std::string> seen;
      for (const Exercise& e : set) {
        SCOPED_TRACE(Name(c) + " seed " + std::to_string(seed) + ": " + e.problem);
        const quorvel::Reading reading = quorvel::Read(e.problem);
        EXPECT_TRUE(reading.tree);
        EXPECT_TRUE(reading.warnings.empty());
        const Collected collected = engine.Collect(e.problem, {.steps = true});
        EXPECT_TRUE(collected.notices.empty());
        // The texts are compared, not the values: the stored result must be just what the engine
        // writes for the problem.
        EXPECT_EQ(collected.result, e.result);
        EXPECT_TRUE(ShowsTopicRule(c.topic, collected));
        std::set<quorvel::StepRule> rules;
        std::size_t ruleSteps = 0;
        for (const quorvel::Step& step : collected.steps) {
          // Splitting a sum or difference into terms is not counted as a rule, or a long sum of
          // easy terms would pass for a harder level.
          if (step.rule == quorvel::StepRule::Sum || step.rule == quorvel::StepRule::Difference)
            continue;
          rules.insert(step.rule);
          ++ruleSteps;
        }
        // Level 1 needs one rule, levels 2 and 3 two different ones. With the count of steps
        // below, level 3 needs three steps, of which two may use the same rule.
        EXPECT_GE(rules.size(), std::min<std::size_t>(c.level, 2));
        EXPECT_GE(ruleSteps, static_cast<std::size_t>(c.level));
        EXPECT_LE(e.result.size(), kMaxResultLength);
        // A derivative that is a bare number, such as that of 3*x, would make the exercise
        // trivial.
        EXPECT_FALSE(DaoEngine::IsNumericText(e.result)) << "trivial: " << e.result;
        // insert returns false in second when the text is already in the set.
        EXPECT_TRUE(seen.insert(e.problem).second) << "repeated";
      }
    }
  }
}

TEST(Practice, AnswersPassTheCheckAndTheBound) {
  for (const TopicLevel& c : EveryTopicAndLevel()) {
    for (const std::uint64_t seed : {3U, 1000U}) {
      for (const Exercise& e : Exercises(c.topic, c.level, seed, 3)) {
        SCOPED_TRACE(Name(c) + ": " + e.problem);
        // AnswerOf may write the derivative in another form than e.result, so it is held to the
        // same length bound and compared with the result through CheckAnswer, not as text.
        const std::string answer = AnswerOf(e, kBudget);
        EXPECT_LE(answer.size(), kMaxResultLength) << answer;
        const quorvel::AnswerCheck check = quorvel::CheckAnswer(e.problem, e.result, answer);
        EXPECT_EQ(check.verdict, quorvel::Verdict::Correct)
            << answer << ": " << quorvel::DetailText(check);
      }
    }
  }
}

// A student's slip is caught: the answer with a term's sign turned is wrong.
TEST(Practice, AnAnswerWithTheWrongSignIsWrong) {
  for (const Exercise& e : Exercises(Topic::Chain, 2, 5, 4)) {
    // The brackets turn the sign of the whole answer; without them the minus would reach only its
    // first term.
    const std::string wrong = "-(" + AnswerOf(e, kBudget) + ")";
    EXPECT_EQ(quorvel::CheckAnswer(e.problem, e.result, wrong).verdict, quorvel::Verdict::Wrong)
        << e.problem;
  }
}

// One expected draw: the text of the first problem that this topic, level and seed give.
struct Pinned {
  Topic topic;
  int level;
  std::uint64_t seed;
  const char* first;
};

TEST(Practice, ASeedGivesTheSameFirstProblemEverywhere) {
  const Pinned cases[] = {
      {Topic::Power, 1, 1, "3*x^6-5*x"},
      {Topic::Power, 3, 42, "(5*x-6)^5-7*x^2"},
      {Topic::Product, 2, 1, "(x^5+3)*sin(x)"},
      {Topic::Quotient, 3, 42, "ln(4*x)/(x^2+8)"},
      {Topic::Chain, 3, 42, "cos(ln(6*x+8))"},
      {Topic::Trigonometric, 1, 42, "6*cos(x)-cot(x)"},
      {Topic::ExponentialLogarithm, 2, 1, "9^(8*x+3)"},
      {Topic::InverseTrigonometric, 3, 1, "x^3*arcsin(x/8)"},
      {Topic::PowerExponential, 3, 42, "(x^4+1)^sin(x)"},
      {Topic::Mixed, 3, 42, "x^3*sin(x)/(7*x-9)"},
  };
  for (const Pinned& c : cases) {
    // Asking for one problem is enough, since a longer set from the same seed starts with the same
    // ones.
    const std::vector<Exercise> set = Exercises(c.topic, c.level, c.seed, 1);
    ASSERT_EQ(set.size(), 1U);
    EXPECT_EQ(set[0].problem, c.first) << TopicName(c.topic) << " " << c.level << " " << c.seed;
  }
}

TEST(Practice, ASetIsItsSeedsAndALongerSetStartsWithIt) {
  const auto problems = [](std::uint64_t seed, std::size_t count) {
    std::vector<std::string> texts;
    for (const Exercise& e : Exercises(Topic::Mixed, 2, seed, count)) texts.push_back(e.problem);
    return texts;
  };
  const std::vector<std::string> five = problems(9, 5);
  EXPECT_EQ(problems(9, 5), five);
  std::vector<std::string> ten = problems(9, 10);
  // Cut to the first five, so that the comparison is between the start of the longer set and the
  // whole shorter one.
  ten.resize(5);
  EXPECT_EQ(ten, five);
  EXPECT_NE(problems(10, 5), five);
}

TEST(Practice, LevelsOutsideTheRangeAreTheNearestLevel) {
  // at(0) throws on an empty set, so a level that gave no problems would fail the test and not
  // read past the end.
  const auto first = [](int level) { return Exercises(Topic::Product, level, 4, 1).at(0).problem; };
  EXPECT_EQ(first(0), first(1));
  EXPECT_EQ(first(7), first(3));
}

TEST(Practice, TopicsAreFoundByTheirNames) {
  std::set<std::string_view> names;
  for (const Topic topic : kTopics) {
    // Name and topic must lead back to each other, which a name shared by two topics would break.
    EXPECT_EQ(TopicNamed(TopicName(topic)), topic);
    names.insert(TopicName(topic));
  }
  EXPECT_EQ(names.size(), std::size(kTopics));
  EXPECT_EQ(TopicNamed("综合"), Topic::Mixed);
  // Only the full name matches: an English word, a first character alone or a trailing blank finds
  // nothing.
  for (const char* unknown : {"", "power", "综", "综合 "})
    EXPECT_FALSE(TopicNamed(unknown)) << unknown;
}

// The rule a topic needs, from the engine's own steps of texts that have it or not.
TEST(Practice, TopicRulesAreReadFromTheSteps) {
  struct Case {
    Topic topic;
    const char* input;
    bool shows;
  };
  // The false cases mark the borders between topics: arctan(x) is not trigonometric, and x^2 is
  // neither exponential nor a power-exponential, which needs x in both base and exponent as in
  // x^x. The chain topic wants an inner function other than x itself, so sin(2*x) shows it and
  // sin(x) does not.
  const Case cases[] = {
      {Topic::Power, "x^3", true},
      {Topic::Power, "sin(x)", false},
      {Topic::Product, "x*sin(x)", true},
      {Topic::Quotient, "sin(x)/x", true},
      {Topic::Quotient, "x*sin(x)", false},
      {Topic::Chain, "sin(2*x)", true},
      {Topic::Chain, "sin(x)", false},
      {Topic::Trigonometric, "tan(x)", true},
      {Topic::Trigonometric, "arctan(x)", false},
      {Topic::ExponentialLogarithm, "2^x", true},
      {Topic::ExponentialLogarithm, "ln(x)", true},
      {Topic::ExponentialLogarithm, "x^2", false},
      {Topic::InverseTrigonometric, "arcsin(x)", true},
      {Topic::InverseTrigonometric, "sin(x)", false},
      {Topic::PowerExponential, "x^x", true},
      {Topic::PowerExponential, "x^2", false},
      {Topic::Mixed, "x^2*sin(x)", true},
      {Topic::Mixed, "sin(x)", false},
  };
  DaoEngine engine;
  // Collect is asked for the steps, because ShowsTopicRule judges by them and not by the text of
  // the input.
  for (const Case& c : cases)
    EXPECT_EQ(ShowsTopicRule(c.topic, engine.Collect(c.input, {.steps = true})), c.shows)
        << TopicName(c.topic) << " " << c.input;
}

}  // namespace
