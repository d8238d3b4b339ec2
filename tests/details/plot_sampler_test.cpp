// The plot's sampling: the breaks at poles and where a function is undefined
// or jumps, the adaptive sampling of fast bends, and its stop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "plot_sampler.h"
#include "plot_test_curves.h"

namespace {

using namespace plot_test;
using quorvel::Polyline;
using quorvel::SampledCurve;

constexpr double kPi = std::numbers::pi;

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

}  // namespace
