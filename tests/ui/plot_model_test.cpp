// The plot's model without painting: the default view of everyday functions,
// the breaks at poles and where a function is undefined, the adaptive sampling,
// the 1-2-5 ticks and their numbers, and how pan and zoom move the view.
#include <clocale>
#include <cmath>
#include <numbers>

#include <QtTest>

#include "plot_model.h"
#include "plot_view_print.h"

using quorvel::Curve;
using quorvel::PlotModel;
using quorvel::PlotView;
using quorvel::Polyline;
using quorvel::SampledCurve;

namespace {

using Function = std::function<double(double)>;
constexpr double kPi = std::numbers::pi;
const QSize kPixels(800, 500);

// The value is computed before the condition is looked at, so log(0) = -inf also becomes NaN. The
// condition matters most for the derivative of ln: 1/x has finite values left of 0, where ln
// itself has none.
double undefinedUnless(bool defined, double y) {
  return defined ? y : std::numeric_limits<double>::quiet_NaN();
}

// A function, its derivative, and the points that its default view must show.
struct Shape {
  const char* name;
  Function f;
  Function derivative;
  // Points of the function and of its derivative together: (-9, -18) in the first row lies on 2x,
  // not on x^2.
  std::vector<QPointF> shown;
  double tallest;  // the default view is at most this high, so that no pole flattens it
};

// Built at the first call and kept, so the data slot can pass a row number and the test can look
// the same row up again.
const std::vector<Shape>& shapes() {
  // In each row the points set the least height and the last number the greatest. For x^2 the view
  // must reach from -18 to 81, so it is between 99 and 200 high. For exp(x) the limit of 5000
  // rules out a view that runs up to exp(10), about 22026.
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
  std::vector<Curve> curves{{"f(x)", "", Qt::blue, f}};
  // An empty std::function tests as false, so without a derivative the list holds one curve and
  // the default view depends on f alone.
  if (derivative) curves.push_back({"f′(x)", "", Qt::red, derivative});
  return curves;
}

bool contains(const PlotView& view, QPointF p) {
  // The edges count as inside, which the points at x = 10 need when xMax is 10. A NaN coordinate
  // fails the comparisons and so counts as outside.
  return view.xMin <= p.x() && p.x() <= view.xMax && view.yMin <= p.y() && p.y() <= view.yMax;
}

// Each place where a piece of the curve joins two points with a pole between them.
QStringList crossings(const SampledCurve& pieces, const Function& side) {
  QStringList found;
  for (const Polyline& piece : pieces) {
    // Only neighbours within one piece are compared, since a break between two pieces is just what
    // a pole should cause. Starting at 1 also lets empty and one-point pieces pass without an
    // access.
    for (std::size_t i = 1; i < piece.size(); ++i) {
      // `side` gives a label, not a measurement: -1 or 1, or a whole number, the same throughout a
      // stretch. That is why an exact comparison of doubles works here.
      if (side(piece[i - 1].x()) != side(piece[i].x())) {
        found << QStringLiteral("(%1, %2) to (%3, %4)")
                     .arg(piece[i - 1].x())
                     .arg(piece[i - 1].y())
                     .arg(piece[i].x())
                     .arg(piece[i].y());
      }
    }
  }
  return found;
}

// The points of a curve nearest to a pole from the left and from the right,
// each side told by the stretch between poles it lies in.
std::pair<QPointF, QPointF> nearestEitherSide(const SampledCurve& pieces, double pole,
                                              const Function& stretch) {
  // A step of 1e-6 off the pole yields the labels of the two neighbouring stretches. For tan it is
  // about 3.2e-7 of a period, well outside the 1e-9 band that tanStretch treats as being at the
  // pole.
  const double leftStretch = stretch(pole - 1e-6);
  const double rightStretch = stretch(pole + 1e-6);
  // A side without a single point keeps y = 0. The fixed views in breaksAtPoles_data all have 0
  // inside their height, so such a side counts as not having left the picture and the test fails.
  QPointF left(-INFINITY, 0);
  QPointF right(INFINITY, 0);
  for (const Polyline& piece : pieces) {
    for (QPointF p : piece) {
      // The label keeps points from beyond the next pole out of the search; within the stretch the
      // largest x wins on the left and the smallest on the right.
      if (stretch(p.x()) == leftStretch && p.x() > left.x()) left = p;
      if (stretch(p.x()) == rightStretch && p.x() < right.x()) right = p;
    }
  }
  return {left, right};
}

}  // namespace

