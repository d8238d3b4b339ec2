// quorvel-cli --exercises through RunCli: the PROBLEM<TAB>ANSWER lines grade
// as correct through --check-file, --json's "exercises", the worksheet of
// --latex, and the errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

// getline drops the line ends, and a newline at the very end of the text adds no empty line, so
// the size is the number of lines written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliExercises, TheLinesAreProblemsWithAnswersThatCheckFileGradesCorrect) {
  const CliRun run =
      Cli({"--exercises", "4", "--topic", "积的求导", "--level", "2", "--seed", "8"});
  // The later checks all read this output, so the test stops here on failure and shows the error
  // text.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4U);
  for (const std::string& line : lines) EXPECT_NE(line.find('\t'), std::string::npos) << line;
  // The output is handed on unchanged, tabs included, so the format that --exercises writes has to
  // be the one that --check-file reads.
  const CliRun graded = Cli({"--check-file", "-"}, run.out);
  EXPECT_EQ(graded.status, 0) << graded.out;
  // rfind with position 0 can match only at the start, so each line must begin with the verdict.
  for (const std::string& verdict : Lines(graded.out))
    EXPECT_EQ(verdict.rfind("正确", 0), 0U) << verdict;
}

TEST(CliExercises, JsonHoldsTheSetAndTheSameProblems) {
  // Neither run names a topic, so the "综合" expected below is the default. Both use the same seed
  // and level, which makes their problems comparable one by one.
  const CliRun plain = Cli({"--exercises", "3", "--seed", "5", "--level", "3"});
  const CliRun run = Cli({"--json", "--exercises", "3", "--seed", "5", "--level", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object["topic"], "综合");
  EXPECT_EQ(object["level"], 3);
  EXPECT_EQ(object["seed"], 5);
  // The size is settled before the loop indexes the array.
  ASSERT_EQ(object["exercises"].size(), 3U);
  const std::vector<std::string> lines = Lines(plain.out);
  ASSERT_EQ(lines.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(object["exercises"][i]["problem"].get<std::string>(),
              lines[i].substr(0, lines[i].find('\t')));
  // Without --exercises there is no such key.
  EXPECT_FALSE(nlohmann::json::parse(Cli({"--json", "x^2"}).out).contains("exercises"));
}

TEST(CliExercises, LatexWritesTheWorksheetAndJsonHoldsItWhenAsked) {
  // No seed is given here or in the JSON run below, yet the two worksheets must be equal, so the
  // default seed has to be the same from run to run.
  const CliRun run = Cli({"--exercises", "3", "--topic", "商的求导", "--latex"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("\\documentclass", 0), 0U) << run.out;
  EXPECT_NE(run.out.find("\\newpage"), std::string::npos);
  EXPECT_NE(run.out.find("商的求导"), std::string::npos);
  const nlohmann::json object = nlohmann::json::parse(
      Cli({"--json", "--exercises", "3", "--topic", "商的求导", "--latex"}).out);
  EXPECT_EQ(object["latex"], run.out);
  EXPECT_EQ(object["exercises"].size(), 3U);
  // The worksheet is in the JSON only if --latex is given as well.
  EXPECT_FALSE(nlohmann::json::parse(Cli({"--json", "--exercises", "3"}).out).contains("latex"));
}

TEST(CliExercises, UsageErrors) {
  // Besides bad values there are bad combinations: --topic without --exercises, and --exercises
  // together with an expression or with --check. Level 4 is an error here, although Exercises
  // itself would take it as level 3.
  const std::vector<std::vector<std::string>> cases = {
      {"--exercises", "3", "--topic", "代数"},
      {"--exercises", "3", "--level", "4"},
      {"--exercises", "0"},
      {"--topic", "综合"},
      {"--exercises", "3", "x^2"},
      {"--exercises", "3", "--check", "2*x"},
  };
  for (const std::vector<std::string>& args : cases) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 2) << args[args.size() - 1];
    // Nothing may reach the standard output on a usage error, so a program reading it gets no half
    // result.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
