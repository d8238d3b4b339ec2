// The plot without painting: the default view of everyday functions, the
// breaks at poles and where a function is undefined, the adaptive sampling,
// the 1-2-5 ticks and their numbers, the readout, and how pan and zoom move the view.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "plot_sampler.h"
#include "plot_view.h"

namespace quorvel {
// How a failure names a view and a point.
void PrintTo(const PlotView& view, std::ostream* out) {
  *out << "x from " << view.xMin << " to " << view.xMax << ", y from " << view.yMin << " to "
       << view.yMax;
}
void PrintTo(const PlotPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }
}  // namespace quorvel

namespace {

using quorvel::Curve;
using quorvel::PlotModel;
using quorvel::PlotPoint;
using quorvel::PlotSize;
using quorvel::PlotView;
using quorvel::Polyline;
using quorvel::SampledCurve;

using Function = std::function<double(double)>;
constexpr double kPi = std::numbers::pi;
constexpr PlotSize kPixels{800, 500};

double undefinedUnless(bool defined, double y) {
  return defined ? y : std::numeric_limits<double>::quiet_NaN();
}

// A function, its derivative, and the points that its default view must show.
struct Shape {
  const char* name;
  Function f;
  Function derivative;
  std::vector<PlotPoint> shown;
  double tallest;  // the default view is at most this high, so that no pole flattens it
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> table{
      {"x^2",
       [](double x) { return x * x; },
       [](double x) { return 2 * x; },
       {{0, 0}, {-5, 25}, {5, 25}, {9, 81}, {-9, -18}},
       200},
      {"sin(x)",
       [](double x) { return std::sin(x); },
       [](double x) { return std::cos(x); },
       {{kPi / 2, 1}, {-kPi / 2, -1}, {0, 0}},
       3},
      {"1/x",
       [](double x) { return 1 / x; },
       [](double x) { return -1 / (x * x); },
       {{2, 0.5}, {-2, -0.5}, {-2, -0.25}, {10, 0.1}},
       10},
      {"tan(x)",
       [](double x) { return std::tan(x); },
       [](double x) { return 1 / (std::cos(x) * std::cos(x)); },
       {{kPi / 4, 1}, {-kPi / 4, -1}, {1.2, std::tan(1.2)}, {-1.2, std::tan(-1.2)}, {0, 1}},
       40},
      {"ln(x)",
       [](double x) { return undefinedUnless(x > 0, std::log(x)); },
       [](double x) { return undefinedUnless(x > 0, 1 / x); },
       {{1, 0}, {std::numbers::e, 1}, {10, std::log(10)}, {0.5, std::log(0.5)}, {1, 1}},
       10},
      {"exp(x)",
       [](double x) { return std::exp(x); },
       [](double x) { return std::exp(x); },
       {{0, 1}, {-10, 0}, {5, std::exp(5)}},
       5000},
      {"sqrt(x)",
       [](double x) { return undefinedUnless(x >= 0, std::sqrt(x)); },
       [](double x) { return undefinedUnless(x > 0, 0.5 / std::sqrt(x)); },
       {{0, 0}, {9, 3}, {1, 0.5}},
       10},
      {"7", [](double) { return 7.0; }, [](double) { return 0.0; }, {{0, 0}, {0, 7}}, 20},
  };
  return table;
}

std::vector<Curve> curvesOf(const Function& f, const Function& derivative = nullptr) {
  std::vector<Curve> curves{{"f(x)", "", {0, 0, 255}, f}};
  if (derivative) curves.push_back({"f′(x)", "", {255, 0, 0}, derivative});
  return curves;
}

bool contains(const PlotView& view, PlotPoint p) {
  return view.xMin <= p.x && p.x <= view.xMax && view.yMin <= p.y && p.y <= view.yMax;
}

// Each place where a piece of the curve joins two points with a pole between them.
std::string crossings(const SampledCurve& pieces, const Function& side) {
  std::ostringstream found;
  for (const Polyline& piece : pieces) {
    for (std::size_t i = 1; i < piece.size(); ++i) {
      if (side(piece[i - 1].x) != side(piece[i].x)) {
        found << "(" << piece[i - 1].x << ", " << piece[i - 1].y << ") to (" << piece[i].x << ", "
              << piece[i].y << "); ";
      }
    }
  }
  return found.str();
}

// The points of a curve nearest to a pole from the left and from the right,
// each side told by the stretch between poles it lies in.
std::pair<PlotPoint, PlotPoint> nearestEitherSide(const SampledCurve& pieces, double pole,
                                                  const Function& stretch) {
  const double leftStretch = stretch(pole - 1e-6);
  const double rightStretch = stretch(pole + 1e-6);
  PlotPoint left{-INFINITY, 0};
  PlotPoint right{INFINITY, 0};
  for (const Polyline& piece : pieces) {
    for (PlotPoint p : piece) {
      if (stretch(p.x) == leftStretch && p.x > left.x) left = p;
      if (stretch(p.x) == rightStretch && p.x < right.x) right = p;
    }
  }
  return {left, right};
}

TEST(PlotDefaultView, ShowsEachShapeWithoutFlatteningIt) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    const PlotView view = quorvel::defaultView(curvesOf(shape.f, shape.derivative));
    EXPECT_EQ(view.xMin, -10.0);
    EXPECT_EQ(view.xMax, 10.0);
    for (PlotPoint p : shape.shown) {
      EXPECT_TRUE(contains(view, p))
          << "(" << p.x << ", " << p.y << ") outside y from " << view.yMin << " to " << view.yMax;
    }
    EXPECT_LE(view.height(), shape.tallest);
  }
}

