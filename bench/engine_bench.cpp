// Benchmarks of DaoEngine::Differentiate: the expression table with and
// without a trace sink and with its steps collected, and families of long expressions at growing
// lengths. Every time is wall-clock time, since long inputs are differentiated on the engine's own
// thread. With --markdown the results are printed as markdown tables; every other flag is Google
// Benchmark's.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "dao_engine.h"
#include "inputs.h"
#include "markdown_reporter.h"
#include "utf8.h"

namespace quorvel::bench {
namespace {

using benchmark::Counter;

// Seconds per item: per-iteration time divided by the counter's value.
const Counter::Flags kPerItem = Counter::kIsIterationInvariantRate | Counter::kInvert;

// One pass over the whole table per iteration.
void TableBench(benchmark::State& state, const std::vector<std::string>& table, bool traced) {
  DaoEngine engine;
  double notices = 0;
  double traceBytes = 0;
  engine.SetNoticeHandler([&](const std::string&) { ++notices; });
  if (traced) engine.SetTraceSink([&](std::string_view line) { traceBytes += line.size(); });
  for (auto _ : state) {
    for (const std::string& input : table) {
      std::string result = engine.Differentiate(input);
      benchmark::DoNotOptimize(result);
    }
  }
  const double passes = static_cast<double>(state.iterations());
  const double expressions = static_cast<double>(table.size());
  state.SetLabel(traced ? "trace on (a sink that counts bytes)" : "trace off");
  state.counters["expressions"] = expressions;
  state.counters["per_expression"] = Counter(expressions, kPerItem);
  state.counters["trace_bytes_per_expression"] = traceBytes / (passes * expressions);
  state.counters["notices"] = notices / passes;
}

// One pass over the table per iteration, collecting the steps as the 过程 tab does.
void TableStepsBench(benchmark::State& state, const std::vector<std::string>& table) {
  DaoEngine engine;
  double steps = 0;
  for (auto _ : state) {
    for (const std::string& input : table) {
      Collected collected = engine.Collect(input, {.steps = true});
      steps += static_cast<double>(collected.steps.size());
      benchmark::DoNotOptimize(collected);
    }
  }
  const double expressions = static_cast<double>(table.size());
  state.SetLabel("steps on (Collect)");
  state.counters["expressions"] = expressions;
  state.counters["per_expression"] = Counter(expressions, kPerItem);
  state.counters["steps_per_expression"] =
      steps / (static_cast<double>(state.iterations()) * expressions);
}

struct Family {
  const char* name;
  const char* label;
  std::string (*make)(std::size_t length);
};

const Family kFamilies[] = {
    {"polynomial", "`3*x^2+2*x+1+5*x^3…`", Polynomial},
    {"sum", "`x+x+…+x`", [](std::size_t n) { return Chain('+', n); }},
    {"product", "`x*x*…*x`", [](std::size_t n) { return Chain('*', n); }},
    {"sin_cos", "`sin(cos(sin(…(x)…)))`",
     [](std::size_t n) {
       return Nested({"sin", "cos"}, true, n);
     }},
    {"brackets", "`((((x))))`", [](std::size_t n) { return Nested({""}, true, n); }},
};

// One differentiation of the family's input of state.range(0) characters per iteration.
void ScalingBench(benchmark::State& state, const Family& family) {
  const std::string input = family.make(static_cast<std::size_t>(state.range(0)));
  DaoEngine engine;
  double notices = 0;
  engine.SetNoticeHandler([&](const std::string&) { ++notices; });
  std::string result;
  for (auto _ : state) {
    result = engine.Differentiate(input);
    benchmark::DoNotOptimize(result);
  }
  const double resultChars = static_cast<double>(CharCount(result));
  state.SetLabel(family.label);
  state.counters["input_chars"] = static_cast<double>(CharCount(input));
  state.counters["result_chars"] = resultChars;
  if (resultChars > 0) state.counters["per_result_char"] = Counter(resultChars, kPerItem);
  state.counters["notices"] = notices / static_cast<double>(state.iterations());
}

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  using namespace quorvel::bench;
  const std::optional<bool> markdown = InitializeBenchmarks(argc, argv);
  if (!markdown) return 2;

  static const std::vector<std::string> table = TableLines(QUORVEL_BENCH_TABLE);
  if (table.empty()) {
    std::fprintf(stderr, "engine_bench: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }
  for (const bool traced : {false, true}) {
    benchmark::RegisterBenchmark(traced ? "table/trace_on" : "table/trace_off", TableBench, table,
                                 traced)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("table/steps_on", TableStepsBench, table)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  for (const Family& family : kFamilies) {
    benchmark::RegisterBenchmark((std::string("scaling/") + family.name).c_str(), ScalingBench,
                                 family)
        ->Arg(1000)
        ->Arg(4000)
        ->Arg(16000)
        ->Arg(32000)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }

  MarkdownReporter reporter;
  RunBenchmarks(*markdown ? &reporter : nullptr);
  return 0;
}