// Lets QTest columns and QFETCH carry a Function in a QVariant. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Function)

class PlotModelTest : public QObject {
  Q_OBJECT

 private slots:
  void defaultViewShowsShape_data();
  void defaultViewShowsShape();
  void defaultViewWithoutValues();
  void breaksAtPoles_data();
  void breaksAtPoles();
  void breaksWhereUndefined();
  void breaksAtJump();
  void followsFastBends_data();
  void followsFastBends();
  void stopsWhenAsked();
  void ticks_data();
  void ticks();
  void tickLabels_data();
  void tickLabels();
  void readoutRoundsToThePixel_data();
  void readoutRoundsToThePixel();
  void panAndZoom();
  void dragFollowsPointer();
  void zoomKeepsAnchorAndLimits();
  void homeViewKeepsUserMoves();
};

void PlotModelTest::defaultViewShowsShape_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < static_cast<int>(shapes().size()); ++i) {
    // The row number travels through the table instead of the Shape, which has no metatype
    // declared.
    QTest::newRow(shapes()[static_cast<std::size_t>(i)].name) << i;
  }
}

void PlotModelTest::defaultViewShowsShape() {
  QFETCH(int, row);
  const Shape& shape = shapes()[static_cast<std::size_t>(row)];
  const PlotView view = quorvel::defaultView(curvesOf(shape.f, shape.derivative));
  // The x range is the same for each shape; only the height is fitted to the values.
  QCOMPARE(view.xMin, -10.0);
  QCOMPARE(view.xMax, 10.0);
  for (QPointF p : shape.shown) {
    QVERIFY2(contains(view, p), qPrintable(QStringLiteral("(%1, %2) outside y from %3 to %4")
                                               .arg(p.x())
                                               .arg(p.y())
                                               .arg(view.yMin)
                                               .arg(view.yMax)));
  }
  // The points alone would also pass in a hugely tall view, in which the curve looks flat. This
  // bound closes that side.
  QVERIFY2(view.height() <= shape.tallest, qPrintable(QString::number(view.height())));
}

void PlotModelTest::defaultViewWithoutValues() {
  const auto nowhere = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  // With no finite value to fit, and likewise with no curves at all, the result is the
  // default-constructed view.
  QCOMPARE(quorvel::defaultView(curvesOf(nowhere, nowhere)), PlotView{});
  QCOMPARE(quorvel::defaultView({}), PlotView{});
  // A constant 0 has values but no spread. The view must still open to both sides of it, as a
  // height of 0 could not be scaled to pixels.
  const PlotView zero = quorvel::defaultView(curvesOf([](double) { return 0.0; }));
  QVERIFY(zero.yMin < 0 && zero.yMax > 0);
}

namespace {

// Which stretch between two poles of tan (and sec) x lies in. Near a pole no
// type holds the pole exactly, and the sign of tan, positive just left of a
// pole, tells the side.
double tanStretch(double x) {
  // x / pi - 0.5 is whole at each pole, so its floor numbers the stretches: x = 0 gives -0.5 and
  // stretch -1, x = 2 gives about 0.14 and stretch 0.
  const double k = std::floor(x / kPi - 0.5);
  const double nearest = std::round(x / kPi - 0.5);
  if (std::abs(x / kPi - 0.5 - nearest) > 1e-9) return k;
  // At the double nearest to pi / 2 the quotient comes out as 0 and floor would answer 0, the
  // stretch on the right. tan is about 1.6e16 there, positive, so the point still lies left of the
  // pole and the answer is 0 - 1 = -1.
  return std::tan(x) > 0 ? nearest - 1 : nearest;
}

}  // namespace

