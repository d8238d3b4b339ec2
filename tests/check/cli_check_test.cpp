// quorvel-cli's --check and --check-file through RunCli: the verdict lines,
// the answer's warnings, the "check" key of --json and the exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../cli_run.h"

namespace {

using nlohmann::json;

// The answer comes first, as on the command line, where it follows --check and the expression
// comes after it. line is all of standard output except its final newline, with a tab between the
// verdict and its detail.
struct StatusCase {
  const char* answer;
  const char* expression;
  int status;
  const char* line;
};

TEST(CliCheck, ExitStatusAndVerdictLine) {
  // In the second case the derivative 2*x*cos(x^2) is 2*0.5403 = 1.0806 at x = 1 against 0.5403
  // for the answer, so the lost factor is the inner 2*x. In the last case -1-x^2 is negative for
  // every real x, so the answer has no value at any point.
  const StatusCase cases[] = {
      {"-2/(x-1)^2", "(x+1)/(x-1)", 0, "正确\t导数与答案之差化简为 0"},
      {"cos(x^2)", "sin(x^2)", 3,
       "错误\t在 x = 1 处，导数的值为 1.08060461173628，答案的值为 0.54030230586814。"
       "可能漏乘了内层函数的导数（内层函数 x^2 的导数为 2*x）"},
      {"sin(x)", "cos(x)", 3,
       "错误\t在 x = 1 处，导数的值为 -0.841470984807897，答案的值为 0.841470984807897。"
       "答案与导数只差一个正负号"},
      {"2x+", "x^2", 4, "无法判断\t答案无法读取"},
      {"1", "foo(x)", 4, "无法判断\t导数无法读取（结果为空或含有未知函数）"},
      {"sqrt(-1-x^2)", "x", 4, "无法判断\t在所取的点上，导数和答案没有同时有定义的点"},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.answer);
    const CliRun run = Cli({"--check", c.answer, c.expression});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, std::string(c.line) + "\n");
  }
}

TEST(CliCheck, TheWorstVerdictOfSeveralExpressions) {
  // x^2 and x^2+1 share the derivative 2*x, so one answer is right for both.
  EXPECT_EQ(Cli({"--check", "2x", "x^2", "x^2+1"}).status, 0);
  // The right verdict after the wrong one must not bring the status back to 0.
  EXPECT_EQ(Cli({"--check", "2x", "x^2", "x^3", "x^2+1"}).status, 3);
  // An undecided check outranks a wrong one, even when the wrong one comes later.
  EXPECT_EQ(Cli({"--check", "2x", "x^2", "foo(x)", "x^3"}).status, 4);
  // Lines of standard input are expressions, each checked against the answer.
  const CliRun lines = Cli({"--check", "cos(x)"}, "sin(x)\nsin(x)+5\nx\n");
  EXPECT_EQ(lines.status, 3);
  // The text before the first tab is the verdict of the first line alone; the status 3 comes from
  // the third line, where x has the derivative 1.
  EXPECT_EQ(lines.out.substr(0, lines.out.find('\t')), "正确");
}

TEST(CliCheck, AnswerWarningsGoToStandardError) {
  const CliRun run = Cli({"--check", "2x+", "x^2"});
  EXPECT_EQ(run.err, "警告: 答案第3个字符: “+”的右边没有内容，建议写成 2x\n");
  EXPECT_EQ(Cli({"--check", "2x", "x^2"}).err, "");
}

TEST(CliCheck, JsonOnlyWhenAsked) {
  const std::string out = Cli({"--json", "--check", "-cos(x)", "sin(x)"}).out;
  const json wrong = json::parse(out);
  EXPECT_EQ(wrong["result"], "cos(x)");
  // The whole object is compared, so an extra key fails too. The numbers must match to the last
  // bit, which means that the digits written have to read back as the same doubles.
  EXPECT_EQ(wrong["check"], json({{"verdict", "wrong"},
                                  {"at", 1.0},
                                  {"expected", std::cos(1.0)},
                                  {"got", -std::cos(1.0)},
                                  {"hint", "答案与导数只差一个正负号"},
                                  {"reason", nullptr},
                                  {"answer", "-cos(x)"},
                                  {"warnings", json::array()}}));
  const std::vector<std::string> keys = {"verdict", "at",     "expected", "got",
                                         "hint",    "reason", "answer",   "warnings"};
  std::vector<std::string> order;
  // nlohmann::json sorts its keys, so the order in which they were written shows only in an
  // ordered_json parsed from the same text.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(out);
  for (const auto& item : ordered["check"].items()) order.push_back(item.key());
  EXPECT_EQ(order, keys);

  const json right = json::parse(Cli({"--json", "--check", "ln(x)+1", "x*ln(x)"}).out)["check"];
  EXPECT_EQ(right["verdict"], "correct");
  EXPECT_TRUE(right["at"].is_null() && right["hint"].is_null() && right["reason"].is_null());
  const json unknown = json::parse(Cli({"--json", "--check", "cosx", "sin(x)"}).out)["check"];
  EXPECT_EQ(unknown["verdict"], "unknown");
  EXPECT_EQ(unknown["reason"], "答案无法读取");
  EXPECT_EQ(unknown["warnings"].size(), 1u);
  EXPECT_FALSE(json::parse(Cli({"--json", "x^2"}).out).contains("check"));
}

