// quorvel-cli --jobs: the answers of several threads come out in input order
// with the bytes of one thread, standard error in front of its line's result.
#include <sched.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "in_process.h"
#include "jobs.h"

namespace {

using Outcome = quorvel::testing::CliOutcome;
using quorvel::testing::RunInProcess;
using quorvel::testing::RunMergedInProcess;

std::vector<std::string> With(std::vector<std::string> args, const std::string& jobs) {
  args.insert(args.begin(), {"--jobs", jobs});
  return args;
}

// x inside n nested calls of sin.
std::string NestedSines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "sin(";
  return text + "x" + std::string(static_cast<std::size_t>(n), ')');
}

// Lines of every kind, with and without notices and warnings, `rounds` times.
std::string MixedLines(int rounds) {
  const std::vector<std::string> lines = {
      "sin(x)*x^2", "2x^3\r",      "",        "x*",      "-x",      "foo(bar(x))",
      "abs(x)/0",   "x/0",         "ln(x)^x", "e^(2*x)", "sqrt(x)", "1/x",
      "x^x^x",      "tan(cos(x))", "((x))",   "\xff(x)", "x/(x-x)",
  };
  std::string input;
  for (int round = 0; round < rounds; ++round)
    for (const std::string& line : lines) input += line + "\n";
  return input;
}

// Mixed lines, each round followed by one padded with spaces to a kilobyte:
// `rounds` rounds fill about as many kilobytes of batches (16 KiB each).
std::string PaddedLines(int rounds) {
  std::string input;
  for (int round = 0; round < rounds; ++round)
    input += MixedLines(1) + std::string(1000, ' ') + "x^2\n";
  return input;
}

// Mixed lines repeated past the size of one batch, and a few slow ones: one
// deep enough for the engine's own stack, one long sum.
std::string VariedInput() {
  std::string sum;
  for (int i = 0; i < 300; ++i) sum += "x^2+";
  sum += "x";
  std::string input = MixedLines(160);
  input += std::string(32768, 'x') + "\n" + NestedSines(100) + "\n" + sum + "\n";
  input += "x^2";  // the last line without its "\n"
  return input;
}

TEST(CliJobs, WriteTheBytesOfOneThreadInInputOrder) {
  const std::string input = VariedInput();
  const std::vector<std::vector<std::string>> optionSets = {
      {},
      {"--json"},
      {"--trace"},
      {"--json", "--trace"},
      {"--warnings", "--order", "2", "--at", "1"},
      {"--simplify", "--latex"},
      {"--json", "--simplify"},
      {"--check", "2*x"},
      {"--check-file", "-", "--json"},
  };
  for (const std::vector<std::string>& options : optionSets) {
    SCOPED_TRACE(testing::PrintToString(options));
    const Outcome one = RunInProcess(options, input);
    for (const std::string jobs : {"4", "0"}) {
      SCOPED_TRACE(jobs);
      const Outcome many = RunInProcess(With(options, jobs), input);
      EXPECT_EQ(many.status, one.status);
      EXPECT_TRUE(many.out == one.out);
      EXPECT_TRUE(many.err == one.err);
    }
    EXPECT_TRUE(RunMergedInProcess(With(options, "3"), input) ==
                RunMergedInProcess(options, input));
  }
}

// Written batches come back to be read into again: many more batches than
// the window holds, with lines whose results are so long that their batch is
// not kept, must leave nothing of one batch's lines or answers in the next.
TEST(CliJobs, ReusedBatchesCarryNothingOver) {
  std::string input = PaddedLines(300);
  for (int i = 0; i < 16; ++i) input += NestedSines(250) + "\n";
  input += PaddedLines(300);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--json"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    const Outcome one = RunInProcess(options, input);
    const Outcome many = RunInProcess(With(options, "2"), input);
    EXPECT_EQ(many.status, one.status);
    EXPECT_TRUE(many.out == one.out);
    EXPECT_TRUE(many.err == one.err);
    EXPECT_TRUE(RunMergedInProcess(With(options, "2"), input) ==
                RunMergedInProcess(options, input));
  }
}

