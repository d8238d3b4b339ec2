// worst_cases: differentiates one worst-case input once and prints one
// markdown row: time, result length, notices and the process's peak memory.
// Run every case in a fresh process, so that the peak is that case's own.
//
//   worst_cases --list                 the case names, one a line
//   worst_cases --header               the table's header rows
//   worst_cases CASE LENGTH [--small-stack]
//
// With --small-stack the call is made on a thread with a 512 KiB stack.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dao_engine.h"
#include "inputs.h"
#include "small_stack.h"
#include "utf8.h"

namespace quorvel::bench {
namespace {

constexpr std::size_t kSmallStack = 512 * 1024;
constexpr std::uint32_t kSeed = 20240611;
// Notice texts can be as long as the input; the table shows their start.
constexpr std::size_t kNoticeChars = 24;
constexpr std::size_t kShownNotices = 3;

struct Case {
  const char* name;
  const char* label;
  std::string (*make)(std::size_t length);
};

const Case kCases[] = {
    {"sum", "`x+x+…+x`", [](std::size_t n) { return Chain('+', n); }},
    {"difference", "`x-x-…-x`", [](std::size_t n) { return Chain('-', n); }},
    {"product", "`x*x*…*x`", [](std::size_t n) { return Chain('*', n); }},
    {"quotient", "`x/x/…/x`", [](std::size_t n) { return Chain('/', n); }},
    {"power", "`x^x^…^x`", [](std::size_t n) { return Chain('^', n); }},
    // Found by fuzzing: every exponent empty, the result quadratic in length.
    {"empty-powers", "`x^^^…^`", [](std::size_t n) { return "x" + Repeated('^', n - 1); }},
    {"empty-products", "`x***…*`", [](std::size_t n) { return "x" + Repeated('*', n - 1); }},
    {"sin-closed", "`sin(sin(…(x)…))`", [](std::size_t n) { return Nested({"sin"}, true, n); }},
    {"sin-open", "`sin(sin(…(x`", [](std::size_t n) { return Nested({"sin"}, false, n); }},
    {"brackets", "`((((…x…))))`", [](std::size_t n) { return Nested({""}, true, n); }},
    {"negations", "`-(-(-(…x…)))`", [](std::size_t n) { return Nested({"-"}, true, n); }},
    {"open-brackets", "`((((((…`", [](std::size_t n) { return Repeated('(', n); }},
    {"close-brackets", "`))))))…`", [](std::size_t n) { return Repeated(')', n); }},
    {"polynomial", "`3*x^2+2*x+1+5*x^3…`", Polynomial},
    {"random-ascii", "random printable ASCII", [](std::size_t n) { return RandomAscii(n, kSeed); }},
    {"random-utf8", "random UTF-8 (length in bytes)",
     [](std::size_t n) { return RandomUtf8(n, kSeed); }},
};

struct Outcome {
  double milliseconds = 0;
  std::string result;
  std::vector<std::string> notices;
};

Outcome Differentiate(const std::string& input) {
  Outcome outcome;
  DaoEngine engine;
  engine.SetNoticeHandler([&](const std::string& text) { outcome.notices.push_back(text); });
  const auto start = std::chrono::steady_clock::now();
  outcome.result = engine.Differentiate(input);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  outcome.milliseconds = elapsed.count();
  return outcome;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
}

std::string MainStackText() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "main";
  return "main (" + std::to_string(limit.rlim_cur / (1024 * 1024)) + " MiB)";
}

// The start of a notice as a code span, which a markdown table shows as it is.
std::string NoticeCell(std::string_view text) {
  std::string start;
  std::size_t chars = 0;
  std::size_t run = 0;
  std::size_t longestRun = 0;
  for (const char c : text) {
    const bool startsChar = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (startsChar && chars++ == kNoticeChars) {
      start += "…";
      break;
    }
    run = c == '`' ? run + 1 : 0;
    longestRun = std::max(longestRun, run);
    if (c == '|') start.push_back('\\');
    start.push_back(c);
  }
  // A span's fence is one backtick longer than any run of them inside it.
  const std::string fence(longestRun + 1, '`');
  const char* pad = longestRun > 0 ? " " : "";
  return fence + pad + start + pad + fence;
}

std::string NoticesCell(const std::vector<std::string>& notices) {
  std::map<std::string, int> distinct;
  std::vector<const std::string*> order;
  for (const std::string& text : notices) {
    if (distinct[text]++ == 0) order.push_back(&text);
  }
  std::string cell;
  for (std::size_t i = 0; i < order.size() && i < kShownNotices; ++i) {
    if (!cell.empty()) cell += "; ";
    cell += NoticeCell(*order[i]);
    if (distinct[*order[i]] > 1) cell += " ×" + std::to_string(distinct[*order[i]]);
  }
  if (order.size() > kShownNotices)
    cell += "; +" + std::to_string(order.size() - kShownNotices) + " more distinct";
  return cell.empty() ? "—" : cell;
}

int Run(const Case& c, std::size_t length, bool smallStack) {
  const std::string input = c.make(length);
  const double before = PeakRssMiB();
  Outcome outcome;
  if (!smallStack) {
    outcome = Differentiate(input);
  } else if (!RunOnSmallStack(kSmallStack, [&] { outcome = Differentiate(input); })) {
    std::fprintf(stderr, "worst_cases: cannot start a thread\n");
    return 1;
  }
  const double peak = PeakRssMiB();
  std::printf("| %s | %zu | %zu | %s | %.3f | %zu | %zu | %s | %.1f | %.1f |\n", c.label,
              CharCount(input), input.size(), smallStack ? "512 KiB" : MainStackText().c_str(),
              outcome.milliseconds, CharCount(outcome.result), outcome.notices.size(),
              NoticesCell(outcome.notices).c_str(), peak, peak - before);
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: worst_cases --list | --header | CASE LENGTH [--small-stack]\n");
  return 2;
}

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  using namespace quorvel::bench;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list") {
    for (const Case& c : kCases) std::printf("%s\n", c.name);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--header") {
    std::printf(
        "| case | chars | bytes | caller stack | time (ms) | result chars | notices "
        "| distinct notice texts | peak RSS (MiB) | growth during call (MiB) |\n"
        "|---|--:|--:|---|--:|--:|--:|---|--:|--:|\n");
    return 0;
  }
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "--small-stack"))
    return Usage();
  const std::size_t length = std::strtoul(std::string(args[1]).c_str(), nullptr, 10);
  for (const Case& c : kCases) {
    if (args[0] == c.name && length > 0) return Run(c, length, args.size() == 3);
  }
  return Usage();
}