TEST(CliCheck, AgainstTheDerivativeThatIsPrinted) {
  // The first derivative cos(x) would make this answer wrong; it is right only against the second,
  // -sin(x).
  const CliRun second = Cli({"--order", "2", "--check", "-sin(x)", "sin(x)"});
  EXPECT_EQ(second.status, 0);
  // Of the second derivative no chain of the expression tells a missing factor.
  const CliRun missing = Cli({"--order", "2", "--check", "-sin(2x)", "sin(2x)"});
  // The second derivative is -4*sin(2x), so the answer is short by the factor 4, and the detail
  // names that multiple instead of an inner function.
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.out.find("内层函数"), std::string::npos);
  EXPECT_NE(missing.out.find("4 倍"), std::string::npos);
}

TEST(CliCheckFile, GradesEveryLine) {
  // Here the expression comes before the answer, the reverse of --check. The second line ends in
  // "\r\n", and its answer must be read without the "\r". The line without a tab and the empty
  // line still get a verdict each.
  const std::string file =
      "x^2\t2x\n"
      "sin(x)*cos(x)\tcos(2x)\r\n"
      "sin(x^2)\tcos(x^2)\n"
      "x^3\n"
      "\n";
  const CliRun run = Cli({"--check-file", "-"}, file);
  EXPECT_EQ(run.status, 4);
  std::istringstream lines(run.out);
  std::vector<std::string> verdicts;
  for (std::string line; std::getline(lines, line);)
    verdicts.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(verdicts, (std::vector<std::string>{"正确", "正确", "错误", "无法判断", "无法判断"}));
  EXPECT_EQ(Cli({"--check-file", "-"}, "x^2\t2x\nx^3\t3x^2\n").status, 0);
  // 3*x^2 and 3x are both 3 at x = 1, so only another point can show that this answer is wrong.
  EXPECT_EQ(Cli({"--check-file", "-"}, "x^2\t2x\nx^3\t3x\n").status, 3);

  // This variable hides the alias json, but a name before :: is looked up among types and
  // namespaces only, so json::parse below still means the type.
  const CliRun json = Cli({"--json", "--check-file", "-"}, "x^2\t2*x\nx^3\t3x\n");
  std::istringstream objects(json.out);
  std::string first, second;
  std::getline(objects, first);
  std::getline(objects, second);
  EXPECT_EQ(json::parse(first)["input"], "x^2");
  EXPECT_EQ(json::parse(first)["check"]["answer"], "2*x");
  EXPECT_EQ(json::parse(second)["check"]["verdict"], "wrong");
}

TEST(CliCheckFile, ReadsAFileAndRefusesWhatItCannot) {
  const std::string path = testing::TempDir() + "quorvel_check_file.tsv";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Cli opens it.
  std::ofstream(path) << "ln(x)\t1/x\nsqrt(1-x^2)\t-x/sqrt(1-x^2)\narcsin(x)\t1/sqrt(1-x^2)\n";
  const CliRun run = Cli({"--check-file", path});
  // Removed before the expectations, so that the same path serves below as a file that does not
  // exist.
  std::remove(path.c_str());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "正确\t导数与答案之差化简为 0\n正确\t导数与答案之差化简为 0\n"
            "正确\t导数与答案之差化简为 0\n");

  const CliRun missing = Cli({"--check-file", path});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find(path), std::string::npos);
  // --check-file takes neither expressions nor --check beside it, and --check needs its answer;
  // each of these is a usage error.
  EXPECT_EQ(Cli({"--check-file", "-", "x^2"}).status, 2);
  EXPECT_EQ(Cli({"--check-file", "-", "--check", "2x"}).status, 2);
  EXPECT_EQ(Cli({"--check"}).status, 2);
}

}  // namespace