// Answers of more bytes than the window holds (64 MiB) wait for the writer
// without holding up the run: four lines traced in over 25 MB each, and
// then more batches than the window holds.
TEST(CliJobs, AnswersOfMoreBytesThanTheWindowHoldsAllComeOut) {
  std::string input;
  for (int i = 0; i < 4; ++i) input += NestedSines(250) + "\n" + MixedLines(40);
  input += PaddedLines(600);
  const Outcome one = RunInProcess({"--trace"}, input);
  const Outcome many = RunInProcess({"--jobs", "2", "--trace"}, input);
  EXPECT_EQ(many.status, one.status);
  EXPECT_TRUE(many.out == one.out);
  EXPECT_TRUE(many.err == one.err);
  EXPECT_GT(one.err.size(), std::size_t{100} << 20);
}

// The workers split the input into lines themselves: line ends, carriage
// returns and NUL bytes fall as they do for one thread.
TEST(CliJobs, LinesAreCutAsOneThreadCutsThem) {
  using namespace std::string_literals;
  const std::vector<std::string> inputs = {
      "x\r\n\r\n\r\r\nx",
      "\n\n\n",
      "x\r",
      "\r",
      "\r\n",
      "x",
      "x\n",
      "sin(x\0x)\nx\0\n"s,
      "\n" + std::string(40000, 'x') + "\r\n" + std::string(20000, 'y'),
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input.substr(0, 20)));
    const Outcome one = RunInProcess({"--json"}, input);
    const Outcome many = RunInProcess({"--jobs", "2", "--json"}, input);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
}

TEST(CliJobs, PutNoticesAndTraceBeforeTheResultOfTheirLine) {
  EXPECT_EQ(RunMergedInProcess({"--jobs", "2"}, "abs(x)/0\nx\nfoo(bar(x))\n"),
            "未知函数:abs\n不能被零除\n0/0\n1\n未知函数:foo\n未知函数:bar\n?^2\n");
  const std::string merged = RunMergedInProcess({"--jobs", "2", "--trace"}, "x\nx/0\n");
  EXPECT_EQ(merged.find("----------start----------"), 0u);
  const std::size_t firstResult = merged.find("\n1\n");
  const std::size_t secondStart = merged.find("----------start----------", 1);
  EXPECT_LT(firstResult, secondStart);
  EXPECT_LT(merged.find("不能被零除"), merged.rfind("0/0\n"));
  EXPECT_EQ(merged.substr(merged.size() - 4), "0/0\n");
}

TEST(CliJobs, AnEmptyInputGivesNothing) {
  const Outcome s = RunInProcess({"--jobs", "4"}, "");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err, "");
}

TEST(CliJobs, ANumberOfJobsThatIsNoCountIsAUsageError) {
  for (const std::string jobs : {"-1", "many", "1.5", "100000"}) {
    SCOPED_TRACE(jobs);
    const Outcome s = RunInProcess({"--jobs", jobs}, "x\n");
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_NE(s.err.find("--jobs"), std::string::npos) << s.err;
  }
}

// A standard output whose every write fails, as on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CliJobs, AFailedWriteEndsTheRunWithStatus1) {
  FullBuffer full;
  std::ostream out(&full);
  std::string input;
  for (int i = 0; i < 10000; ++i) input += "sin(x)*x^2\n";
  std::istringstream in(input);
  std::ostringstream err;
  EXPECT_EQ(quorvel::RunCli({{"--jobs", "4"}}, in, out, err), 1);
  EXPECT_EQ(err.str(), "quorvel-cli: cannot write to standard output\n");
}

// The reading and writing threads are busy all along, so on more than two cores
// they keep one core to themselves; a count of 0 is an unknown one.
TEST(CliJobs, EveryCoreLeavesOneToReadingAndWriting) {
  const std::vector<std::pair<unsigned, unsigned>> cases = {{0, 1}, {1, 1}, {2, 2},
                                                            {3, 2}, {4, 3}, {15, 14}};
  for (const auto& [cores, threads] : cases)
    EXPECT_EQ(quorvel::AnsweringThreadsForCores(cores), threads) << cores << " cores";
}

// --jobs 0 under taskset or a container's CPU set counts the cores it may use.
TEST(CliJobs, TheUsableCoresAreThoseTheThreadMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(quorvel::UsableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
  std::thread([&all] {
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(quorvel::UsableCores(), 1u);
  }).join();
}

}  // namespace