void PlotModelTest::breaksAtPoles_data() {
  QTest::addColumn<Function>("f");
  QTest::addColumn<Function>("stretch");  // which stretch between poles x lies in
  QTest::addColumn<QList<double>>("poles");
  QTest::addColumn<PlotView>("view");
  const Function tan = [](double x) { return std::tan(x); };
  // Rises to plus infinity on both sides of a pole, so its neighbouring samples never change sign
  // there. A break found only by a change of sign would miss it; -1/x^2 below poses the same case
  // downwards.
  const Function sec2 = [](double x) { return 1 / (std::cos(x) * std::cos(x)); };
  const Function inverse = [](double x) { return 1 / x; };
  const Function inverseSquare = [](double x) { return -1 / (x * x); };
  const Function sign = [](double x) { return x < 0 ? -1.0 : 1.0; };
  const auto tanPoles = [](const PlotView& view) {
    QList<double> poles;
    // Starts at the first pole not left of the view. For x from -10 to 10, -10 / pi - 0.5 is about
    // -3.68, so k starts at -3 with the pole -7.85 and ends at 2 with 7.85: six poles.
    for (double k = std::ceil(view.xMin / kPi - 0.5); (k + 0.5) * kPi <= view.xMax; ++k) {
      poles << (k + 0.5) * kPi;
    }
    return poles;
  };
  const PlotView home = quorvel::defaultView(curvesOf(tan, sec2));
  const PlotView nearPole{1.5, 1.65, -50, 50};
  // One unit per pixel at 800 pixels, so the poles of tan lie only about three pixels apart, 254
  // of them in view.
  const PlotView farOut{-400, 400, -10, 10};
  QTest::newRow("tan(x)") << tan << Function(tanStretch) << tanPoles(home) << home;
  QTest::newRow("sec(x)^2") << sec2 << Function(tanStretch) << tanPoles(home) << home;
  QTest::newRow("tan(x) near a pole")
      << tan << Function(tanStretch) << tanPoles(nearPole) << nearPole;
  QTest::newRow("tan(x) far out") << tan << Function(tanStretch) << tanPoles(farOut) << farOut;
  const QList<double> zero{0};
  QTest::newRow("1/x") << inverse << sign << zero << quorvel::defaultView(curvesOf(inverse));
  // The views differ in where 0 falls: in the middle of a symmetric range here, at an uneven place
  // in the next row.
  QTest::newRow("1/x with 0 sampled") << inverse << sign << zero << PlotView{-1, 1, -5, 5};
  QTest::newRow("1/x off centre") << inverse << sign << zero << PlotView{-0.3, 7, -2, 3};
  QTest::newRow("-1/x^2") << inverseSquare << sign << zero << PlotView{-10, 10, -5, 1};
}

void PlotModelTest::breaksAtPoles() {
  QFETCH(Function, f);
  QFETCH(Function, stretch);
  QFETCH(QList<double>, poles);
  QFETCH(PlotView, view);
  const SampledCurve pieces = quorvel::sampleCurve(f, view, kPixels);
  const QStringList found = crossings(pieces, stretch);
  QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
  // Either side of every pole in view, the curve leaves the picture before it stops.
  QVERIFY(!poles.isEmpty());
  for (double pole : poles) {
    const auto [left, right] = nearestEitherSide(pieces, pole, stretch);
    // Either edge will do, because tan leaves at the top on the left of a pole and at the bottom
    // on its right.
    const auto beyond = [&view](QPointF p) { return p.y() < view.yMin || p.y() > view.yMax; };
    QVERIFY2(beyond(left) && beyond(right),
             qPrintable(QStringLiteral("pole %1: ends at (%2, %3) and (%4, %5)")
                            .arg(pole)
                            .arg(left.x())
                            .arg(left.y())
                            .arg(right.x())
                            .arg(right.y())));
  }
}

