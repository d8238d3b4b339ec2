// quorvel-cli --steps: the steps after each result, and "steps" in JSON, in
// the test's own process through RunCli.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "in_process.h"

namespace {

using Outcome = quorvel::testing::CliOutcome;
using quorvel::testing::RunInProcess;

// The first line is the plain result. With u = 2 and v = x^3, u′v + v′u is 0*x^3 + 3*x^2*2 =
// 6*x^2. The constant 2 gets no step of its own, while x^3 gets step 1.1, indented two spaces
// deeper than its parent.
const char* const kStepsOf2x3 =
    "6*x^2\n"
    "1 求 (2*x^3)′，用积的求导法则 (uv)′ = u′v + v′u\n"
    "  u = 2，v = x^3\n"
    "  u′ = 0，v′ = 3*x^2\n"
    "  结果：(2*x^3)′ = 6*x^2\n"
    "  1.1 求 (x^3)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′\n"
    "    u = x，n = 3\n"
    "    u′ = 1\n"
    "    结果：(x^3)′ = 3*x^2\n";

TEST(CliSteps, FollowEachResultOnStandardOutput) {
  // With two expressions, the steps of the first must all come before the result of the second.
  const Outcome arguments = RunInProcess({"--steps", "2x^3", "x"});
  EXPECT_EQ(arguments.status, 0);
  // x itself has no step: its line stands alone.
  EXPECT_EQ(arguments.out, std::string(kStepsOf2x3) + "1\n");
  EXPECT_EQ(arguments.err, "");
  EXPECT_EQ(RunInProcess({"--steps"}, "2x^3\n").out, kStepsOf2x3);
}

TEST(CliSteps, NoticesAndTraceStayOnStandardError) {
  // The run without --steps is the baseline: steps repeat a notice on standard output but must
  // neither add to standard error nor change the result that precedes them.
  const Outcome plain = RunInProcess({"abs(x)"});
  const Outcome stepped = RunInProcess({"--steps", "abs(x)"});
  EXPECT_EQ(stepped.err, plain.err);
  EXPECT_TRUE(stepped.out.starts_with(plain.out));
  EXPECT_NE(stepped.out.find("\n  提示：未知函数:abs\n"), std::string::npos) << stepped.out;
  const Outcome traced = RunInProcess({"--trace", "x^2"});
  EXPECT_EQ(RunInProcess({"--trace", "--steps", "x^2"}).err, traced.err);
}

TEST(CliSteps, JsonCarriesThemAsObjects) {
  // Two notices arise here, and each belongs to the step that caused it: the division by zero to
  // the quotient, the unknown function to the step below it.
  const Outcome outcome = RunInProcess({"--json", "--steps", "abs(x)/0"});
  ASSERT_EQ(outcome.status, 0);
  const nlohmann::json object = nlohmann::json::parse(outcome.out);
  EXPECT_EQ(object["result"], "0/0");
  EXPECT_EQ(object["stepsLeftOut"], 0);
  // Both sides are parsed, so spacing and key order do not count, but a surplus key does: the step
  // for abs must have no "functionFormula", unlike the one for sin below. The raw string needs its
  // json delimiter because the text itself contains )".
  const nlohmann::json expected = nlohmann::json::parse(R"json([
    {"depth":1,"number":"1","rule":"商的求导法则","formula":"(u/v)′ = (u′v − v′u)/v²",
     "text":"abs(x)/0","parts":{"u":"abs(x)","v":"0"
}
, "derivatives" : {"u′" : "?", "v′" : "0"}, "result" : "0/0", "notices" : ["不能被零除"]
},
    {"depth":2,"number":"1.1","rule":"复合函数的求导法则","formula":"f(u)′ = f′(u)·u′",
     "text":"abs(x)","parts":{"f":"abs","u":"x"},"derivatives":{"f′(u)":"?","u′":"1"},
     "result":"?","notices":["未知函数:abs"]}
  ])json");
  EXPECT_EQ(object["steps"], expected);
  const nlohmann::json chain =
      nlohmann::json::parse(RunInProcess({"--json", "--steps", "sin(x)"}).out);
  EXPECT_EQ(chain["steps"][0]["functionFormula"], "(sin u)′ = cos u");
}

// Where the result simplifies, the steps end as a textbook does; the steps
// are of the first derivative, and so is the form they end with.
TEST(CliSteps, EndWithTheSimplifiedFormWhereItDiffers) {
  // The third case tells the derivatives apart: the second derivative of x^3/3 simplifies to 2*x,
  // yet the steps must end with x^2. In the last case 6*x^2 is already simple, so the output ends
  // with the result of step 1.1.
  const struct {
    std::vector<std::string> args;
    const char* last;  // the last line of the output; the steps' own where there is none
  } cases[] = {
      {{"--steps", "x^3/3"}, "化简得 x^2"},
      {{"--steps", "--simplify", "(x+1)/(x-1)"}, "化简得 -2/(x-1)^2"},
      {{"--steps", "--order", "2", "x^3/3"}, "化简得 x^2"},
      {{"--steps", "--latex", "--simplify", "x^3/3"}, "化简得 x^2"},
      {{"--steps", "2x^3"}, "    结果：(x^3)′ = 3*x^2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome outcome = RunInProcess(c.args);
    // The "\n" in front makes the match cover the whole last line and not just its tail.
    EXPECT_TRUE(outcome.out.ends_with("\n" + std::string(c.last) + "\n")) << outcome.out;
    // Equal first and last positions mean that the phrase occurs at most once; where it is absent,
    // both are npos.
    EXPECT_EQ(outcome.out.find("化简得"), outcome.out.rfind("化简得"));
  }
  const nlohmann::json simplified =
      nlohmann::json::parse(RunInProcess({"--json", "--steps", "x^3/3"}).out);
  EXPECT_EQ(simplified["stepsSimplified"], "化简得 x^2");
  // The key is left out, not null, both where nothing simplifies and where --steps is not given.
  EXPECT_FALSE(nlohmann::json::parse(RunInProcess({"--json", "--steps", "2x^3"}).out)
                   .contains("stepsSimplified"));
  EXPECT_FALSE(
      nlohmann::json::parse(RunInProcess({"--json", "x^3/3"}).out).contains("stepsSimplified"));
}

TEST(CliSteps, OnlyWithTheFlag) {
  const Outcome outcome = RunInProcess({"--json", "2x^3"});
  // Comparing the raw text fixes the key order as well as the absence of any step keys.
  EXPECT_EQ(outcome.out, "{\"input\":\"2x^3\",\"result\":\"6*x^2\",\"notices\":[]}\n");
  EXPECT_EQ(RunInProcess({"2x^3"}).out, "6*x^2\n");
}

TEST(CliSteps, LongInputsEndWithHowManyWereLeftOut) {
  // The sum has 2501 terms and so 2500 plus signs, each one a step: 2000 are listed and 500 are
  // only counted.
  std::string sum = "x";
  for (int i = 0; i < 2500; ++i) sum += "+x";
  const Outcome outcome = RunInProcess({"--steps", sum});
  EXPECT_TRUE(outcome.out.ends_with("\n（另有 500 步未列出）\n"));
  const nlohmann::json object = nlohmann::json::parse(RunInProcess({"--json", "--steps", sum}).out);
  EXPECT_EQ(object["steps"].size(), 2000u);
  EXPECT_EQ(object["stepsLeftOut"], 500);
}

}  // namespace
