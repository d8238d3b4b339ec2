// The plot without painting: the default view of everyday functions, the
// 1-2-5 ticks and their numbers, the readout, and how pan and zoom move the view.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "plot_test_curves.h"
#include "plot_view.h"

namespace {

using namespace plot_test;
using quorvel::PlotModel;
using quorvel::PlotSize;

// Checks the plot's arithmetic through tables: functions go to defaultView, numbers to the tick,
// label and readout functions, and a PlotModel is moved by pan, zoom, drag and reset. curvesOf
// turns plain lambdas into the curves that defaultView, crosshairAt and setCurves take. The tests
// on written numbers use a fixture that changes the locale of the whole process and puts "C" back
// afterwards. The PlotModel tests each build their own model and set a home view before they move
// it.
constexpr double kPi = std::numbers::pi;

// A function, its derivative, and the points that its default view must show.
struct Shape {
  const char* name;
  Function f;
  Function derivative;
  // Points of either curve: for x^2, {9, 81} lies on f and {-9, -18} on the derivative 2*x.
  std::vector<PlotPoint> shown;
  double tallest;  // the default view is at most this high, so that no pole flattens it
};

const std::vector<Shape>& shapes() {
  // Built once, on the first call, so the returned reference stays valid for the rest of the run.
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

bool contains(const PlotView& view, PlotPoint p) {
  // The edges count as inside. A NaN on either side makes a comparison false, so such a point is
  // never contained.
  return view.xMin <= p.x && p.x <= view.xMax && view.yMin <= p.y && p.y <= view.yMax;
}

// Holds the height from both sides: the shown points need a view tall enough, and tallest forbids
// one stretched to the curve's extremes. The x range is exactly -10 to 10 for every shape.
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
    // exp(x) reaches about 22026 at x = 10, so its limit of 5000 is met only by a view that cuts
    // the curve off, while its shown point at x = 5 needs a top of at least 148.4.
    EXPECT_LE(view.height(), shape.tallest);
  }
}

// Curves that are NaN everywhere and an empty list both fall back to the default PlotView.
TEST(PlotDefaultView, WithoutValues) {
  const auto nowhere = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  EXPECT_EQ(quorvel::defaultView(curvesOf(nowhere, nowhere)), PlotView{});
  EXPECT_EQ(quorvel::defaultView({}), PlotView{});
  // A constant 0 spans no height of its own. The strict comparisons below demand room on both
  // sides of the axis, so a view of height zero fails.
  const PlotView zero = quorvel::defaultView(curvesOf([](double) { return 0.0; }));
  EXPECT_TRUE(zero.yMin < 0 && zero.yMax > 0);
}

TEST(PlotTicks, OneTwoFiveSteps) {
  struct Case {
    const char* name;
    // In each row, step is the smallest 1, 2 or 5 times a power of ten that is not below spacing:
    // 1.3 gives 2, 2.6 gives 5 and 6 gives 10. first is the lowest multiple of step that is not
    // below lo.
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
    // ASSERT, because front() on an empty vector is undefined. It ends the whole test, so later
    // rows do not run.
    ASSERT_EQ(ticks.values.size(), c.count);
    // Within a few units in the last place, as a tick such as 1000.4 has no exact double; the step
    // above must match exactly.
    EXPECT_DOUBLE_EQ(ticks.values.front(), c.first);
    for (double v : ticks.values) EXPECT_TRUE(v >= c.lo && v <= c.hi) << v;
  }
}

// A comma decimal point from the locale must not reach the numbers.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "de_DE.UTF-8"); }
  // The locale belongs to the whole process, so without this the tests that run later would
  // inherit it.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The step decides which digits count: 1e-17 beside a step of 0.1 is rounding error and reads 0,
// while 1.5e-5 beside a step of 5e-6 keeps its digits.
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

