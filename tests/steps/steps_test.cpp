// The steps of a differentiation: whole steps for a table of inputs, their
// agreement with the result over the expression table and random inputs, and
// the limits on how many are recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "expression_generator.h"
#include "steps_text.h"

namespace {

using quorvel::Collected;
using quorvel::DaoEngine;
using quorvel::Step;

// Each call builds its own engine, so nothing left from an earlier input can reach these steps.
// Options other than steps keep their defaults.
Collected StepsOf(const std::string& input) {
  DaoEngine engine;
  return engine.Collect(input, {.steps = true});
}

struct StepsCase {
  const char* input;
  const char* steps;  // as StepsText writes them
};

// The expected texts fix the layout as well as the mathematics. A step stands before its substeps,
// although its result is built from theirs. Its number line is indented two spaces for each level
// below the first, and its body two more: for 2x^3, step 1 starts at the margin, its body and the
// line of 1.1 at two spaces, and the body of 1.1 at four. A part gets a substep when it is neither
// x nor a constant, so x^2/(x+1) has both 1.1 and 1.2.
TEST(Steps, AsAStudentReadsThem) {
  const StepsCase cases[] = {
      {"2x^3",
       "1 求 (2*x^3)′，用积的求导法则 (uv)′ = u′v + v′u\n"
       "  u = 2，v = x^3\n"
       "  u′ = 0，v′ = 3*x^2\n"
       "  结果：(2*x^3)′ = 6*x^2\n"
       "  1.1 求 (x^3)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′\n"
       "    u = x，n = 3\n"
       "    u′ = 1\n"
       "    结果：(x^3)′ = 3*x^2\n"},
      {"x*sin(x)",
       "1 求 (x*sin(x))′，用积的求导法则 (uv)′ = u′v + v′u\n"
       "  u = x，v = sin(x)\n"
       "  u′ = 1，v′ = cos(x)\n"
       "  结果：(x*sin(x))′ = sin(x)+cos(x)*x\n"
       "  1.1 求 (sin(x))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "    f = sin，u = x\n"
       "    其中 (sin u)′ = cos u\n"
       "    f′(u) = cos(x)，u′ = 1\n"
       "    结果：(sin(x))′ = cos(x)\n"},
      {"x^2/(x+1)",
       "1 求 (x^2/(x+1))′，用商的求导法则 (u/v)′ = (u′v − v′u)/v²\n"
       "  u = x^2，v = x+1\n"
       "  u′ = 2*x，v′ = 1\n"
       "  结果：(x^2/(x+1))′ = (2*x*(x+1)-x^2)/(x+1)^2\n"
       "  1.1 求 (x^2)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′\n"
       "    u = x，n = 2\n"
       "    u′ = 1\n"
       "    结果：(x^2)′ = 2*x\n"
       "  1.2 求 (x+1)′，用和的求导法则 (u+v)′ = u′+v′\n"
       "    u = x，v = 1\n"
       "    u′ = 1，v′ = 0\n"
       "    结果：(x+1)′ = 1\n"},
      {"sin(cos(ln(x)))",
       "1 求 (sin(cos(ln(x))))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "  f = sin，u = cos(ln(x))\n"
       "  其中 (sin u)′ = cos u\n"
       "  f′(u) = cos(cos(ln(x)))，u′ = (-sin(ln(x)))*1/x\n"
       "  结果：(sin(cos(ln(x))))′ = cos(cos(ln(x)))*(-sin(ln(x)))*1/x\n"
       "  1.1 求 (cos(ln(x)))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "    f = cos，u = ln(x)\n"
       "    其中 (cos u)′ = −sin u\n"
       "    f′(u) = -sin(ln(x))，u′ = 1/x\n"
       "    结果：(cos(ln(x)))′ = (-sin(ln(x)))*1/x\n"
       "    1.1.1 求 (ln(x))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "      f = ln，u = x\n"
       "      其中 (ln u)′ = 1/u\n"
       "      f′(u) = 1/x，u′ = 1\n"
       "      结果：(ln(x))′ = 1/x\n"},
      {"x-3x^2",
       "1 求 (x-3*x^2)′，用差的求导法则 (u−v)′ = u′−v′\n"
       "  u = x，v = 3*x^2\n"
       "  u′ = 1，v′ = 6*x\n"
       "  结果：(x-3*x^2)′ = 1-6*x\n"
       "  1.1 求 (3*x^2)′，用积的求导法则 (uv)′ = u′v + v′u\n"
       "    u = 3，v = x^2\n"
       "    u′ = 0，v′ = 2*x\n"
       "    结果：(3*x^2)′ = 6*x\n"
       "    1.1.1 求 (x^2)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′\n"
       "      u = x，n = 2\n"
       "      u′ = 1\n"
       "      结果：(x^2)′ = 2*x\n"},
      {"2^x",
       "1 求 (2^x)′，用指数函数的求导法则 (aᵘ)′ = aᵘ·ln a·u′\n"
       "  a = 2，u = x\n"
       "  u′ = 1\n"
       "  结果：(2^x)′ = 2^x*ln(2)\n"},
      {"x^x",
       "1 求 (x^x)′，用幂指函数的求导法则 (uᵛ)′ = uᵛ·(v′·ln u + u′·v/u)\n"
       "  u = x，v = x\n"
       "  u′ = 1，v′ = 1\n"
       "  结果：(x^x)′ = x^x*(ln(x)+1)\n"},
      {"x^(1/2)",
       "1 求 (x^(1/2))′，用幂指函数的求导法则 (uᵛ)′ = uᵛ·(v′·ln u + u′·v/u)\n"
       "  u = x，v = 1/2\n"
       "  u′ = 1，v′ = 0\n"
       "  结果：(x^(1/2))′ = x^(1/2)*1/2/x\n"},
      {"abs(x)/0",
       "1 求 (abs(x)/0)′，用商的求导法则 (u/v)′ = (u′v − v′u)/v²\n"
       "  u = abs(x)，v = 0\n"
       "  u′ = ?，v′ = 0\n"
       "  提示：不能被零除\n"
       "  结果：(abs(x)/0)′ = 0/0\n"
       "  1.1 求 (abs(x))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "    f = abs，u = x\n"
       "    f 是未知函数，f′ 记作 ?\n"
       "    f′(u) = ?，u′ = 1\n"
       "    提示：未知函数:abs\n"
       "    结果：(abs(x))′ = ?\n"},
      {"0^x",
       "1 求 (0^x)′，用幂指函数的求导法则 (uᵛ)′ = uᵛ·(v′·ln u + u′·v/u)\n"
       "  u = 0，v = x\n"
       "  u′ = 0，v′ = 1\n"
       "  提示：不能被零除\n"
       "  结果：(0^x)′ = 0\n"},
      {"xab(2)",
       "1 求 (xab(2))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "  f = xab，u = 2\n"
       "  f 是未知函数，f′ 记作 ?\n"
       "  f′(u) = ?，u′ = 0\n"
       "  提示：未知函数:xab\n"
       "  结果：(xab(2))′ = 0\n"},
      {"sinx",
       "1 求 (sinx)′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"
       "  f = sinx\n"
       "  f 是未知函数，f′ 记作 ?\n"
       "  f′ = ?\n"
       "  提示：未知函数:sinx\n"
       "  结果：(sinx)′ = ?\n"},
      {"-x",
       "1 求 (-x)′，用差的求导法则 (u−v)′ = u′−v′\n"
       "  u = ，v = x\n"
       "  u′ = 0，v′ = 1\n"
       "  结果：(-x)′ = -1\n"},
      // x itself and constants are values in their parent's step, never steps.
      {"x", ""},
      {"(x)", ""},
      {"7", ""},
      {"", ""},
  };
  for (const StepsCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Collected collected = StepsOf(c.input);
    // The whole text is compared, so a change in wording, punctuation, indentation or order fails
    // here. An input without steps must give an empty text.
    EXPECT_EQ(quorvel::StepsText(collected.steps, collected.stepsLeftOut), c.steps);
  }
}

// The formula is written in u whatever the argument is, so tan(x^2) and arcsin(x) are both matched
// without looking at what stands in the brackets.
TEST(Steps, EachFunctionNamesItsOwnFormula) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tan(x^2)", "(tan u)′ = 1/cos²u"},       {"sqrt(2x)", "(√u)′ = 1/(2√u)"},
      {"lg(x+1)", "(lg u)′ = 1/(u·ln 10)"},     {"arcsin(x)", "(arcsin u)′ = 1/√(1−u²)"},
      {"arccot(x)", "(arccot u)′ = −1/(1+u²)"}, {"exp(x)", "(exp u)′ = exp u"},
  };
  for (const auto& [input, formula] : cases) {
    SCOPED_TRACE(input);
    const Collected collected = StepsOf(input);
    // Stops the test here when there is no step, since the next lines index the first one.
    ASSERT_FALSE(collected.steps.empty());
    // In each of these inputs the outermost operation is a function call, so the first step must
    // use the chain rule.
    EXPECT_EQ(collected.steps[0].rule, quorvel::StepRule::Chain);
    EXPECT_EQ(collected.steps[0].functionFormula, formula);
  }
}

