// Benchmarks of the plot's redraw: after a pan or a zoom, f and f′ of every
// expression of the table are sampled for the moved view and painted into an
// offscreen image, on the calling thread, as the plot's worker and its
// paintEvent do between them. With --markdown the results are printed as one
// markdown table; every other flag is Google Benchmark's.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "bench_main.h"
#include "dao_engine.h"
#include "inputs.h"
#include "plot_curves.h"
#include "plot_painter.h"
#include "plot_sampler.h"
#include "plot_view.h"

namespace quorvel::bench {
namespace {

// The size of the plot in the details window as it opens.
const QSize kPicture(800, 500);

enum class Move { Pan, Zoom };

// One expression of the table with the curves of its derivative.
struct Plot {
  std::string input;
  std::vector<Curve> curves;
};

std::vector<Plot> ReadTable() {
  DaoEngine engine;
  engine.SetNoticeHandler([](const std::string&) {});
  const CurveFactory factory = readerCurves();
  std::vector<Plot> plots;
  for (const std::string& line : TableLines(QUORVEL_BENCH_TABLE)) {
    const std::string result = engine.Differentiate(line);
    plots.push_back({line, differentiationCurves(factory, line, result)});
  }
  return plots;
}

std::size_t PointsOf(const PlotFrame& frame) {
  std::size_t points = 0;
  for (const SampledCurve& curve : frame.sampled) {
    for (const Polyline& piece : curve) points += piece.size();
  }
  return points;
}

// Moves the view back and forth about its default one, each time sampling and painting it.
void RedrawBench(benchmark::State& state, const Plot& plot, Move move) {
  PlotModel model;
  model.setCurves(plot.curves);
  model.setHomeView(defaultView(plot.curves));
  const PlotPoint anchor{2.5, (model.view().yMin + 3 * model.view().yMax) / 4};
  QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
  bool forth = true;
  double points = 0;
  for (auto _ : state) {
    if (move == Move::Pan) {
      model.pan(forth ? 0.05 : -0.05, forth ? 0.02 : -0.02);
    } else {
      model.zoom(forth ? 0.8 : 1.25, anchor);
    }
    forth = !forth;
    const PlotFrame frame = sampleFrame(model.curves(), model.view(), plotSize(kPicture));
    QPainter painter(&image);
    paintPlot(painter, kPicture, model.view(), frame);
    painter.end();
    points += static_cast<double>(PointsOf(frame));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(plot.input);
  state.counters["points"] = points / static_cast<double>(state.iterations());
}

// Prints one row per expression: the mean redraw after a pan and after a zoom.
class MarkdownTable : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      Row& row = rows_[std::stoi(name.substr(name.rfind('/') + 1))];
      row.input = run.report_label;
      const double ms = run.GetAdjustedRealTime() / 1e3;  // the runs' unit is the microsecond
      (name.find("/pan/") != std::string::npos ? row.pan : row.zoom) = ms;
      row.points = std::max(row.points, run.counters.at("points").value);
    }
  }

  void Finalize() override {
    std::printf("| # | expression | after a pan (ms) | after a zoom (ms) | points sampled |\n");
    std::printf("|--:|---|--:|--:|--:|\n");
    double worst = 0;
    for (const auto& [index, row] : rows_) {
      std::printf("| %d | `%s` | %.2f | %.2f | %.0f |\n", index + 1, row.input.c_str(), row.pan,
                  row.zoom, row.points);
      worst = std::max({worst, row.pan, row.zoom});
    }
    std::printf("\nSlowest redraw: %.2f ms (%zu expressions, %dx%d pixels).\n", worst, rows_.size(),
                kPicture.width(), kPicture.height());
  }

 private:
  struct Row {
    std::string input;
    double pan = 0;
    double zoom = 0;
    double points = 0;
  };
  std::map<int, Row> rows_;
};

}  // namespace
}  // namespace quorvel::bench

int main(int argc, char** argv) {
  using namespace quorvel::bench;
  const std::optional<bool> markdown = InitializeBenchmarks(argc, argv);
  if (!markdown) return 2;

  // The numbers of the axes need fonts, which need an application; no screen is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  static const std::vector<Plot> plots = ReadTable();
  if (plots.empty()) {
    std::fprintf(stderr, "plot_bench: cannot read %s\n", QUORVEL_BENCH_TABLE);
    return 1;
  }
  for (std::size_t i = 0; i < plots.size(); ++i) {
    for (const Move move : {Move::Pan, Move::Zoom}) {
      const std::string name =
          std::string("redraw/") + (move == Move::Pan ? "pan/" : "zoom/") + std::to_string(i);
      benchmark::RegisterBenchmark(name.c_str(), RedrawBench, plots[i], move)
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.2);
    }
  }

  MarkdownTable table;
  RunBenchmarks(*markdown ? &table : nullptr);
  return 0;
}
