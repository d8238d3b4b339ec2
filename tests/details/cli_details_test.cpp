// quorvel-cli's --warnings, --order and --at, plain and in JSON, through
// RunCli.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../cli_run.h"

namespace {

using nlohmann::json;

// One run takes three expressions, so the exact error text also fixes the order between them:
// nothing appears for sin(x)*x^2, and the notice about the third comes before its warnings.
// Warnings and a "?" result still leave the status at 0.
TEST(CliWarnings, GoToStandardErrorBeforeTheResult) {
  const CliRun run = Cli({"--warnings", "e^-x", "sin(x)*x^2", "（x+1）^2"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "-1\ncos(x)*x^2+2*x*sin(x)\n?\n");
  // The engine's notice comes while it differentiates, the warnings after.
  EXPECT_EQ(run.err,
            "警告: 第3个字符: “^”后面紧跟着“-”：负数或负的式子请加括号，建议写成 e^(-x)\n"
            "未知函数:（x\n"
            "警告: 第1个字符: “（”在表达式中没有意义：请用“(”，建议写成 (x+1)^2\n"
            "警告: 第5个字符: “）”在表达式中没有意义：请用“)”，建议写成 (x+1)^2\n"
            "警告: 结果中含有“?”：式子里有引擎不认识的函数\n");
  // The same e^-x that is warned about above stays silent without the flag.
  EXPECT_EQ(Cli({"sin(x)*x^2", "e^-x"}).err, "");
}

// With the flag the key is present even when there is nothing to warn about, as an empty array;
// without it the key is absent even for x^. Positions count from 1, so the "^" of x^ is at 2.
TEST(CliWarnings, InJsonOnlyWithTheFlag) {
  const json object = json::parse(Cli({"--json", "--warnings", "x^"}).out);
  ASSERT_EQ(object["warnings"].size(), 1u);
  EXPECT_EQ(object["warnings"][0],
            json({{"at", 2}, {"message", "“^”的右边没有内容"}, {"suggestion", "x"}}));
  EXPECT_EQ(json::parse(Cli({"--json", "--warnings", "x"}).out)["warnings"], json::array());
  EXPECT_FALSE(json::parse(Cli({"--json", "x^"}).out).contains("warnings"));
}

// Three steps for x^4: 4*x^3, 12*x^2, 24*x. In JSON, orders holds each step from the first on, so
// its last entry equals result.
TEST(CliOrder, PrintsTheNthDerivative) {
  EXPECT_EQ(Cli({"--order", "3", "x^4", "sin(x)"}).out, "24*x\n-cos(x)\n");
  const json object = json::parse(Cli({"--json", "--order", "2", "x^3"}).out);
  EXPECT_EQ(object["result"], "6*x");
  EXPECT_EQ(object["orders"], json({"3*x^2", "6*x"}));
  EXPECT_FALSE(object.contains("values"));
  EXPECT_FALSE(json::parse(Cli({"--json", "x^3"}).out).contains("orders"));
  for (const char* bad : {"0", "11", "two"}) {
    SCOPED_TRACE(bad);
    const CliRun run = Cli({"--order", bad, "x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliAt, AddsTheValuesAfterTabs) {
  // The columns are the result, then f, f′ and f″ at 1.5: 1.5^3 = 3.375, 3*1.5^2 = 6.75 and 6*1.5
  // = 9.
  EXPECT_EQ(Cli({"--order", "2", "--at", "3/2", "x^3"}).out, "6*x\t3.375\t6.75\t9\n");
  EXPECT_EQ(Cli({"--at", "0", "ln(x)", "1/x"}).out,
            "1/x\t无定义\t无定义\n-1/x^2\t无定义\t无定义\n");
  const json object = json::parse(Cli({"--json", "--at", "pi/2", "--order", "2", "sin(x)"}).out);
  EXPECT_EQ(object["values"]["at"], "pi/2");
  EXPECT_DOUBLE_EQ(object["values"]["f"].get<double>(), 1);
  ASSERT_EQ(object["values"]["derivatives"].size(), 2u);
  // The double nearest pi/2 is not exactly pi/2, so its cosine is a tiny number near 6e-17 and
  // needs a tolerance.
  EXPECT_NEAR(object["values"]["derivatives"][0].get<double>(), 0, 1e-15);
  EXPECT_DOUBLE_EQ(object["values"]["derivatives"][1].get<double>(), -1);
  const json undefined = json::parse(Cli({"--json", "--at", "0", "ln(x)"}).out);
  // JSON has no NaN or infinity, so an undefined value is written as null.
  EXPECT_TRUE(undefined["values"]["f"].is_null());
  EXPECT_TRUE(undefined["values"]["derivatives"][0].is_null());
  for (const char* bad : {"x", "a", "1/0", "(("}) {
    SCOPED_TRACE(bad);
    const CliRun run = Cli({"--at", bad, "x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