// What must hold for any input: recording steps changes nothing else; the
// first (whole) step's result is the result; every part stands in its step's
// text; numbers follow the nesting; and each substep's result is one of the
// derivatives its parent used.
void ExpectConsistentSteps(DaoEngine& engine, const std::string& input) {
  SCOPED_TRACE(input);
  // The trace is switched on in both calls so that it can be compared too; the steps option is the
  // one difference between them. The engine is the caller's and serves many inputs in turn, so
  // state left by one input can show up in the next.
  const Collected plain = engine.Collect(input, {.trace = true});
  const Collected stepped = engine.Collect(input, {.trace = true, .steps = true});
  EXPECT_EQ(stepped.result, plain.result);
  EXPECT_EQ(stepped.notices, plain.notices);
  EXPECT_EQ(stepped.trace, plain.trace);
  // Inputs such as x or a constant have no steps, and front() below needs at least one.
  if (stepped.steps.empty()) return;
  EXPECT_EQ(stepped.steps.front().number, "1");
  EXPECT_EQ(stepped.steps.front().result, stepped.result);
  // The chain of steps that enclose the current one, outermost first. The pointers stay valid
  // because stepped is const and its steps are never moved.
  std::vector<const Step*> parents;
  for (const Step& step : stepped.steps) {
    for (const quorvel::StepPart& part : step.parts)
      EXPECT_NE(step.text.find(part.text), std::string::npos) << step.number << " " << part.name;
    // Checked before the casts below: a depth of 0 would turn depth - 1 into a huge size for
    // resize. A failed ASSERT leaves this helper but not the caller's loop, so the next input is
    // still tried.
    ASSERT_GE(step.depth, 1);
    // A step may go one level deeper than the step before it, but never skip a level.
    ASSERT_LE(static_cast<std::size_t>(step.depth), parents.size() + 1) << step.number;
    // Drops the finished steps, so that the last one left is the parent. After 1, 1.1 and 1.1.1
    // the chain holds three; a following 1.2 has depth 2, the chain shrinks to one, and its parent
    // is step 1.
    parents.resize(static_cast<std::size_t>(step.depth - 1));
    if (!parents.empty()) {
      const Step& parent = *parents.back();
      // The added dot makes this a test of whole number parts: 1.10 begins with 1.1 but not with
      // "1.1.", so it does not pass as a substep of 1.1.
      EXPECT_TRUE(step.number.starts_with(parent.number + ".")) << step.number;
      bool used = false;
      for (const quorvel::StepDerivative& d : parent.derivatives)
        used = used || d.text == step.result;
      EXPECT_TRUE(used) << step.number << " in " << parent.number;
    }
    parents.push_back(&step);
  }
}

