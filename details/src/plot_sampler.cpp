// The plot's sampling: a curve is sampled every two pixels,
// halved where it bends faster than a third of a pixel allows, and broken
// where it is undefined or jumps, so no line joins the two sides of a pole.
#include "plot_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How far beyond the view's left and right edges a sampling reaches, in view widths.
constexpr double kMargin = 0.1;
// Pixels between the first samples, and how often an interval may be halved after:
// down to a quarter of a pixel.
constexpr double kBaseStep = 2;
constexpr int kMaxDepth = 2;
// How far the midpoint may lie off the chord before an interval is halved, in pixels.
constexpr double kTolerance = 0.35;
// A step between neighbours larger than this many pixels is examined for a jump.
constexpr double kJumpTrigger = 4;
// How often the search for the end of a curve, and for a jump, halves its
// interval: from a quarter of a pixel down to what doubles tell apart away from
// 0, and to where a pole's values lie far beyond the picture.
constexpr int kEdgeSteps = 60;
constexpr int kJumpSteps = 40;
// Evaluations one curve may spend per first interval on average: halving every
// interval to the end takes 7, as sin(exp(x)) does, and tan(x) seen from far
// out adds a search for a pole in most intervals.
constexpr long kBudgetPerInterval = 96;

bool defined(double y) { return !std::isnan(y); }

// The samples of one curve for one view, gathered into pieces.
class Sampler {
 public:
  Sampler(const std::function<double(double)>& f, const PlotView& view, PlotSize pixels,
          StopToken stop)
      : f_(f),
        pixelsPerY_(std::max(1, pixels.height) / view.height()),
        offTop_(view.yMax + view.height()),
        offBottom_(view.yMin - view.height()),
        stop_(stop) {}

  SampledCurve run(double from, double to, int intervals) {
    const double h = (to - from) / intervals;
    budget_ = kBudgetPerInterval * intervals;
    double a = from;
    double ya = eval(a);
    if (defined(ya)) add(a, ya);
    for (int i = 1; i <= intervals && !stop_.stop_requested(); ++i) {
      const double b = from + i * h;
      const double yb = eval(b);
      sampleInterval(a, ya, b, yb);
      a = b;
      ya = yb;
    }
    if (!pieces_.empty() && pieces_.back().size() < 2) pieces_.pop_back();
    return std::move(pieces_);
  }

 private:
  // A sample within one first interval, and whether the step up to it still
  // bent too fast when the interval could be halved no more.
  struct Step {
    double x;
    double y;
    bool unresolved;
  };

  double eval(double x) {
    ++evaluations_;
    const double y = f_(x);
    return std::isfinite(y) ? y : kNaN;
  }

  bool withinBudget() const { return evaluations_ < budget_; }

  void add(double x, double y) {
    // A piece of one point draws nothing: the next piece takes its place.
    if (!open_ && (pieces_.empty() || pieces_.back().size() > 1)) pieces_.emplace_back();
    if (!open_) pieces_.back().clear();
    open_ = true;
    pieces_.back().push_back({x, y});
  }
  void cut() { open_ = false; }

  double gapPixels(double ya, double yb) const { return std::abs(yb - ya) * pixelsPerY_; }

  // Both beyond the same edge, by more than a view's height: a line between them is never seen.
  bool outOfSight(double ya, double yb) const {
    return (ya > offTop_ && yb > offTop_) || (ya < offBottom_ && yb < offBottom_);
  }

  // Samples (a, b] into steps_: halves the interval while its midpoint lies
  // off the chord, or while only some of the three are defined.
  void refine(double a, double ya, double b, double yb, int halvings) {
    const double m = a + (b - a) / 2;
    const double ym = eval(m);
    // Out of budget, every step counts as unresolved: a large one is then cut, not joined.
    const bool halve = !withinBudget() || needsHalving(ya, ym, yb);
    if (halve && halvings > 0 && withinBudget()) {
      refine(a, ya, m, ym, halvings - 1);
      refine(m, ym, b, yb, halvings - 1);
      return;
    }
    steps_.push_back({m, ym, halve});
    steps_.push_back({b, yb, halve});
  }

  // Samples and draws (a, b]. Where the curve turns up and down at every other
  // step it swings faster than a pixel shows, and is drawn as the band it
  // fills, without looking for jumps inside it (a pole turns it only once).
  // Within a band the next interval is first tried with fewer samples.
  void sampleInterval(double a, double ya, double b, double yb) {
    if (band_) {
      steps_.clear();
      refine(a, ya, b, yb, kMaxDepth - 1);
      if (isBand(ya)) return joinSteps(a, ya, true);
    }
    steps_.clear();
    refine(a, ya, b, yb, kMaxDepth);
    band_ = isBand(ya);
    joinSteps(a, ya, band_);
  }

  // Whether the steps from ya on, four or more, turn at every other one; fills changes_.
  bool isBand(double ya) {
    changes_.clear();
    std::size_t turns = 0;
    double previous = ya;
    for (const Step& step : steps_) {
      const double change = std::isnan(step.y - previous) ? 0 : step.y - previous;
      if (!changes_.empty() && change * changes_.back() < 0) ++turns;
      changes_.push_back(change);
      previous = step.y;
    }
    return steps_.size() >= 4 && 2 * turns >= steps_.size();
  }

