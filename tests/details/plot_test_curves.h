// What the plot's tests share: how a failure names a view and a point, the
// picture's size, and curves of plain functions.
#pragma once

#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "plot_curves.h"
#include "plot_view.h"

namespace quorvel {

// How a failure names a view and a point.
inline void PrintTo(const PlotView& view, std::ostream* out) {
  *out << "x from " << view.xMin << " to " << view.xMax << ", y from " << view.yMin << " to "
       << view.yMax;
}
inline void PrintTo(const PlotPoint& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}

}  // namespace quorvel

namespace plot_test {

using quorvel::Curve;
using quorvel::PlotPoint;
using quorvel::PlotView;
using Function = std::function<double(double)>;

inline constexpr quorvel::PlotSize kPixels{800, 500};

inline double undefinedUnless(bool defined, double y) {
  return defined ? y : std::numeric_limits<double>::quiet_NaN();
}

// f(x), and f′(x) when given, in two colours.
inline std::vector<quorvel::Curve> curvesOf(const Function& f,
                                            const Function& derivative = nullptr) {
  std::vector<quorvel::Curve> curves{{"f(x)", "", {0, 0, 255}, f}};
  if (derivative) curves.push_back({"f′(x)", "", {255, 0, 0}, derivative});
  return curves;
}

}  // namespace plot_test