TEST(Steps, AgreeWithTheResultOverTheTable) {
  std::ifstream in(QUORVEL_BENCH_TABLE);
  DaoEngine engine;
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) ExpectConsistentSteps(engine, line);
  // A table that cannot be opened yields no lines, and the loop above would then pass without
  // having tested anything.
  EXPECT_GT(lines, 0u);
}

TEST(Steps, AgreeWithTheResultOverRandomInputs) {
  DaoEngine engine;
  // Fixed seeds, here and below, repeat the same inputs from run to run, so a failure can be
  // reproduced.
  ExpressionGenerator generator(13);
  for (int i = 0; i < 300; ++i) ExpectConsistentSteps(engine, generator.Next());
  // Malformed text too: any string of the characters that mean something.
  constexpr std::string_view kAlphabet = "x2.+-*/^()sincoelqrtab";
  std::mt19937 random(13);
  // Both bounds of the distribution are inclusive, hence size() - 1. Length 0 is possible, so the
  // empty text can come up as well.
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1), length(0, 24);
  for (int i = 0; i < 300; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text) c = kAlphabet[pick(random)];
    ExpectConsistentSteps(engine, text);
  }
}

// Sum(3) is x+x+x. The first x is written before the loop, so Sum(0) also gives x.
std::string Sum(std::size_t terms) {
  std::string text = "x";
  for (std::size_t i = 1; i < terms; ++i) text += "+x";
  return text;
}