TEST(PlotDefaultView, WithoutValues) {
  const auto nowhere = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  EXPECT_EQ(quorvel::defaultView(curvesOf(nowhere, nowhere)), PlotView{});
  EXPECT_EQ(quorvel::defaultView({}), PlotView{});
  const PlotView zero = quorvel::defaultView(curvesOf([](double) { return 0.0; }));
  EXPECT_TRUE(zero.yMin < 0 && zero.yMax > 0);
}

// Which stretch between two poles of tan (and sec) x lies in. Near a pole no
// type holds the pole exactly, and the sign of tan, positive just left of a
// pole, tells the side.
double tanStretch(double x) {
  const double k = std::floor(x / kPi - 0.5);
  const double nearest = std::round(x / kPi - 0.5);
  if (std::abs(x / kPi - 0.5 - nearest) > 1e-9) return k;
  return std::tan(x) > 0 ? nearest - 1 : nearest;
}

TEST(PlotSampler, BreaksAtPoles) {
  const Function tan = [](double x) { return std::tan(x); };
  const Function sec2 = [](double x) { return 1 / (std::cos(x) * std::cos(x)); };
  const Function inverse = [](double x) { return 1 / x; };
  const Function inverseSquare = [](double x) { return -1 / (x * x); };
  const Function sign = [](double x) { return x < 0 ? -1.0 : 1.0; };
  const auto tanPoles = [](const PlotView& view) {
    std::vector<double> poles;
    for (double k = std::ceil(view.xMin / kPi - 0.5); (k + 0.5) * kPi <= view.xMax; ++k) {
      poles.push_back((k + 0.5) * kPi);
    }
    return poles;
  };
  const PlotView home = quorvel::defaultView(curvesOf(tan, sec2));
  const PlotView nearPole{1.5, 1.65, -50, 50};
  const PlotView farOut{-400, 400, -10, 10};
  const std::vector<double> zero{0};
  struct Case {
    const char* name;
    Function f;
    Function stretch;  // which stretch between poles x lies in
    std::vector<double> poles;
    PlotView view;
  };
  const std::vector<Case> cases{
      {"tan(x)", tan, tanStretch, tanPoles(home), home},
      {"sec(x)^2", sec2, tanStretch, tanPoles(home), home},
      {"tan(x) near a pole", tan, tanStretch, tanPoles(nearPole), nearPole},
      {"tan(x) far out", tan, tanStretch, tanPoles(farOut), farOut},
      {"1/x", inverse, sign, zero, quorvel::defaultView(curvesOf(inverse))},
      {"1/x with 0 sampled", inverse, sign, zero, {-1, 1, -5, 5}},
      {"1/x off centre", inverse, sign, zero, {-0.3, 7, -2, 3}},
      {"-1/x^2", inverseSquare, sign, zero, {-10, 10, -5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SampledCurve pieces = quorvel::sampleCurve(c.f, c.view, kPixels);
    EXPECT_EQ(crossings(pieces, c.stretch), "");
    // Either side of every pole in view, the curve leaves the picture before it stops.
    EXPECT_FALSE(c.poles.empty());
    for (double pole : c.poles) {
      const auto [left, right] = nearestEitherSide(pieces, pole, c.stretch);
      const auto beyond = [&c](PlotPoint p) { return p.y < c.view.yMin || p.y > c.view.yMax; };
      EXPECT_TRUE(beyond(left) && beyond(right))
          << "pole " << pole << ": ends at (" << left.x << ", " << left.y << ") and (" << right.x
          << ", " << right.y << ")";
    }
  }
}

TEST(PlotSampler, BreaksWhereUndefined) {
  const PlotView view;
  const SampledCurve ln = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x > 0, std::log(x)); }, view, kPixels);
  ASSERT_EQ(ln.size(), std::size_t{1});
  EXPECT_GT(ln.front().front().x, 0);
  EXPECT_LT(ln.front().front().x, 1e-9);  // the curve goes down to the edge of the picture
  const SampledCurve root = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x >= 0, std::sqrt(x)); }, view, kPixels);
  ASSERT_EQ(root.size(), std::size_t{1});
  EXPECT_GE(root.front().front().x, 0);
  EXPECT_LT(root.front().front().y, 1e-4);  // it starts at the origin, with no gap
  // Defined on two intervals only: sqrt(1 - x^2) + sqrt(x^2 - 4) is nowhere; sqrt(x^2-4) twice.
  const SampledCurve outer = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x * x >= 4, std::sqrt(x * x - 4)); }, view, kPixels);
  EXPECT_EQ(outer.size(), std::size_t{2});
  EXPECT_TRUE(quorvel::sampleCurve([](double) { return std::numeric_limits<double>::quiet_NaN(); },
                                   view, kPixels)
                  .empty());
  EXPECT_TRUE(quorvel::sampleCurve([](double) { return INFINITY; }, view, kPixels).empty());
}

