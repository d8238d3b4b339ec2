// Times of Simplify on the result of every line of the expression table and on
// three inputs made to be expensive, with the window's budget, printed as the
// markdown tables of the README's Performance section. Each result is
// simplified `kRuns` times after one warm-up call; the table shows the median
// and the slowest call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "inputs.h"
#include "simplify.h"
#include "window_budget.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 25;

// Timings in microseconds, with the form from the last run that gave one. If no run does, `form`
// stays default-constructed and Row still prints it.
struct Times {
  double median = 0;  // µs
  double worst = 0;   // µs
  quorvel::SimplifiedForm form;
};

// Times only Simplify, on a text that is already differentiated. The samples are sorted so that
// the median and the slowest call can be read off by position.
Times Measure(const std::string& result) {
  std::vector<double> micros;
  Times times;
  quorvel::Simplify(result, quorvel::kWindowBudget);
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    auto form = quorvel::Simplify(result, quorvel::kWindowBudget);
    // The clock is read before the sample is stored and before the form is moved out, so neither
    // counts towards the time.
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (form) times.form = std::move(*form);
  }
  std::sort(micros.begin(), micros.end());
  // With 25 samples this is index 12, the exact middle. `kRuns` must stay at least 1, or this line
  // and `back()` would read from an empty vector.
  times.median = micros[micros.size() / 2];
  times.worst = micros.back();
  return times;
}

// Makes an input fit for a table cell: a `|` would end the cell early, so it is shown as `/`.
std::string Shown(std::string text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) text = text.substr(0, kShown) + "…";
  for (char& c : text)
    if (c == '|') c = '/';
  return "`" + text + "`";
}

// Prints `name` as it is, so the caller must pass text that is already fit for a cell. "unchanged"
// appears only for a complete form; an incomplete one is "cut off" either way.
void Row(const std::string& name, const std::string& result, const Times& t) {
  std::printf("| %s | %zu | %zu | %.1f | %.1f | %s |\n", name.c_str(), result.size(),
              t.form.text.size(), t.median, t.worst,
              t.form.complete ? (t.form.unchanged ? "unchanged" : "yes") : "cut off");
}

// `n` counts `first` too: "x", "*x" and 3 give x*x*x. With `n` of 1 or less no joint is added.
std::string Repeat(const std::string& first, const std::string& joint, int n,
                   const std::string& last) {
  std::string text = first;
  for (int i = 1; i < n; ++i) text += joint;
  return text + last;
}

}  // namespace

int main() {
  const std::vector<std::string> table = quorvel::bench::TableLines(QUORVEL_BENCH_TABLE);
  // Stopping here also keeps the index into `medians` below valid.
  if (table.empty()) {
    std::fprintf(stderr, "simplify_times: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }
  quorvel::DaoEngine engine;
  std::puts("| input | result chars | simplified chars | median (µs) | slowest (µs) | complete |");
  std::puts("|---|--:|--:|--:|--:|---|");
  std::vector<double> medians;
  double worst = 0;
  for (const std::string& input : table) {
    const std::string result = engine.Differentiate(input);
    const Times t = Measure(result);
    medians.push_back(t.median);
    worst = std::max(worst, t.worst);
    Row(Shown(input), result, t);
  }
  // For an even count, the element taken is the upper of the two middle ones: index 2 of 4.
  std::sort(medians.begin(), medians.end());
  std::printf("\nMedian over the %zu results: %.1f µs; slowest call: %.1f µs.\n\n", table.size(),
              medians[medians.size() / 2], worst);

  const std::string heavy[][2] = {
      {"`x*x*…*x` (200 factors)", Repeat("x", "*x", 200, "")},
      {"30 nested `sin(cos(…))`", Repeat("", "", 1, "") +
                                      [] {
                                        std::string s;
                                        // Each turn opens two brackets, so 15 turns need the 30
                                        // closing ones below.
                                        for (int i = 0; i < 15; ++i) s += "sin(cos(";
                                        return s + "x" + std::string(30, ')');
                                      }()},
      {"`(x^2+1)^100/(x-1)^50`", "(x^2+1)^100/(x-1)^50"},
  };
  std::puts(
      "| expensive input | result chars | simplified chars | median (µs) | slowest (µs) | "
      "complete |");
  std::puts("|---|--:|--:|--:|--:|---|");
  for (const auto& [name, input] : heavy) {
    const std::string result = engine.Differentiate(input);
    // These rows stay out of the summary line, which covers the table alone.
    Row(name, result, Measure(result));
  }
  return 0;
}
