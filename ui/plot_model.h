// The plot without the painting: the curves of the 图像 tab, the window of the
// plane they are seen through (PlotView, moved by PlotModel), the default view,
// the 1-2-5 ticks, and the sampling of each curve into unbroken polylines.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>

namespace quorvel {

// One function of x to draw. f returns NaN (or an infinity) where the function
// is undefined; it is called from a worker thread and the event thread at once,
// so it must not share state.
struct Curve {
  QString label;  // "f(x)", "f′(x)", ...
  QString text;   // the expression, exactly as the engine wrote it
  QColor colour;
  std::function<double(double)> f;
};

using CurveSet = std::shared_ptr<const std::vector<Curve>>;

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

// A curve as drawn: the pieces between the places where it is undefined or jumps.
using Polyline = std::vector<QPointF>;
using SampledCurve = std::vector<Polyline>;

// The result of one sampling, in the plane's coordinates: it can be drawn under
// any later view until a fresher one arrives.
struct PlotFrame {
  CurveSet curves;
  PlotView view;  // the view it was sampled for
  std::vector<SampledCurve> sampled;
};

// The tick positions of one axis: multiples of one 1, 2 or 5 × 10^k step.
struct Ticks {
  double step = 1;
  std::vector<double> values;
};

// Ticks for [lo, hi] about `spacing` units apart, rounded up to a 1-2-5 step.
Ticks niceTicks(double lo, double hi, double spacing);

// A tick's number, written with as many decimals as the step needs and without the locale.
QString tickLabel(double value, double step);

// The crosshair's x: the plane's x under the pointer rounded to the coarsest
// power of ten that one pixel of a view `pixels` wide does not exceed, and its
// text, so that the pointer on 0 reads 0 after any pan and neighbouring pixels
// read differently.
struct Readout {
  double x = 0;
  QString text;
};
Readout readoutX(double x, const PlotView& view, int pixels);

// x from -10 to 10, y from the curves' values there without the extreme few per
// cent, so that a pole does not flatten the rest. Returns early once `stop` is requested.
PlotView defaultView(const std::vector<Curve>& curves, std::stop_token stop = {});

// The pieces of y = f(x) across the view drawn at `pixels`, and a margin beyond
// its left and right edges so that a pan shows curve before the next sampling.
// Returns early, with what it has, once `stop` is requested.
SampledCurve sampleCurve(const std::function<double(double)>& f, const PlotView& view, QSize pixels,
                         std::stop_token stop = {});

// Samples every curve for a view.
PlotFrame sampleFrame(const CurveSet& curves, const PlotView& view, QSize pixels,
                      std::stop_token stop = {});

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
  void dragBy(QPointF pixelDelta, QSize pixels);
  // Scales the view by `factor` (below 1 zooms in), keeping the point `anchor` in place.
  void zoom(double factor, QPointF anchor);
  void zoom(double factor);

 private:
  CurveSet curves_;
  PlotView view_;
  PlotView home_;
};

// The plane's point under a pixel of a plot of the given size, and back.
QPointF toPlane(const PlotView& view, QSize pixels, QPointF pixel);
QPointF toPixel(const PlotView& view, QSize pixels, QPointF point);

}  // namespace quorvel