  // Draws the steps from (a, ya) on. Outside a band a jump can only hide in an
  // unresolved step that changes more than the steps either side of it: near a
  // pole the changes grow up to it.
  void joinSteps(double a, double ya, bool band) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const double change = std::abs(changes_[i]);
      const double before = i > 0 ? std::abs(changes_[i - 1]) : lastChange_;
      const double after = i + 1 < steps_.size() ? std::abs(changes_[i + 1]) : 0;
      const bool mayJump = steps_[i].unresolved && !band && change >= before && change >= after;
      join(a, ya, steps_[i].x, steps_[i].y, mayJump);
      a = steps_[i].x;
      ya = steps_[i].y;
    }
    lastChange_ = changes_.empty() ? 0 : std::abs(changes_.back());
  }

  bool needsHalving(double ya, double ym, double yb) const {
    if (defined(ya) != defined(ym) || defined(ym) != defined(yb)) return true;
    if (!defined(ym) || (outOfSight(ya, ym) && outOfSight(ym, yb))) return false;
    return std::abs(ym - (ya + yb) / 2) * pixelsPerY_ > kTolerance;
  }

  // Draws the last step (a, b]: up to where the curve stops being defined, or
  // with a break where it jumps; only a step that bent too fast may jump.
  void join(double a, double ya, double b, double yb, bool mayJump) {
    if (!defined(ya) && !defined(yb)) return;
    if (!defined(yb)) {
      addPoint(edge(a, ya, b));
      cut();
      return;
    }
    if (!defined(ya)) {
      addPoint(edge(b, yb, a));
      add(b, yb);
      return;
    }
    if (outOfSight(ya, yb)) {
      // Never seen, and perhaps across a pole whose two sides go the same way.
      cut();
    } else if (mayJump && gapPixels(ya, yb) > kJumpTrigger) {
      if (!withinBudget()) {
        cut();
      } else if (PlotPoint left, right; jumps(a, ya, b, yb, left, right)) {
        addPoint(left);
        cut();
        addPoint(right);
      }
    }
    add(b, yb);
  }

  void addPoint(PlotPoint p) {
    if (defined(p.y)) add(p.x, p.y);
  }

  // The defined point nearest the undefined x `out`, from the defined point (in, yIn).
  PlotPoint edge(double in, double yIn, double out) {
    for (int step = 0; step < kEdgeSteps; ++step) {
      const double m = in + (out - in) / 2;
      if (m == in || m == out) break;
      const double ym = eval(m);
      if (defined(ym)) {
        in = m;
        yIn = ym;
      } else {
        out = m;
      }
    }
    return {in, yIn};
  }

  // Whether the curve jumps between a and b: halves towards the larger change
  // until the change shrinks as a continuous curve's does, or the interval can
  // be halved no more. On a jump, left and right are the last points either side.
  bool jumps(double a, double ya, double b, double yb, PlotPoint& left, PlotPoint& right) {
    int shrinking = 0;
    double gap = gapPixels(ya, yb);
    for (int step = 0; step < kJumpSteps && gap > 1 && shrinking < 2; ++step) {
      const double m = a + (b - a) / 2;
      if (m == a || m == b) break;
      const double ym = eval(m);
      if (!defined(ym)) {
        left = edge(a, ya, m);
        right = edge(b, yb, m);
        return true;
      }
      if (std::abs(ym - ya) >= std::abs(yb - ym)) {
        b = m;
        yb = ym;
      } else {
        a = m;
        ya = ym;
      }
      const double next = gapPixels(ya, yb);
      shrinking = next < 0.6 * gap ? shrinking + 1 : 0;
      gap = next;
    }
    if (gap <= 1 || shrinking >= 2) return false;
    left = {a, ya};
    right = {b, yb};
    return true;
  }

  const std::function<double(double)>& f_;
  double pixelsPerY_;
  double offTop_;
  double offBottom_;
  StopToken stop_;
  long evaluations_ = 0;
  long budget_ = 0;
  std::vector<Step> steps_;
  std::vector<double> changes_;  // from each step's predecessor to it
  double lastChange_ = 0;        // of the last step of the interval before
  bool band_ = false;            // the interval before was a band
  SampledCurve pieces_;
  bool open_ = false;
};

}  // namespace

SampledCurve sampleCurve(const std::function<double(double)>& f, const PlotView& view,
                         PlotSize pixels, StopToken stop) {
  const double from = view.xMin - kMargin * view.width();
  const double to = view.xMax + kMargin * view.width();
  const double widthPixels = std::max(1, pixels.width) * (1 + 2 * kMargin);
  const int intervals = std::max(2, static_cast<int>(std::ceil(widthPixels / kBaseStep)));
  return Sampler(f, view, pixels, stop).run(from, to, intervals);
}

PlotFrame sampleFrame(const CurveSet& curves, const PlotView& view, PlotSize pixels,
                      StopToken stop) {
  PlotFrame frame{curves, view, {}};
  for (const Curve& curve : *curves) {
    frame.sampled.push_back(sampleCurve(curve.f, view, pixels, stop));
  }
  return frame;
}

}  // namespace quorvel
