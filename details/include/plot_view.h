// The plot without the painting: the window of the plane the curves are seen
// through (PlotView, moved by PlotModel), the default view, the 1-2-5 ticks and
// their numbers, the crosshair's readout and the values it writes.
#pragma once

#include <string>
#include <vector>
#include <version>

#if defined(__cpp_lib_jthread)
#include <stop_token>
#endif

#include "plot_curves.h"

namespace quorvel {

// What asks a long computation to return early: the thread's stop token, or,
// where the standard library has none (the page's module, which runs one
// request at a time on its own thread), a request that never comes.
#if defined(__cpp_lib_jthread)
using StopToken = std::stop_token;
#else
struct StopToken {
  bool stop_requested() const { return false; }
};
#endif

// A point of the plane, or of the picture in pixels.
struct PlotPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// The size of the picture in pixels.
struct PlotSize {
  int width = 0;
  int height = 0;
};

// The rectangle of the plane that fills the plot.
struct PlotView {
  double xMin = -10;
  double xMax = 10;
  double yMin = -10;
  double yMax = 10;

  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  bool operator==(const PlotView&) const = default;
};

// The tick positions of one axis: multiples of one 1, 2 or 5 × 10^k step.
struct Ticks {
  double step = 1;
  std::vector<double> values;
};

// Ticks for [lo, hi] about `spacing` units apart, rounded up to a 1-2-5 step.
Ticks niceTicks(double lo, double hi, double spacing);

// The ticks of each axis of a picture: grid lines at least 90 pixels apart
// across and 60 up.
Ticks xTicks(const PlotView& view, PlotSize pixels);
Ticks yTicks(const PlotView& view, PlotSize pixels);

// A tick's number, written with as many decimals as the step needs and without the locale.
std::string tickLabel(double value, double step);

// The crosshair's x: the plane's x under the pointer rounded to the coarsest
// power of ten that one pixel of a view `pixels` wide does not exceed, and its
// text, so that the pointer on 0 reads 0 after any pan and neighbouring pixels
// read differently.
struct Readout {
  double x = 0;
  std::string text;
};
Readout readoutX(double x, const PlotView& view, int pixels);

// The value of a curve at x as the crosshair writes it: six significant
// digits without the locale, or "无定义".
std::string valueText(double y);

// What the crosshair at the pointer's x shows: that x as the readout writes
// it, each curve's value there, and the lines of its box ("x = …", "f(x) = …").
struct Crosshair {
  double x = 0;
  std::vector<double> values;
  std::vector<std::string> lines;
};
Crosshair crosshairAt(double pointerX, const std::vector<Curve>& curves, const PlotView& view,
                      int pixels);

// x from -10 to 10, y from the curves' values there without the extreme few per
// cent, so that a pole does not flatten the rest. Returns early once `stop` is requested.
PlotView defaultView(const std::vector<Curve>& curves, StopToken stop = {});

// The curves and the view of one plot, and the moves the mouse and the keys make.
class PlotModel {
 public:
  PlotModel();

  // New curves: the view returns to their default view.
  void setCurves(std::vector<Curve> curves);
  const CurveSet& curves() const { return curves_; }

  const PlotView& view() const { return view_; }
  const PlotView& homeView() const { return home_; }
  void setView(const PlotView& view);
  void setHomeView(const PlotView& home);
  void reset() { view_ = home_; }

  // Moves the view by a fraction of its width and height (positive: right and up).
  void pan(double xFraction, double yFraction);
  // Moves the view so that what was under a pointer follows it by (dx, dy) pixels.
  void dragBy(PlotPoint pixelDelta, PlotSize pixels);
  // Scales the view by `factor` (below 1 zooms in), keeping the point `anchor` in place.
  void zoom(double factor, PlotPoint anchor);
  void zoom(double factor);

 private:
  CurveSet curves_;
  PlotView view_;
  PlotView home_;
};

// The plane's point under a pixel of a plot of the given size, and back.
PlotPoint toPlane(const PlotView& view, PlotSize pixels, PlotPoint pixel);
PlotPoint toPixel(const PlotView& view, PlotSize pixels, PlotPoint point);

}  // namespace quorvel