// The width of a pixel sets the rounding: 20000 / 640 is 31.25, so 1234.5 is rounded to tens and
// reads 1230; 0.02 / 640 is about 0.00003, so 0.123456789 keeps five decimals.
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
    // Only the width matters here: 0.123456789 lies outside its view of -0.01 to 0.01 and is still
    // read.
    const PlotView view{-c.width / 2, c.width / 2, -1, 1};
    const quorvel::Readout readout = quorvel::readoutX(c.x, view, 640);
    EXPECT_EQ(readout.text, c.text);
    EXPECT_DOUBLE_EQ(readout.x, c.shown);
    // Neighbouring pixels read differently.
    EXPECT_NE(quorvel::readoutX(c.x + c.width / 640, view, 640).text, c.text);
  }
}

// The curves are evaluated at the rounded x, not at the pointer: 1.23456 becomes 1.23 and f gives
// 1.5129, where the pointer's own x would give 1.52414. The x line keeps the pixel's decimals, as
// in -0.50, while the values drop trailing zeros.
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
    // Exact equality holds only if f was called with the very double that crosshair.x reports.
    EXPECT_EQ(crosshair.values[0], c.x * c.x);
  }
}

// Six significant digits, not decimals: 100000 stays plain and 1e6 turns to an exponent. Negative
// zero loses its sign, and infinity reads as undefined just as NaN does.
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
  // Pan amounts are fractions of the view's size: 0.1 of a width of 20 moves x by 2, and below,
  // -0.5 of a height of 10 moves y by -5.
  model.pan(0.1, 0);
  EXPECT_EQ(model.view(), (PlotView{-8, 12, -5, 5}));
  model.pan(0, -0.5);
  EXPECT_EQ(model.view(), (PlotView{-8, 12, -10, 0}));
  // Without an anchor the zoom keeps the centre, here (2, -5): the width goes from 20 to 10 and
  // the height from 10 to 5.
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
  // A pixel is 0.1 wide and high in the plane, so the view shifts by 3 in x and 2 in y, and the
  // grabbed point ends up under pixel {80, 30}.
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
  // A factor below 1 narrows the view: 20 * 0.8 is 16. The anchor is off the centre, so it keeps
  // its pixel only if the two sides shrink unequally.
  model.zoom(0.8, anchor);
  EXPECT_EQ(model.view().width(), 16.0);
  EXPECT_EQ(quorvel::toPixel(model.view(), pixels, anchor), at);
  // Zooming on stays within spans that the arithmetic can still tell apart.
  for (int i = 0; i < 400; ++i) model.zoom(0.5, anchor);
  // 400 halvings leave a width that a double can hold, but near x = 4 neighbouring doubles are
  // about 1e-15 apart, so without a limit xMin and xMax would round to the same number.
  EXPECT_TRUE(model.view().width() > 0 && model.view().xMin < model.view().xMax);
  EXPECT_LT(std::abs(quorvel::toPlane(model.view(), pixels, at).x - anchor.x), 1e-6);
  for (int i = 0; i < 400; ++i) model.zoom(2);
  EXPECT_TRUE(std::isfinite(model.view().width()) && std::isfinite(model.view().height()));
  // Each step asks for a million view widths and heights, starting from the widest view the
  // zooming reached.
  for (int i = 0; i < 400; ++i) model.pan(1e6, 1e6);
  EXPECT_TRUE(std::isfinite(model.view().xMax) && std::isfinite(model.view().yMax));
}

TEST(PlotModel, HomeViewKeepsUserMoves) {
  PlotModel model;
  model.setCurves(curvesOf([](double x) { return x; }));
  model.setHomeView({-10, 10, -1, 1});
  EXPECT_EQ(model.view(), (PlotView{-10, 10, -1, 1}));
  model.pan(0.5, 0);
  // Once the user has moved the view, a new home view is only stored; reset() then shows it. An
  // untouched view follows the home view at once, as checked above.
  model.setHomeView({-10, 10, -2, 2});
  EXPECT_EQ(model.view(), (PlotView{0, 20, -1, 1}));
  model.reset();
  EXPECT_EQ(model.view(), (PlotView{-10, 10, -2, 2}));
  // New curves also drop the home view, so a caller must set it after setCurves, not before.
  model.setCurves(curvesOf([](double x) { return -x; }));
  EXPECT_EQ(model.view(), PlotView{});
}

}  // namespace
