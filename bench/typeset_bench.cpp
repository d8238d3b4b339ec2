// Benchmarks of typesetting: each result of the expression table read, laid
// out in boxes and drawn (what the window does before it paints), with
// MathML for comparison, and polynomials' results up to the length bound,
// whose growth shows the layout linear in the text. Font metrics are fixed
// numbers, as cheap as a painter's cached ones. With --markdown the results
// are printed as markdown tables; every other flag is Google Benchmark's.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "dao_engine.h"
#include "inputs.h"
#include "markdown_reporter.h"
#include "mathml.h"
#include "typeset.h"

namespace quorvel::bench {
namespace {

using benchmark::Counter;

const Counter::Flags kPerItem = Counter::kIsIterationInvariantRate | Counter::kInvert;

class FixedMetrics : public typeset::FontMetrics {
 public:
  static double Size(int level) { return level == 0 ? 16 : level == 1 ? 11.2 : 8; }
  double Advance(std::string_view text, typeset::Style style) const override {
    return static_cast<double>(text.size()) * Size(style.level) * 0.55;
  }
  double Ascent(int level) const override { return 0.8 * Size(level); }
  double Descent(int level) const override { return 0.2 * Size(level); }
  double AxisHeight(int level) const override { return 0.25 * Size(level); }
  double RuleThickness(int level) const override { return 0.06 * Size(level); }
};

const FixedMetrics kMetrics;

// What a painter needs of a text: its boxes and the drawing of them.
std::size_t Typeset(const std::string& text) {
  const std::optional<notation::Layout> layout = typeset::LayoutOfText(text);
  if (!layout) return 0;
  const typeset::Drawing drawing = typeset::Draw(typeset::Typeset(*layout, kMetrics));
  return drawing.glyphs.size();
}

void TableBench(benchmark::State& state, const std::vector<std::string>& texts,
                std::size_t (*work)(const std::string&)) {
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(work(text));
  const double expressions = static_cast<double>(texts.size());
  state.counters["expressions"] = expressions;
  state.counters["per_expression"] = Counter(expressions, kPerItem);
}

void RowBench(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(Typeset(text));
  state.SetLabel(text.size() > 40 ? text.substr(0, 40) + "…" : text);
}

void ScalingBench(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(Typeset(text));
  state.counters["input_chars"] = static_cast<double>(text.size());
  state.SetLabel("derivative of a polynomial");
}

// The engine's result of each row of the expression table; none when the
// table cannot be read.
std::vector<std::string> TableResults() {
  DaoEngine engine;
  std::vector<std::string> results;
  for (const std::string& input : TableLines(QUORVEL_BENCH_TABLE))
    results.push_back(engine.Differentiate(input));
  return results;
}

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  using namespace quorvel;
  using namespace quorvel::bench;
  const std::optional<bool> markdown = InitializeBenchmarks(argc, argv);
  if (!markdown) return 2;
  static const std::vector<std::string> results = TableResults();
  if (results.empty()) {
    std::fprintf(stderr, "typeset_bench: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }

  benchmark::RegisterBenchmark("table/typeset", [](benchmark::State& state) {
    state.SetLabel("Typeset and Draw of each result");
    TableBench(state, results, Typeset);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("table/mathml", [](benchmark::State& state) {
    state.SetLabel("MathMlOfText of each result (for comparison)");
    TableBench(state, results, [](const std::string& text) {
      return typeset::MathMlOfText(text).value_or("").size();
    });
  })->Unit(benchmark::kMicrosecond);
  for (const std::string& result : results)
    benchmark::RegisterBenchmark("row/typeset", RowBench, result)->Unit(benchmark::kMicrosecond);
  DaoEngine engine;
  // Derivatives of polynomials, cut to the longest whole result within each length.
  for (const std::size_t length : {512, 1024, 2048, 4096}) {
    std::string result = engine.Differentiate(Polynomial(length));
    for (std::size_t input = length; result.size() > length && input > 19; input -= 16)
      result = engine.Differentiate(Polynomial(input));
    benchmark::RegisterBenchmark("scaling/typeset", ScalingBench, result)
        ->Unit(benchmark::kMicrosecond);
  }

  MarkdownReporter reporter;
  RunBenchmarks(*markdown ? &reporter : nullptr);
  return 0;
}