void PlotModelTest::breaksWhereUndefined() {
  const PlotView view;
  const SampledCurve ln = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x > 0, std::log(x)); }, view, kPixels);
  // The undefined half must add neither a piece nor a point: one piece, starting right of 0.
  QCOMPARE(ln.size(), std::size_t{1});
  QVERIFY(ln.front().front().x() > 0);
  QVERIFY(ln.front().front().x() < 1e-9);  // the curve goes down to the edge of the picture
  const SampledCurve root = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x >= 0, std::sqrt(x)); }, view, kPixels);
  QCOMPARE(root.size(), std::size_t{1});
  QVERIFY(root.front().front().x() >= 0);
  // As y is the root of x, this bound puts the first point at x below 1e-8.
  QVERIFY(root.front().front().y() < 1e-4);  // it starts at the origin, with no gap
  // Defined on two intervals only: sqrt(1 - x^2) + sqrt(x^2 - 4) is nowhere; sqrt(x^2-4) twice.
  const SampledCurve outer = quorvel::sampleCurve(
      [](double x) { return undefinedUnless(x * x >= 4, std::sqrt(x * x - 4)); }, view, kPixels);
  // One piece for x <= -2 and one for x >= 2, with the undefined stretch between them left open.
  QCOMPARE(outer.size(), std::size_t{2});
  QVERIFY(quorvel::sampleCurve([](double) { return std::numeric_limits<double>::quiet_NaN(); },
                               view, kPixels)
              .empty());
  // Infinity is treated like NaN: it gives no point to draw, not a piece far outside the view.
  QVERIFY(quorvel::sampleCurve([](double) { return INFINITY; }, view, kPixels).empty());
}

void PlotModelTest::breaksAtJump() {
  // sqrt(x^2)/x: -1 left of 0, 1 right of it.
  const auto sign = [](double x) { return std::sqrt(x * x) / x; };
  const SampledCurve pieces = quorvel::sampleCurve(sign, {-3, 3, -2, 2}, kPixels);
  QCOMPARE(pieces.size(), std::size_t{2});
  QVERIFY(crossings(pieces, [](double x) { return x < 0 ? -1.0 : 1.0; }).isEmpty());
  // A steep but continuous curve is one piece.
  const auto steep = [](double x) { return std::atan(1e4 * x); };
  QCOMPARE(quorvel::sampleCurve(steep, {-3, 3, -2, 2}, kPixels).size(), std::size_t{1});
  // The tangent is vertical at 0, yet the curve is continuous. std::cbrt has values for negative
  // x, where std::pow with 1.0 / 3 gives NaN.
  const auto cubeRoot = [](double x) { return std::cbrt(x); };
  QCOMPARE(quorvel::sampleCurve(cubeRoot, {-3, 3, -2, 2}, kPixels).size(), std::size_t{1});
}

void PlotModelTest::followsFastBends_data() {
  QTest::addColumn<Function>("f");
  QTest::addColumn<PlotView>("view");
  QTest::addColumn<double>("from");  // the check covers |x| >= from
  // sin(1/x) swings ever faster towards 0, where no finite number of samples can follow it, so the
  // check leaves out |x| < 0.1.
  QTest::newRow("sin(1/x)") << Function([](double x) { return std::sin(1 / x); })
                            << PlotView{-2, 2, -1.2, 1.2} << 0.1;
  QTest::newRow("sin(x^2)") << Function([](double x) { return std::sin(x * x); })
                            << PlotView{-10, 10, -1.2, 1.2} << 0.0;
  QTest::newRow("x^3-3x") << Function([](double x) { return x * x * x - 3 * x; })
                          << PlotView{-3, 3, -5, 5} << 0.0;
}

