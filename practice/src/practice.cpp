/*
 * Builds problem sets by drawing candidate texts from one seeded generator and keeping those that
 * pass. Exercises has the engine differentiate each new text with its steps recorded, and Passes
 * then judges the text, the derivative and the steps together. The rule tests look only at
 * recorded steps, so a Collected made without them shows no rule. Simplifying is left to AnswerOf,
 * which keeps its time budget from influencing which problems a seed gives.
 */
#include "practice.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <set>
#include <utility>

#include "reader.h"
#include "shapes.h"
#include "simplify.h"

namespace quorvel::practice {
namespace {

// The size comes from kTopics: a topic added there without a row here would leave a last pair with
// an empty name.
constexpr std::array<std::pair<Topic, std::string_view>, std::size(kTopics)> kNames{{
    {Topic::Power, "幂函数与多项式"},
    {Topic::Product, "积的求导"},
    {Topic::Quotient, "商的求导"},
    {Topic::Chain, "复合函数"},
    {Topic::Trigonometric, "三角函数"},
    {Topic::ExponentialLogarithm, "指数与对数"},
    {Topic::InverseTrigonometric, "反三角函数"},
    {Topic::PowerExponential, "幂指函数"},
    {Topic::Mixed, "综合"},
}};

// The function a chain step applies: "sin" of "sin(2*x)".
std::string_view FunctionOf(const Step& step) { return step.text.substr(0, step.text.find('(')); }

// Gives an empty view when the step has no part of that name.
std::string_view PartText(const Step& step, std::string_view name) {
  for (const StepPart& part : step.parts)
    if (part.name == name) return part.text;
  return {};
}

// The algorithms over iterators, not std::ranges: the page's WebAssembly
// build compiles this library with a standard library that has no ranges
// algorithms yet.
bool ChainOf(const Collected& collected, std::initializer_list<std::string_view> functions) {
  return std::any_of(collected.steps.begin(), collected.steps.end(), [&](const Step& step) {
    return step.rule == StepRule::Chain &&
           std::find(functions.begin(), functions.end(), FunctionOf(step)) != functions.end();
  });
}

bool Applies(const Collected& collected, StepRule rule) {
  return std::any_of(collected.steps.begin(), collected.steps.end(),
                     [rule](const Step& step) { return step.rule == rule; });
}

// The rules beyond the sum and the difference that the steps apply.
std::size_t RulesApplied(const Collected& collected) {
  // A set, so a repeated rule counts once: steps Product, Chain, Chain give 2 here but 3 in
  // RuleSteps.
  std::set<StepRule> rules;
  for (const Step& step : collected.steps)
    if (step.rule != StepRule::Sum && step.rule != StepRule::Difference) rules.insert(step.rule);
  return rules.size();
}

// The steps that apply a rule beyond the sum and the difference.
std::size_t RuleSteps(const Collected& collected) {
  return static_cast<std::size_t>(
      std::count_if(collected.steps.begin(), collected.steps.end(), [](const Step& step) {
        return step.rule != StepRule::Sum && step.rule != StepRule::Difference;
      }));
}

bool Passes(Topic topic, int level, const std::string& problem, const Collected& collected) {
  const Reading reading = Read(problem);
  if (!reading.tree || !reading.warnings.empty()) return false;
  if (!collected.notices.empty() || collected.result.empty()) return false;
  if (collected.result.find('?') != std::string::npos) return false;
  if (DaoEngine::IsNumericText(collected.result)) return false;
  if (collected.result.size() > kMaxResultLength) return false;
  // The demands add up with the level: three Chain steps satisfy the count for level 3 but still
  // fail here, being one rule.
  if (level >= 2 && RulesApplied(collected) < 2) return false;
  if (level >= 3 && RuleSteps(collected) < 3) return false;
  return ShowsTopicRule(topic, collected);
}

}  // namespace

std::string_view TopicName(Topic topic) {
  for (const auto& [t, name] : kNames)
    if (t == topic) return name;
  return {};
}

std::optional<Topic> TopicNamed(std::string_view name) {
  for (const auto& [t, n] : kNames)
    if (n == name) return t;
  return std::nullopt;
}

bool ShowsTopicRule(Topic topic, const Collected& collected) {
  switch (topic) {
    case Topic::Power:
      return Applies(collected, StepRule::Power);
    case Topic::Product:
      return Applies(collected, StepRule::Product);
    case Topic::Quotient:
      return Applies(collected, StepRule::Quotient);
    case Topic::Chain:
      // A function of something other than x itself.
      return std::any_of(collected.steps.begin(), collected.steps.end(), [](const Step& step) {
        // The bare sin(x) has u = "x" and does not count; sin(2*x) does.
        return step.rule == StepRule::Chain && PartText(step, "u") != "x";
      });
    case Topic::Trigonometric:
      return ChainOf(collected, {"sin", "cos", "tan", "cot"});
    case Topic::ExponentialLogarithm:
      // A numeric base such as 3^x is recognised by its own rule, while exp, ln and lg show up as
      // chain steps.
      return Applies(collected, StepRule::Exponential) || ChainOf(collected, {"exp", "ln", "lg"});
    case Topic::InverseTrigonometric:
      return ChainOf(collected, {"arcsin", "arccos", "arctan", "arccot"});
    case Topic::PowerExponential:
      return Applies(collected, StepRule::PowerExponential);
    case Topic::Mixed:
      // This holds at level 1 too, where Passes itself asks for no number of rules, so a one-rule
      // candidate is redrawn.
      return RulesApplied(collected) >= 2;
  }
  return false;
}

std::vector<Exercise> Exercises(Topic topic, int level, std::uint64_t seed, std::size_t count) {
  level = std::clamp(level, kMinLevel, kMaxLevel);
  // One generator serves the whole set, and rejected candidates use up its draws as well. A change
  // to a shape or to a test in Passes can therefore alter the later problems of a seed. With the
  // same seed, a larger count begins with the same problems as a smaller one.
  Draw draw(seed);
  DaoEngine engine;
  std::vector<Exercise> set;
  std::set<std::string> seen;
  while (set.size() < count) {
    bool found = false;
    // The tries start afresh for each problem, and duplicates use them up too, so a topic with few
    // distinct texts still ends.
    for (int tries = 0; tries < kMaxTries && !found; ++tries) {
      std::string problem = Candidate(topic, level, draw);
      // Checked before the engine runs, to spare differentiating a text already in the set.
      if (seen.contains(problem)) continue;
      Collected collected = engine.Collect(problem, {.steps = true});
      if (!Passes(topic, level, problem, collected)) continue;
      // The copy must be taken before the next line moves the text away.
      seen.insert(problem);
      set.push_back({std::move(problem), std::move(collected.result)});
      found = true;
    }
    if (!found) break;
  }
  return set;
}

std::string AnswerOf(const Exercise& exercise, std::chrono::steady_clock::duration budget) {
  const std::optional<SimplifiedForm> form = Simplify(exercise.result, budget);
  return form ? form->text : exercise.result;
}

}  // namespace quorvel::practice
