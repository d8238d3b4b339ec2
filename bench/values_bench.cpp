// Benchmarks of the reader and the evaluator over the expression table: the
// reading and its warnings against the differentiation itself, the value of
// each expression at one point, and the 2,000 points of f and f′ that a plot
// reads. With --markdown the results are printed as markdown tables; every
// other flag is Google Benchmark's.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "dao_engine.h"
#include "evaluator.h"
#include "inputs.h"
#include "markdown_reporter.h"
#include "numeric_check.h"
#include "reader.h"

namespace quorvel::bench {
namespace {

using benchmark::Counter;

const Counter::Flags kPerItem = Counter::kIsIterationInvariantRate | Counter::kInvert;
constexpr int kPlotPoints = 2000;

// One pass over the whole table per iteration, doing `work` on each row.
template <typename Work>
void TableBench(benchmark::State& state, const std::vector<std::string>& table, Work work) {
  for (auto _ : state) {
    for (const std::string& input : table) work(input);
  }
  const double expressions = static_cast<double>(table.size());
  state.counters["expressions"] = expressions;
  state.counters["per_expression"] = Counter(expressions, kPerItem);
}

// The value of one row at one point, compiled once.
void PointBench(benchmark::State& state, const std::string& input) {
  const CompiledExpression f(*Read(input).tree);
  double x = 0.7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    double v = f(x);
    benchmark::DoNotOptimize(v);
  }
  state.SetLabel(input);
}

// What a plot of one row does: read f and the engine's f′, compile both, and
// take 2,000 points of each over [-5, 5].
void PlotBench(benchmark::State& state, const std::string& input) {
  DaoEngine engine;
  const std::string derivative = engine.Differentiate(input);
  for (auto _ : state) {
    const CompiledExpression f(*Read(input).tree);
    const CompiledExpression d(*ReadResult(derivative).tree);
    double sum = 0;
    for (int i = 0; i < kPlotPoints; ++i) {
      const double x = -5 + 10.0 * i / (kPlotPoints - 1);
      sum += f(x) + d(x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(input);
}

// The markdown tables of the table runs, then one table of the point and
// plot runs by expression, with the slowest of each at the end.
class ValuesReporter : public MarkdownReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool shown = run.repetitions > 1
                             ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                             : run.run_type == Run::RT_Iteration;
      if (!shown) continue;
      const std::string name = run.run_name.function_name;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (name.starts_with("point")) point_.push_back({run.report_label, seconds});
      if (name.starts_with("plot")) plot_.push_back(seconds);
    }
    MarkdownReporter::ReportRuns(runs);
  }

  void Finalize() override {
    MarkdownReporter::Finalize();
    std::printf("\n| expression | one point | 2,000 points of f and f′ |\n|---|--:|--:|\n");
    double slowestPoint = 0, slowestPlot = 0;
    for (std::size_t i = 0; i < point_.size() && i < plot_.size(); ++i) {
      std::printf("| `%s` | %.0f ns | %.0f µs |\n", point_[i].label.c_str(),
                  point_[i].seconds * 1e9, plot_[i] * 1e6);
      slowestPoint = std::max(slowestPoint, point_[i].seconds);
      slowestPlot = std::max(slowestPlot, plot_[i]);
    }
    std::printf("| slowest | %.0f ns | %.0f µs |\n", slowestPoint * 1e9, slowestPlot * 1e6);
  }

 private:
  struct Timed {
    std::string label;
    double seconds;
  };
  std::vector<Timed> point_;
  std::vector<double> plot_;
};

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  using namespace quorvel;
  using namespace quorvel::bench;
  const std::optional<bool> markdown = InitializeBenchmarks(argc, argv);
  if (!markdown) return 2;

  static const std::vector<std::string> table = TableLines(QUORVEL_BENCH_TABLE);
  if (table.empty()) {
    std::fprintf(stderr, "values_bench: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }
  static DaoEngine engine;
  static std::vector<std::string> results;
  for (const std::string& input : table) results.push_back(engine.Differentiate(input));

  const auto tableRun = [](const char* name, const char* label, auto work) {
    benchmark::RegisterBenchmark(name, [label, work](benchmark::State& state) {
      state.SetLabel(label);
      TableBench(state, table, work);
    })->Unit(benchmark::kMicrosecond);
  };
  tableRun("table/differentiate", "Differentiate (for comparison)",
           [](const std::string& input) { benchmark::DoNotOptimize(engine.Differentiate(input)); });
  tableRun("table/read", "Read: tree and warnings of the input",
           [](const std::string& input) { benchmark::DoNotOptimize(Read(input)); });
  tableRun("table/warnings", "DifferentiationWarnings: input, result and numeric check",
           [](const std::string& input) {
             const std::size_t row = static_cast<std::size_t>(&input - table.data());
             benchmark::DoNotOptimize(DifferentiationWarnings(input, results[row]));
           });
  for (const std::string& input : table) {
    if (!Read(input).tree) continue;
    benchmark::RegisterBenchmark("point", PointBench, input)->Unit(benchmark::kNanosecond);
  }
  for (const std::string& input : table) {
    if (!Read(input).tree) continue;
    benchmark::RegisterBenchmark("plot", PlotBench, input)->Unit(benchmark::kMicrosecond);
  }

  ValuesReporter reporter;
  RunBenchmarks(*markdown ? &reporter : nullptr);
  return 0;
}
