// Times of a practice set of 20 problems for every topic and level, printed
// as the markdown table of the README's Performance section: the problems
// alone (what 下一题 and a new set wait for) and the worksheet with its
// answers, each simplified with the window's budget (what 导出练习卷… and
// quorvel-cli --exercises wait for). Each is timed over kSeeds sets after a
// warm-up; the table shows the median and the slowest set.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "practice.h"
#include "window_budget.h"
#include "worksheet.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quorvel::practice;

constexpr std::size_t kProblems = 20;
constexpr std::uint64_t kSeeds = 15;

struct Times {
  double median = 0;  // ms
  double worst = 0;   // ms
};

// Problems handed out, read after the runs so that no run can be left out.
std::size_t handedOut = 0;

template <typename Work>
Times Measure(Work work) {
  work(kSeeds + 1);
  std::vector<double> millis;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const auto start = Clock::now();
    handedOut += work(seed);
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(millis.begin(), millis.end());
  return {millis[millis.size() / 2], millis.back()};
}

}  // namespace

int main() {
  std::puts(
      "| topic | level | problems: median (ms) | slowest (ms) | with answers: median (ms) | "
      "slowest (ms) |");
  std::puts("|---|--:|--:|--:|--:|--:|");
  std::vector<double> medians;
  double worst = 0;
  for (const Topic topic : kTopics) {
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
      const Times problems = Measure(
          [&](std::uint64_t seed) { return Exercises(topic, level, seed, kProblems).size(); });
      const Times answered = Measure([&](std::uint64_t seed) {
        return WorksheetOf(topic, level, seed, kProblems, quorvel::kWindowBudget).answers.size();
      });
      medians.push_back(problems.median);
      worst = std::max(worst, problems.worst);
      std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f |\n",
                  std::string(TopicName(topic)).c_str(), level, problems.median, problems.worst,
                  answered.median, answered.worst);
    }
  }
  std::sort(medians.begin(), medians.end());
  std::printf(
      "\nA set of %zu problems, over the %zu topics and levels: median %.2f ms, slowest set "
      "%.2f ms (%zu problems handed out in all).\n",
      kProblems, medians.size(), medians[medians.size() / 2], worst, handedOut);
  return 0;
}