// Between two neighbouring samples the curve stays within a pixel of the straight line.
void PlotModelTest::followsFastBends() {
  QFETCH(Function, f);
  QFETCH(PlotView, view);
  QFETCH(double, from);
  // Turns an error in y into pixels: for a height of 2.4 there are about 208 pixels to the unit,
  // so the limit of one pixel is about 0.0048.
  const double pixelsPerY = kPixels.height() / view.height();
  double worst = 0;
  for (const Polyline& piece : quorvel::sampleCurve(f, view, kPixels)) {
    for (std::size_t i = 1; i < piece.size(); ++i) {
      const QPointF a = piece[i - 1];
      const QPointF b = piece[i];
      // A pair is left out as soon as one end is nearer to 0 than `from`; with 0 none is.
      if (std::min(std::abs(a.x()), std::abs(b.x())) < from) continue;
      if (a.x() < view.xMin || b.x() > view.xMax) continue;
      // Three places, because a curve that bends both ways between two samples can cross the chord
      // at its middle and show no error there.
      for (double t : {0.25, 0.5, 0.75}) {
        const double x = a.x() + t * (b.x() - a.x());
        const double chord = a.y() + t * (b.y() - a.y());
        worst = std::max(worst, std::abs(f(x) - chord) * pixelsPerY);
      }
    }
  }
  QVERIFY2(worst < 1, qPrintable(QString::number(worst)));
}

void PlotModelTest::stopsWhenAsked() {
  std::stop_source stop;
  // Requested before the call, so the sampler finds it at its first look. Ten calls are far fewer
  // than the 800 pixels across.
  stop.request_stop();
  // Counted by reference, so copies of the lambda add to the same total.
  long calls = 0;
  const auto counted = [&calls](double x) {
    ++calls;
    return x;
  };
  quorvel::sampleCurve(counted, {}, kPixels, stop.get_token());
  QVERIFY(calls < 10);
}

void PlotModelTest::ticks_data() {
  QTest::addColumn<double>("lo");
  QTest::addColumn<double>("hi");
  QTest::addColumn<double>("spacing");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("first");
  QTest::addColumn<int>("count");
  // In these rows the step is the smallest of 1, 2 or 5 times a power of ten that is not below the
  // spacing: 1.3 gives 2, 2.6 gives 5, 6 gives 10. The first tick is the first multiple of the
  // step from `lo` on, so 0.00012 with step 0.00005 starts at 0.00015 and reaches 0.0003 as the
  // fourth.
  QTest::newRow("ones") << -10.0 << 10.0 << 0.9 << 1.0 << -10.0 << 21;
  QTest::newRow("twos") << -10.0 << 10.0 << 1.3 << 2.0 << -10.0 << 11;
  QTest::newRow("fives") << -10.0 << 10.0 << 2.6 << 5.0 << -10.0 << 5;
  QTest::newRow("tens") << -10.0 << 10.0 << 6.0 << 10.0 << -10.0 << 3;
  QTest::newRow("small") << 0.00012 << 0.00031 << 0.00003 << 0.00005 << 0.00015 << 4;
  QTest::newRow("large") << -3.3e7 << 4.1e7 << 1.4e7 << 2e7 << -2e7 << 4;
  QTest::newRow("off the origin") << 1000.25 << 1000.75 << 0.15 << 0.2 << 1000.4 << 2;
}

void PlotModelTest::ticks() {
  QFETCH(double, lo);
  QFETCH(double, hi);
  QFETCH(double, spacing);
  QFETCH(double, step);
  QFETCH(double, first);
  QFETCH(int, count);
  const quorvel::Ticks ticks = quorvel::niceTicks(lo, hi, spacing);
  QCOMPARE(ticks.step, step);
  // Compared before front() is called; each row expects at least two ticks, so the list is not
  // empty there.
  QCOMPARE(static_cast<int>(ticks.values.size()), count);
  QCOMPARE(ticks.values.front(), first);
  // No tolerance here: a last tick pushed past `hi` by rounding fails, even though QCOMPARE above
  // forgives tiny differences.
  for (double v : ticks.values) QVERIFY(v >= lo && v <= hi);
}

