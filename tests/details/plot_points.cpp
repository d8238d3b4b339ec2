// plot-points WIDTH HEIGHT < lines: the window's plot of each line, f as typed
// and f′ as the engine gives it, sampled in their default view at that size,
// as one JSON array of { input, result, view, curves: [{ pieces, points }] }
// (each curve's pieces by their numbers of points, its points x, y, x, y, ...).
// The page's browser test compares its own plot with it.
#include <cstdlib>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "dao_engine.h"
#include "plot_curves.h"
#include "plot_sampler.h"
#include "plot_view.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: plot-points WIDTH HEIGHT < lines\n";
    return 2;
  }
  const quorvel::PlotSize size{std::atoi(argv[1]), std::atoi(argv[2])};
  quorvel::DaoEngine engine;
  engine.SetNoticeHandler([](const std::string&) {});
  nlohmann::ordered_json plots = nlohmann::ordered_json::array();
  for (std::string line; std::getline(std::cin, line);) {
    const std::string result = engine.Differentiate(line);
    const auto curves = std::make_shared<const std::vector<quorvel::Curve>>(
        quorvel::differentiationCurves(quorvel::readerCurves(), line, result));
    const quorvel::PlotView view = quorvel::defaultView(*curves);
    const quorvel::PlotFrame frame = quorvel::sampleFrame(curves, view, size);
    nlohmann::ordered_json sampled = nlohmann::ordered_json::array();
    for (const quorvel::SampledCurve& curve : frame.sampled) {
      nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
      nlohmann::ordered_json points = nlohmann::ordered_json::array();
      for (const quorvel::Polyline& piece : curve) {
        pieces.push_back(piece.size());
        for (const quorvel::PlotPoint& p : piece) {
          points.push_back(p.x);
          points.push_back(p.y);
        }
      }
      sampled.push_back({{"pieces", std::move(pieces)}, {"points", std::move(points)}});
    }
    plots.push_back({{"input", line},
                     {"result", result},
                     {"view", {view.xMin, view.xMax, view.yMin, view.yMax}},
                     {"curves", std::move(sampled)}});
  }
  std::cout << plots.dump() << '\n';
  return 0;
}