TEST(PlotSampler, BreaksAtJump) {
  // sqrt(x^2)/x: -1 left of 0, 1 right of it.
  const auto sign = [](double x) { return std::sqrt(x * x) / x; };
  const SampledCurve pieces = quorvel::sampleCurve(sign, {-3, 3, -2, 2}, kPixels);
  EXPECT_EQ(pieces.size(), std::size_t{2});
  EXPECT_EQ(crossings(pieces, [](double x) { return x < 0 ? -1.0 : 1.0; }), "");
  // A steep but continuous curve is one piece.
  const auto steep = [](double x) { return std::atan(1e4 * x); };
  EXPECT_EQ(quorvel::sampleCurve(steep, {-3, 3, -2, 2}, kPixels).size(), std::size_t{1});
  const auto cubeRoot = [](double x) { return std::cbrt(x); };
  EXPECT_EQ(quorvel::sampleCurve(cubeRoot, {-3, 3, -2, 2}, kPixels).size(), std::size_t{1});
}

// Between two neighbouring samples the curve stays within a pixel of the straight line.
TEST(PlotSampler, FollowsFastBends) {
  struct Case {
    const char* name;
    Function f;
    PlotView view;
    double from;  // the check covers |x| >= from
  };
  const std::vector<Case> cases{
      {"sin(1/x)", [](double x) { return std::sin(1 / x); }, {-2, 2, -1.2, 1.2}, 0.1},
      {"sin(x^2)", [](double x) { return std::sin(x * x); }, {-10, 10, -1.2, 1.2}, 0.0},
      {"x^3-3x", [](double x) { return x * x * x - 3 * x; }, {-3, 3, -5, 5}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double pixelsPerY = kPixels.height / c.view.height();
    double worst = 0;
    for (const Polyline& piece : quorvel::sampleCurve(c.f, c.view, kPixels)) {
      for (std::size_t i = 1; i < piece.size(); ++i) {
        const PlotPoint a = piece[i - 1];
        const PlotPoint b = piece[i];
        if (std::min(std::abs(a.x), std::abs(b.x)) < c.from) continue;
        if (a.x < c.view.xMin || b.x > c.view.xMax) continue;
        for (double t : {0.25, 0.5, 0.75}) {
          const double x = a.x + t * (b.x - a.x);
          const double chord = a.y + t * (b.y - a.y);
          worst = std::max(worst, std::abs(c.f(x) - chord) * pixelsPerY);
        }
      }
    }
    EXPECT_LT(worst, 1);
  }
}

TEST(PlotSampler, StopsWhenAsked) {
  std::stop_source stop;
  stop.request_stop();
  long calls = 0;
  const auto counted = [&calls](double x) {
    ++calls;
    return x;
  };
  quorvel::sampleCurve(counted, {}, kPixels, stop.get_token());
  EXPECT_LT(calls, 10);
}

TEST(PlotTicks, OneTwoFiveSteps) {
  struct Case {
    const char* name;
    double lo, hi, spacing, step, first;
    std::size_t count;
  };
  const std::vector<Case> cases{
      {"ones", -10, 10, 0.9, 1, -10, 21},
      {"twos", -10, 10, 1.3, 2, -10, 11},
      {"fives", -10, 10, 2.6, 5, -10, 5},
      {"tens", -10, 10, 6, 10, -10, 3},
      {"small", 0.00012, 0.00031, 0.00003, 0.00005, 0.00015, 4},
      {"large", -3.3e7, 4.1e7, 1.4e7, 2e7, -2e7, 4},
      {"off the origin", 1000.25, 1000.75, 0.15, 0.2, 1000.4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quorvel::Ticks ticks = quorvel::niceTicks(c.lo, c.hi, c.spacing);
    EXPECT_EQ(ticks.step, c.step);
    ASSERT_EQ(ticks.values.size(), c.count);
    EXPECT_DOUBLE_EQ(ticks.values.front(), c.first);
    for (double v : ticks.values) EXPECT_TRUE(v >= c.lo && v <= c.hi) << v;
  }
}

// A comma decimal point from the locale must not reach the numbers.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "de_DE.UTF-8"); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocale, TickLabels) {
  struct Case {
    const char* name;
    double value, step;
    const char* label;
  };
  const std::vector<Case> cases{
      {"whole", 20, 5, "20"},
      {"negative", -4, 2, "-4"},
      {"tenths", 0.6, 0.2, "0.6"},
      {"hundredths", -0.05, 0.05, "-0.05"},
      {"rounding error at zero", 1e-17, 0.1, "0"},
      {"off the origin", 1000.4, 0.2, "1000.4"},
      {"millions", 2.5e6, 5e5, "2.5e+06"},
      {"tiny", 1.5e-5, 5e-6, "1.5e-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorvel::tickLabel(c.value, c.step), c.label);
  }
}

TEST_F(GermanLocale, ReadoutRoundsToThePixel) {
  struct Case {
    const char* name;
    double x;
    double width;  // of the view, 640 pixels wide
    double shown;
    const char* text;
  };
  // A pixel of the opening view is 0.03125 wide: hundredths.
  const std::vector<Case> cases{
      {"0 after panning", 1.77636e-15, 20, 0, "0"},
      {"just below 0", -4e-3, 20, 0, "0"},
      {"hundredths", 1.23456, 20, 1.23, "1.23"},
      {"negative", -7.009, 20, -7.01, "-7.01"},
      {"zoomed in", 0.123456789, 0.02, 0.12346, "0.12346"},
      {"zoomed far in", 1.0000012345, 2e-6, 1.000001234, "1.000001234"},
      {"zoomed out", 1234.5, 20000, 1230, "1230"},
      {"millions", 2345678, 2e7, 2350000, "2.35e+06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotView view{-c.width / 2, c.width / 2, -1, 1};
    const quorvel::Readout readout = quorvel::readoutX(c.x, view, 640);
    EXPECT_EQ(readout.text, c.text);
    EXPECT_DOUBLE_EQ(readout.x, c.shown);
    // Neighbouring pixels read differently.
    EXPECT_NE(quorvel::readoutX(c.x + c.width / 640, view, 640).text, c.text);
  }
}

TEST_F(GermanLocale, CrosshairWritesEachCurveAtTheReadoutsX) {
  const std::vector<Curve> curves = curvesOf(
      [](double x) { return x * x; }, [](double x) { return undefinedUnless(x < 1, 2 * x); });
  struct Case {
    double pointer;
    double x;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {1.23456, 1.23, {"x = 1.23", "f(x) = 1.5129", "f′(x) = 无定义"}},
      {-0.5012, -0.5, {"x = -0.50", "f(x) = 0.25", "f′(x) = -1"}},
      {2e-17, 0, {"x = 0", "f(x) = 0", "f′(x) = 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const quorvel::Crosshair crosshair = quorvel::crosshairAt(c.pointer, curves, PlotView{}, 640);
    EXPECT_EQ(crosshair.x, c.x);
    EXPECT_EQ(crosshair.lines, c.lines);
    ASSERT_EQ(crosshair.values.size(), curves.size());
    EXPECT_EQ(crosshair.values[0], c.x * c.x);
  }
}

TEST_F(GermanLocale, ValueTextHasSixDigits) {
  const std::vector<std::pair<double, std::string>> cases{
      {-0.125, "-0.125"},  {1.0 / 3, "0.333333"},    {123456789, "1.23457e+08"},
      {2.5e-7, "2.5e-07"}, {100000, "100000"},       {1e6, "1e+06"},
      {-0.0, "0"},         {std::nan(""), "无定义"}, {INFINITY, "无定义"},
  };
  for (const auto& [y, text] : cases) EXPECT_EQ(quorvel::valueText(y), text) << y;
}

TEST(PlotModel, PanAndZoom) {
  PlotModel model;
  model.setCurves(curvesOf([](double x) { return x; }));
  model.setHomeView({-10, 10, -5, 5});
  model.pan(0.1, 0);
  EXPECT_EQ(model.view(), (PlotView{-8, 12, -5, 5}));
  model.pan(0, -0.5);
  EXPECT_EQ(model.view(), (PlotView{-8, 12, -10, 0}));
  model.zoom(0.5);
  EXPECT_EQ(model.view(), (PlotView{-3, 7, -7.5, -2.5}));
  model.zoom(2);
  EXPECT_EQ(model.view(), (PlotView{-8, 12, -10, 0}));
  model.reset();
  EXPECT_EQ(model.view(), (PlotView{-10, 10, -5, 5}));
}

TEST(PlotModel, DragFollowsPointer) {
  PlotModel model;
  model.setHomeView({-10, 10, -5, 5});
  const PlotSize pixels{200, 100};
  const PlotPoint grabbed = quorvel::toPlane(model.view(), pixels, {50, 50});
  model.dragBy({30, -20}, pixels);
  EXPECT_EQ(quorvel::toPlane(model.view(), pixels, {80, 30}), grabbed);
  EXPECT_EQ(quorvel::toPixel(model.view(), pixels, grabbed), (PlotPoint{80, 30}));
}

TEST(PlotModel, ZoomKeepsAnchorAndLimits) {
  PlotModel model;
  model.setHomeView({-10, 10, -5, 5});
  const PlotPoint anchor{4, 1};
  const PlotSize pixels{200, 100};
  const PlotPoint at = quorvel::toPixel(model.view(), pixels, anchor);
  model.zoom(0.8, anchor);
  EXPECT_EQ(model.view().width(), 16.0);
  EXPECT_EQ(quorvel::toPixel(model.view(), pixels, anchor), at);
  // Zooming on stays within spans that the arithmetic can still tell apart.
  for (int i = 0; i < 400; ++i) model.zoom(0.5, anchor);
  EXPECT_TRUE(model.view().width() > 0 && model.view().xMin < model.view().xMax);
  EXPECT_LT(std::abs(quorvel::toPlane(model.view(), pixels, at).x - anchor.x), 1e-6);
  for (int i = 0; i < 400; ++i) model.zoom(2);
  EXPECT_TRUE(std::isfinite(model.view().width()) && std::isfinite(model.view().height()));
  for (int i = 0; i < 400; ++i) model.pan(1e6, 1e6);
  EXPECT_TRUE(std::isfinite(model.view().xMax) && std::isfinite(model.view().yMax));
}

TEST(PlotModel, HomeViewKeepsUserMoves) {
  PlotModel model;
  model.setCurves(curvesOf([](double x) { return x; }));
  model.setHomeView({-10, 10, -1, 1});
  EXPECT_EQ(model.view(), (PlotView{-10, 10, -1, 1}));
  model.pan(0.5, 0);
  model.setHomeView({-10, 10, -2, 2});
  EXPECT_EQ(model.view(), (PlotView{0, 20, -1, 1}));
  model.reset();
  EXPECT_EQ(model.view(), (PlotView{-10, 10, -2, 2}));
  model.setCurves(curvesOf([](double x) { return -x; }));
  EXPECT_EQ(model.view(), PlotView{});
}

}  // namespace
