// The plot's view and its moves, the default view, the ticks, the readout and
// the numbers written on the plot.
#include "plot_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "texts.h"

namespace quorvel {
namespace {

// The default view's share of values ignored at either end, and its padding.
constexpr double kIgnoredShare = 0.02;
constexpr double kPadding = 0.08;
// How many widths of the middle half the values may reach beyond it.
constexpr double kFence = 4;
constexpr int kFitSamples = 801;

// The narrowest and widest views, so that the arithmetic of ticks stays exact enough.
constexpr double kMinSpan = 1e-9;
constexpr double kMaxSpan = 1e12;

// Pixels between grid lines, at least: the step is the next 1-2-5 one above.
constexpr double kTickSpacingX = 90;
constexpr double kTickSpacingY = 60;

// d as printf's "%.*f" (fixed) or "%.*g" (general) writes it in the C locale.
// Without std::to_chars for doubles (the libc++ of the WebAssembly build)
// snprintf does, where the C library knows no locale but C.
std::string written(double d, std::chars_format format, int precision) {
  char buf[400];
#if defined(__cpp_lib_to_chars)
  return {buf, std::to_chars(buf, buf + sizeof buf, d, format, precision).ptr};
#else
  const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*g";
  const int size = std::snprintf(buf, sizeof buf, pattern, precision, d);
  return {buf, static_cast<std::size_t>(std::clamp(size, 0, static_cast<int>(sizeof buf) - 1))};
#endif
}

// The value below which a share of the sorted values lies.
double quantile(const std::vector<double>& sorted, double share) {
  const auto last = static_cast<double>(sorted.size() - 1);
  return sorted[static_cast<std::size_t>(std::lround(share * last))];
}

// A range around a single value, or around nothing.
std::pair<double, double> aroundValue(double value) {
  const double half = value == 0 ? 1 : std::abs(value) / 2;
  return {value - half, value + half};
}

// The y range that shows most values, taking in the x axis when it lies close.
std::pair<double, double> robustRange(std::vector<double> values) {
  if (values.empty()) return {-10, 10};
  std::sort(values.begin(), values.end());
  // The few per cent at either end are dropped, and so is whatever lies far
  // outside the middle half, which a pole's values still do after that.
  const double q1 = quantile(values, 0.25);
  const double q3 = quantile(values, 0.75);
  const double fence = kFence * (q3 - q1);
  double lo = std::max(quantile(values, kIgnoredShare), q1 - fence);
  double hi = std::min(quantile(values, 1 - kIgnoredShare), q3 + fence);
  if (hi - lo <= 1e-12 * std::max(1.0, std::abs(hi))) return aroundValue(lo);
  if (lo > 0 && lo < (hi - lo) / 2) lo = 0;
  if (hi < 0 && -hi < (hi - lo) / 2) hi = 0;
  const double pad = (hi - lo) * kPadding;
  return {std::max(lo - pad, -kMaxSpan), std::min(hi + pad, kMaxSpan)};
}

double clampSpan(double span) { return std::clamp(span, kMinSpan, kMaxSpan); }

}  // namespace

Ticks niceTicks(double lo, double hi, double spacing) {
  Ticks ticks;
  if (!(hi > lo) || !(spacing > 0)) return ticks;
  const double magnitude = std::pow(10, std::floor(std::log10(spacing)));
  const double leading = spacing / magnitude;
  const double factor = leading <= 1 ? 1 : leading <= 2 ? 2 : leading <= 5 ? 5 : 10;
  ticks.step = factor * magnitude;
  // Multiples of the step, so that 0 is exactly 0 and no error builds up along the axis.
  for (double k = std::ceil(lo / ticks.step); k * ticks.step <= hi; ++k) {
    ticks.values.push_back(k * ticks.step);
  }
  return ticks;
}

Ticks xTicks(const PlotView& view, PlotSize pixels) {
  return niceTicks(view.xMin, view.xMax, kTickSpacingX * view.width() / std::max(1, pixels.width));
}

Ticks yTicks(const PlotView& view, PlotSize pixels) {
  return niceTicks(view.yMin, view.yMax,
                   kTickSpacingY * view.height() / std::max(1, pixels.height));
}

std::string tickLabel(double value, double step) {
  if (std::abs(value) < step / 2) return "0";
  const double largest = std::max(std::abs(value), step);
  if (largest >= 1e6 || step < 1e-4) {
    const int digits = std::max(1, static_cast<int>(std::ceil(std::log10(largest / step))) + 1);
    return written(value, std::chars_format::general, std::min(digits, 15));
  }
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return written(value, std::chars_format::fixed, decimals);
}

Readout readoutX(double x, const PlotView& view, int pixels) {
  const double pixel = view.width() / std::max(pixels, 1);
  const double step = std::pow(10, std::floor(std::log10(pixel)));
  const double rounded = std::round(x / step) * step;
  return {rounded == 0 ? 0 : rounded, tickLabel(rounded, step)};
}

std::string valueText(double y) {
  if (!std::isfinite(y)) return texts::kUndefinedValue;
  // Zero has no sign on the plot, -0 included.
  return y == 0 ? "0" : written(y, std::chars_format::general, 6);
}

Crosshair crosshairAt(double pointerX, const std::vector<Curve>& curves, const PlotView& view,
                      int pixels) {
  // The values are those at x as the readout writes it.
  const Readout readout = readoutX(pointerX, view, pixels);
  Crosshair crosshair{readout.x, {}, {"x = " + readout.text}};
  for (const Curve& curve : curves) {
    crosshair.values.push_back(curve.f(readout.x));
    crosshair.lines.push_back(curve.label + " = " + valueText(crosshair.values.back()));
  }
  return crosshair;
}

PlotView defaultView(const std::vector<Curve>& curves, StopToken stop) {
  PlotView view;
  std::vector<double> values;
  for (const Curve& curve : curves) {
    for (int i = 0; i < kFitSamples && !stop.stop_requested(); ++i) {
      const double x = view.xMin + view.width() * i / (kFitSamples - 1);
      const double y = curve.f(x);
      if (std::isfinite(y)) values.push_back(y);
    }
  }
  std::tie(view.yMin, view.yMax) = robustRange(std::move(values));
  return view;
}

PlotModel::PlotModel() : curves_(std::make_shared<const std::vector<Curve>>()) {}

void PlotModel::setCurves(std::vector<Curve> curves) {
  curves_ = std::make_shared<const std::vector<Curve>>(std::move(curves));
  home_ = view_ = PlotView{};
}

void PlotModel::setView(const PlotView& view) {
  const double cx = (view.xMin + view.xMax) / 2;
  const double cy = (view.yMin + view.yMax) / 2;
  const double w = clampSpan(view.width());
  const double h = clampSpan(view.height());
  if (!std::isfinite(cx) || !std::isfinite(cy) || std::abs(cx) > kMaxSpan ||
      std::abs(cy) > kMaxSpan) {
    return;
  }
  view_ = {cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2};
}

void PlotModel::setHomeView(const PlotView& home) {
  const bool atHome = view_ == home_;
  home_ = home;
  if (atHome) view_ = home;
}

void PlotModel::pan(double xFraction, double yFraction) {
  const double dx = xFraction * view_.width();
  const double dy = yFraction * view_.height();
  setView({view_.xMin + dx, view_.xMax + dx, view_.yMin + dy, view_.yMax + dy});
}

void PlotModel::dragBy(PlotPoint pixelDelta, PlotSize pixels) {
  pan(-pixelDelta.x / std::max(1, pixels.width), pixelDelta.y / std::max(1, pixels.height));
}

void PlotModel::zoom(double factor, PlotPoint anchor) {
  const double w = clampSpan(view_.width() * factor);
  const double h = clampSpan(view_.height() * factor);
  // Where the anchor sat across the view, as a share of each span, stays where it is.
  const double sx = (anchor.x - view_.xMin) / view_.width();
  const double sy = (anchor.y - view_.yMin) / view_.height();
  const double xMin = anchor.x - sx * w;
  const double yMin = anchor.y - sy * h;
  setView({xMin, xMin + w, yMin, yMin + h});
}

void PlotModel::zoom(double factor) {
  zoom(factor, {(view_.xMin + view_.xMax) / 2, (view_.yMin + view_.yMax) / 2});
}

PlotPoint toPlane(const PlotView& view, PlotSize pixels, PlotPoint pixel) {
  return {view.xMin + pixel.x / std::max(1, pixels.width) * view.width(),
          view.yMax - pixel.y / std::max(1, pixels.height) * view.height()};
}

PlotPoint toPixel(const PlotView& view, PlotSize pixels, PlotPoint point) {
  return {(point.x - view.xMin) / view.width() * pixels.width,
          (view.yMax - point.y) / view.height() * pixels.height};
}

}  // namespace quorvel
