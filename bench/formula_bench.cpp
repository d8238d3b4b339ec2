// Benchmarks of the details window's formulas: each result of the expression
// table read, typeset with the window's own fonts (QFontMetricsF) and painted
// into an offscreen image, as FormulaView does on the event thread; then
// derivatives of polynomials up to the typesetting bound, laid out only and
// laid out and painted, whose times decide whether layout needs a worker;
// each row of the table on its own too, for the slowest.
// With --markdown the results are printed as markdown tables; every other
// flag is Google Benchmark's.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench_main.h"
#include "dao_engine.h"
#include "formula_view.h"
#include "inputs.h"
#include "markdown_reporter.h"

namespace quorvel::bench {
namespace {

using benchmark::Counter;

// Typesets a text and, when `paint`, paints it as the view does; the glyph runs drawn.
std::size_t Show(const std::string& text, const FormulaFonts& fonts, bool paint) {
  const Formula formula = LayOutFormula(text, Source::Result, fonts);
  if (!formula.drawing) return 0;
  if (paint) {
    const typeset::Drawing& d = *formula.drawing;
    QImage image(static_cast<int>(std::ceil(d.width)) + 8,
                 static_cast<int>(std::ceil(d.ascent + d.descent)) + 8,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(4, 4 + d.ascent);
    PaintDrawing(painter, d, fonts);
  }
  return formula.drawing->glyphs.size();
}

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  // The fonts are the window's; no screen is needed to measure them.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  using namespace quorvel;
  using namespace quorvel::bench;
  const std::optional<bool> markdown = InitializeBenchmarks(argc, argv);
  if (!markdown) return 2;
  static const FormulaFonts fonts(QGuiApplication::font());

  static std::vector<std::string> results;
  DaoEngine engine;
  for (const std::string& input : TableLines(QUORVEL_BENCH_TABLE))
    results.push_back(engine.Differentiate(input));
  if (results.empty()) {
    std::fprintf(stderr, "formula_bench: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }

  for (const bool paint : {false, true})
    benchmark::RegisterBenchmark(
        paint ? "table/typeset+paint" : "table/typeset",
        [paint](benchmark::State& state) {
          state.SetLabel(paint ? "typeset and painted" : "typeset with the window's fonts");
          for (auto _ : state)
            for (const std::string& text : results)
              benchmark::DoNotOptimize(Show(text, fonts, paint));
          const auto n = static_cast<double>(results.size());
          state.counters["expressions"] = n;
          state.counters["per_expression"] =
              Counter(n, Counter::kIsIterationInvariantRate | Counter::kInvert);
        })
        ->Unit(benchmark::kMicrosecond);

  for (const std::string& result : results)
    benchmark::RegisterBenchmark("row/typeset+paint", [&result](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(Show(result, fonts, true));
      state.SetLabel(result.size() > 40 ? result.substr(0, 40) + "…" : result);
    })->Unit(benchmark::kMicrosecond);

  // Results of polynomials, each the longest whole one within its length.
  for (const std::size_t length : {1024, 4096}) {
    std::string result = engine.Differentiate(Polynomial(length));
    for (std::size_t input = length; result.size() > length && input > 19; input -= 16)
      result = engine.Differentiate(Polynomial(input));
    for (const bool paint : {false, true})
      benchmark::RegisterBenchmark(paint ? "scaling/typeset+paint" : "scaling/typeset",
                                   [result, paint](benchmark::State& state) {
                                     for (auto _ : state)
                                       benchmark::DoNotOptimize(Show(result, fonts, paint));
                                     state.counters["input_chars"] =
                                         static_cast<double>(result.size());
                                     state.SetLabel(paint ? "derivative of a polynomial, painted"
                                                          : "derivative of a polynomial");
                                   })
          ->Unit(benchmark::kMicrosecond);
  }

  MarkdownReporter reporter;
  RunBenchmarks(*markdown ? &reporter : nullptr);
  return 0;
}