void PlotModelTest::tickLabels_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("step");
  QTest::addColumn<QString>("label");
  QTest::newRow("whole") << 20.0 << 5.0 << "20";
  QTest::newRow("negative") << -4.0 << 2.0 << "-4";
  QTest::newRow("tenths") << 0.6 << 0.2 << "0.6";
  QTest::newRow("hundredths") << -0.05 << 0.05 << "-0.05";
  // A tick that should be 0 can come out as a tiny remainder. Measured against the step it is
  // nothing, so the label must not show 1e-17.
  QTest::newRow("rounding error at zero") << 1e-17 << 0.1 << "0";
  QTest::newRow("off the origin") << 1000.4 << 0.2 << "1000.4";
  QTest::newRow("millions") << 2.5e6 << 5e5 << "2.5e+06";
  QTest::newRow("tiny") << 1.5e-5 << 5e-6 << "1.5e-05";
}

void PlotModelTest::tickLabels() {
  QFETCH(double, value);
  QFETCH(double, step);
  QFETCH(QString, label);
  // A comma decimal point from the locale must not reach the numbers.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Qt and the C library keep separate locales, so both are switched. Where de_DE.UTF-8 is not
  // installed, setlocale changes nothing and only the Qt half is put to the test.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  QCOMPARE(quorvel::tickLabel(value, step), label);
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
}

void PlotModelTest::readoutRoundsToThePixel_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("width");  // of the view, 640 pixels wide
  QTest::addColumn<double>("shown");
  QTest::addColumn<QString>("text");
  // A pixel of the opening view is 0.03125 wide: hundredths.
  QTest::newRow("0 after panning") << 1.77636e-15 << 20.0 << 0.0 << "0";
  // Rounds to zero from below; the text must be "0", without a minus sign.
  QTest::newRow("just below 0") << -4e-3 << 20.0 << 0.0 << "0";
  QTest::newRow("hundredths") << 1.23456 << 20.0 << 1.23 << "1.23";
  QTest::newRow("negative") << -7.009 << 20.0 << -7.01 << "-7.01";
  // The rounding unit is the power of ten at or below the pixel's width: 0.02 / 640 is about
  // 3.1e-5, so 1e-5 and five decimals. Zoomed out it works to the left of the point as well: 20000
  // / 640 = 31.25 gives tens, and 1234.5 reads 1230.
  QTest::newRow("zoomed in") << 0.123456789 << 0.02 << 0.12346 << "0.12346";
  QTest::newRow("zoomed far in") << 1.0000012345 << 2e-6 << 1.000001234 << "1.000001234";
  QTest::newRow("zoomed out") << 1234.5 << 20000.0 << 1230.0 << "1230";
  QTest::newRow("millions") << 2345678.0 << 2e7 << 2350000.0 << "2.35e+06";
}

void PlotModelTest::readoutRoundsToThePixel() {
  QFETCH(double, x);
  QFETCH(double, width);
  QFETCH(double, shown);
  QFETCH(QString, text);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const quorvel::Readout readout = quorvel::readoutX(x, {-width / 2, width / 2, -1, 1}, 640);
  // Put back before the comparisons, since a failing one leaves the function at once.
  QLocale::setDefault(QLocale::c());
  QCOMPARE(readout.text, text);
  // The number is rounded as well, not only its text. For an expected 0, QCOMPARE's relative
  // tolerance shrinks to nothing, so 1.77636e-15 would fail.
  QCOMPARE(readout.x, shown);
  // Neighbouring pixels read differently.
  const double pixel = width / 640;
  // Holds because the rounding unit is no wider than a pixel: 1.23456 + 0.03125 reads 1.27 after
  // 1.23.
  QVERIFY(quorvel::readoutX(x + pixel, {-width / 2, width / 2, -1, 1}, 640).text != text);
}