TEST(Steps, TheFirstTwoThousandThenHowManyWereLeftOut) {
  // x+x+…+x of n terms has n-1 steps, each a sum whose first part is the next.
  const Collected collected = StepsOf(Sum(3001));
  // 3001 terms make 3000 steps, of which 2000 are kept and 1000 only counted.
  ASSERT_EQ(collected.steps.size(), DaoEngine::kMaxSteps);
  EXPECT_EQ(collected.stepsLeftOut, 1000u);
  // The limit cuts the record, not the differentiation: the first step still gets the complete
  // result.
  EXPECT_EQ(collected.steps.front().result, collected.result);
  // Each sum is nested in the one before it, so the depth of the last recorded step equals the
  // number of steps recorded.
  EXPECT_EQ(collected.steps.back().depth, 2000);
  const std::string text = quorvel::StepsText(collected.steps, collected.stepsLeftOut);
  EXPECT_TRUE(text.ends_with("\n（另有 1000 步未列出）\n"));
}

TEST(Steps, EndWithTheSimplifiedFormWhenItDiffersFromTheResult) {
  const struct {
    const char* result;
    const char* simplified;
    const char* line;
  } cases[] = {
      {"9*x^2/9", "x^2", "化简得 x^2"},
      {"(x-1-(x+1))/(x-1)^2", "-2/(x-1)^2", "化简得 -2/(x-1)^2"},
      {"6*x^2", "6*x^2", ""},
      // No simplified form: the result could not be read.
      {"?", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // The line is empty both when the two forms are equal and when there is no simplified form.
    EXPECT_EQ(quorvel::SimplifiedLine(c.result, c.simplified), c.line);
  }
  const Collected quotient = StepsOf("x^3/3");
  // The simplified form is passed in by hand; this checks where StepsText puts the line, not how
  // the form is found.
  const std::string text = quorvel::StepsText(quotient.steps, quotient.stepsLeftOut,
                                              quorvel::SimplifiedLine(quotient.result, "x^2"));
  EXPECT_TRUE(text.starts_with("1 求 (x^3/3)′"));
  // The simplified line stands at the margin, after the last and deepest substep, because it
  // belongs to the whole result.
  EXPECT_TRUE(text.ends_with("    结果：(x^3)′ = 3*x^2\n化简得 x^2\n")) << text;
  // After the left-out line, and never without a step.
  const Collected sum = StepsOf(Sum(2101));
  // 2101 terms make 2100 steps, 100 more than are recorded.
  EXPECT_TRUE(quorvel::StepsText(sum.steps, sum.stepsLeftOut, "化简得 2101")
                  .ends_with("\n（另有 100 步未列出）\n化简得 2101\n"));
  EXPECT_EQ(quorvel::StepsText({}, 0, "化简得 1"), "");
}

// Where there is no step, the line in its place gives the reason.
TEST(Steps, WithoutStepsTheLineSaysWhy) {
  const struct {
    std::string input;
    std::string line;
  } cases[] = {
      {"x", "没有求导步骤：结果 1 不需要用求导法则"},
      {"3/2", "没有求导步骤：结果 0 不需要用求导法则"},
      {std::string(DaoEngine::kMaxInputLength + 1, 'x'),
       "没有求导步骤：表达式超过 32767 个字符，引擎不对它求导"},
  };
  for (const auto& c : cases) {
    // One input is longer than 32767 characters, so the trace shows no more than its first 20.
    SCOPED_TRACE(c.input.substr(0, 20));
    const Collected collected = StepsOf(c.input);
    ASSERT_TRUE(collected.steps.empty());
    EXPECT_EQ(quorvel::NoStepsLine(collected), c.line);
  }
  // A default Collected has no result at all, which gives a different reason from a result that
  // needed no rule.
  EXPECT_EQ(quorvel::NoStepsLine(Collected{}), "没有求导步骤：引擎没有给出结果");
}

TEST(Steps, LongDerivativesAreLeftOutOfTheirSteps) {
  // x*x*…*x: each step's result holds its substep's, and they grow quadratically.
  std::string text = "x";
  // 399 rounds give 400 factors and so 399 products, each with the next shorter product as its one
  // substep.
  for (int i = 1; i < 400; ++i) text += "*x";
  const Collected collected = StepsOf(text);
  ASSERT_EQ(collected.steps.size(), 399u);
  const Step& whole = collected.steps.front();
  // The whole step keeps its result although it is the longest; the omitted ones lie between it
  // and the short innermost step, x*x.
  EXPECT_FALSE(whole.omitted);
  EXPECT_EQ(whole.result, collected.result);
  EXPECT_FALSE(collected.steps.back().omitted);
  std::size_t length = 0, omitted = 0;
  for (const Step& step : collected.steps) {
    omitted += step.omitted ? 1 : 0;
    if (step.omitted) {
      EXPECT_EQ(step.result, "") << step.number;
    }
    length += step.result.size();
    for (const auto& d : step.derivatives) length += d.text.size();
  }
  EXPECT_GT(omitted, 0u);
  // The allowance of three longest texts matches what one product step can hold: its result and
  // the derivatives of its two parts.
  EXPECT_LE(length, DaoEngine::kMaxStepsLength + 3 * DaoEngine::kMaxTextLength);
  const std::string steps = quorvel::StepsText(collected.steps, collected.stepsLeftOut);
  // Four spaces after the line break are the body indentation of depth 2, so this looks for the
  // omission in step 1.1.
  EXPECT_NE(steps.find("\n    导数和结果过长，这里不列出\n"), std::string::npos);
}

TEST(Steps, ADifferentiationThatStopsLeavesItsOpenStepsWithoutResult) {
  // Deep enough for the engine's own stack, and a result beyond the longest text.
  std::string text = "x";
  // Wraps the text once per round, giving 1500 nested calls and therefore 1500 steps.
  for (int i = 0; i < 1500; ++i) text = "sin(" + text + ")";
  const Collected collected = StepsOf(text);
  EXPECT_EQ(collected.result, "");
  EXPECT_EQ(collected.notices,
            std::vector<std::string>{std::string(DaoEngine::kNoticeResultTooLong)});
  ASSERT_EQ(collected.steps.size(), 1500u);
  // Steps are listed from the outside in, but their results are completed from the inside out. The
  // outermost step is therefore still open when the differentiation stops, while the innermost,
  // sin(x), already has its cos(x).
  EXPECT_EQ(collected.steps.front().result, "");
  EXPECT_EQ(collected.steps.back().result, "cos(x)");
}

}  // namespace