void PlotModelTest::panAndZoom() {
  PlotModel model;
  model.setCurves(curvesOf([](double x) { return x; }));
  model.setHomeView({-10, 10, -5, 5});
  // Pan amounts are fractions of the view: 0.1 of a width of 20 moves it by 2, and -0.5 of a
  // height of 10 below moves it down by 5.
  model.pan(0.1, 0);
  QCOMPARE(model.view(), (PlotView{-8, 12, -5, 5}));
  model.pan(0, -0.5);
  QCOMPARE(model.view(), (PlotView{-8, 12, -10, 0}));
  // Without an anchor the centre (2, -5) stays put while both spans halve, so x runs from 2 - 5 to
  // 2 + 5. Zooming by 2 then undoes it exactly.
  model.zoom(0.5);
  QCOMPARE(model.view(), (PlotView{-3, 7, -7.5, -2.5}));
  model.zoom(2);
  QCOMPARE(model.view(), (PlotView{-8, 12, -10, 0}));
  model.reset();
  QCOMPARE(model.view(), (PlotView{-10, 10, -5, 5}));
}

void PlotModelTest::dragFollowsPointer() {
  PlotModel model;
  model.setHomeView({-10, 10, -5, 5});
  const QSize pixels(200, 100);
  // Ten pixels make one unit, so the grabbed point is (-5, 0). After the drag that same point must
  // lie under the pointer at (50 + 30, 50 - 20).
  const QPointF grabbed = quorvel::toPlane(model.view(), pixels, {50, 50});
  model.dragBy({30, -20}, pixels);
  QCOMPARE(quorvel::toPlane(model.view(), pixels, {80, 30}), grabbed);
  QCOMPARE(quorvel::toPixel(model.view(), pixels, grabbed), QPointF(80, 30));
}

void PlotModelTest::zoomKeepsAnchorAndLimits() {
  PlotModel model;
  model.setHomeView({-10, 10, -5, 5});
  const QPointF anchor(4, 1);
  const QSize pixels(200, 100);
  const QPointF at = quorvel::toPixel(model.view(), pixels, anchor);
  // Distances from the anchor shrink by 0.8: x runs from 4 - 11.2 = -7.2 to 4 + 4.8 = 8.8, and the
  // anchor stays at pixel 140.
  model.zoom(0.8, anchor);
  QCOMPARE(model.view().width(), 16.0);
  QCOMPARE(quorvel::toPixel(model.view(), pixels, anchor), at);
  // Zooming on stays within spans that the arithmetic can still tell apart.
  for (int i = 0; i < 400; ++i) model.zoom(0.5, anchor);
  QVERIFY(model.view().width() > 0 && model.view().xMin < model.view().xMax);
  QVERIFY(std::abs(quorvel::toPlane(model.view(), pixels, at).x() - anchor.x()) < 1e-6);
  for (int i = 0; i < 400; ++i) model.zoom(2);
  QVERIFY(std::isfinite(model.view().width()) && std::isfinite(model.view().height()));
  // Each call asks for a million view widths on top of the widest zoom; the edges must stay
  // finite.
  for (int i = 0; i < 400; ++i) model.pan(1e6, 1e6);
  QVERIFY(std::isfinite(model.view().xMax) && std::isfinite(model.view().yMax));
}

void PlotModelTest::homeViewKeepsUserMoves() {
  PlotModel model;
  model.setCurves(curvesOf([](double x) { return x; }));
  model.setHomeView({-10, 10, -1, 1});
  QCOMPARE(model.view(), (PlotView{-10, 10, -1, 1}));
  // From here on the view counts as moved by the user: 0.5 of the width 20 shifts it to 0 to 20,
  // and the new home view is only remembered until reset() applies it.
  model.pan(0.5, 0);
  model.setHomeView({-10, 10, -2, 2});
  QCOMPARE(model.view(), (PlotView{0, 20, -1, 1}));
  model.reset();
  QCOMPARE(model.view(), (PlotView{-10, 10, -2, 2}));
  // New curves drop both the moves and the home view, so setHomeView has to come after setCurves,
  // as in the tests above.
  model.setCurves(curvesOf([](double x) { return -x; }));
  QCOMPARE(model.view(), PlotView{});
}

// Runs with a core application only, since nothing here opens a window.
QTEST_GUILESS_MAIN(PlotModelTest)
#include "plot_model_test.moc"
