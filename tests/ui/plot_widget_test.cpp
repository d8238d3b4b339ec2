// The plot widget played with the mouse and the keys, its sampling off the
// event thread, and its pictures: PNG, SVG and the clipboard show both curves.
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "plot_painter.h"
#include "plot_view_print.h"
#include "plot_widget.h"

using quorvel::Curve;
using quorvel::PlotView;
using quorvel::PlotWidget;

namespace {

// The curves take the plain Rgb values, while the pixel checks compare with the QColor forms made
// from them below.
constexpr quorvel::Rgb kBlueCurve{31, 119, 180};
constexpr quorvel::Rgb kRedCurve{214, 39, 40};
const QColor kBlue = quorvel::qColour(kBlueCurve);
const QColor kRed = quorvel::qColour(kRedCurve);
// Symmetric about the origin, so the centre of the widget shows (0, 0); its width of 6 and height
// of 10 give the numbers expected in the key and drag tests.
const PlotView kView{-3, 3, -5, 5};

double cubic(double x) { return x * x * x - 3 * x; }
double cubicSlope(double x) { return 3 * x * x - 3; }

std::vector<Curve> cubicCurves() {
  return {{"f(x)", "x^3-3x", kBlueCurve, cubic}, {"f′(x)", "3*x^2-3", kRedCurve, cubicSlope}};
}

// Whether a pixel near `at` has nearly the colour.
bool colourNear(const QImage& image, QPointF at, const QColor& colour, int radius) {
  // Searches a square of 2 * radius + 1 pixels a side, 7 by 7 for radius 3, to allow for rounding
  // and for the smoothed edges of a line.
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      // The three channel differences are summed. The two curve colours lie 183 + 80 + 140 = 403
      // apart, so a limit of 60 cannot mistake one for the other.
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          60) {
        return true;
      }
    }
  }
  return false;
}

// Points where each curve must pass, clear of the legend and of the other curve.
const std::vector<double> kCubicXs{-2, 0.5, 1.2};
// Here the derivative is -2.25, -3 and -2.25, while the cubic is 1.375, 0 and -1.375, so the two
// stay well apart.
const std::vector<double> kSlopeXs{-0.5, 0, 0.5};

// Every one of those points shows its curve's colour in a picture of the view.
void verifyBothCurves(const QImage& image, double scale) {
  // A failed check returns from this helper only: the test is marked as failed, but its remaining
  // lines still run.
  QVERIFY(!image.isNull());
  // The scale is image pixels per widget pixel. Positions are worked out at the widget's size and
  // then multiplied, so a 1200 pixel wide image at scale 2 is treated as 600 wide.
  const QSize logical(qRound(image.width() / scale), qRound(image.height() / scale));
  const auto pixel = [&](double x, double y) {
    return quorvel::toPixel(kView, logical, {x, y}) * scale;
  };
  for (double x : kCubicXs) {
    QVERIFY2(colourNear(image, pixel(x, cubic(x)), kBlue, 3), qPrintable(QString::number(x)));
  }
  for (double x : kSlopeXs) {
    QVERIFY2(colourNear(image, pixel(x, cubicSlope(x)), kRed, 3), qPrintable(QString::number(x)));
  }
  // Where neither passes, neither colour shows.
  QVERIFY(!colourNear(image, pixel(2.5, -4), kBlue, 3));
  // At x = 2.5 the cubic is 8.125 and the derivative 15.75, both above the view's top of 5, so the
  // area around (2.5, -4) stays free of them.
  QVERIFY(!colourNear(image, pixel(2.5, -4), kRed, 3));
}

// The button that caused the event and the buttons held after it are separate: a move has no
// causing button, and a release passes NoButton as held. sendEvent delivers at once, so the view
// can be checked right after.
void sendMouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

}  // namespace

// Qt Test runs init and cleanup around every test and every data row, so each starts with a fresh
// widget that has already sampled the two cubic curves.
class PlotWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensOnDefaultView();
  void keysPanZoomAndReset_data();
  void keysPanZoomAndReset();
  void dragPans();
  void wheelZoomsAboutPointer();
  void doubleClickResets();
  void movesWhileSampling();
  void newerCurvesSupersede();
  void crosshairFollowsPointer();
  void savesPngWithBothCurves();
  void savesSvgWithBothCurves();
  void copiesPicture();
  void polesReachTheEdges();
  void fastSwingsFillTheirBand();

 private:
  void waitForFrame();
  std::unique_ptr<PlotWidget> widget_;
};

void PlotWidgetTest::init() {
  widget_ = std::make_unique<PlotWidget>();
  // Pointer positions in the tests, such as the centre (300, 200), depend on this size.
  widget_->resize(600, 400);
  widget_->show();
  QVERIFY(QTest::qWaitForWindowExposed(widget_.get()));
  widget_->setCurves(cubicCurves());
  waitForFrame();
}

void PlotWidgetTest::cleanup() { widget_.reset(); }

void PlotWidgetTest::waitForFrame() {
  // The macro keeps the event loop running while it waits, so a result from the sampling thread
  // can arrive.
  QTRY_VERIFY_WITH_TIMEOUT(!widget_->isSampling(), 10000);
  // This compares the pointers, not the contents: the finished frame must come from the very list
  // the model holds now.
  QCOMPARE(widget_->frame().curves, widget_->model().curves());
}

void PlotWidgetTest::opensOnDefaultView() {
  const PlotView home = widget_->model().homeView();
  QCOMPARE(widget_->model().view(), home);
  QCOMPARE(home, quorvel::defaultView(cubicCurves()));
  QCOMPARE(widget_->frame().view, home);
  QCOMPARE(widget_->frame().sampled.size(), std::size_t{2});
}

void PlotWidgetTest::keysPanZoomAndReset_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<PlotView>("view");
  // An arrow key moves the view by a tenth of its extent: 0.6 of the width 6, or 1 of the height
  // 10.
  QTest::newRow("right") << int(Qt::Key_Right) << PlotView{-2.4, 3.6, -5, 5};
  QTest::newRow("left") << int(Qt::Key_Left) << PlotView{-3.6, 2.4, -5, 5};
  QTest::newRow("up") << int(Qt::Key_Up) << PlotView{-3, 3, -4, 6};
  QTest::newRow("down") << int(Qt::Key_Down) << PlotView{-3, 3, -6, 4};
  // Plus scales both extents by 0.8, so 3 becomes 2.4; minus divides by 0.8, so 3 becomes 3.75,
  // which makes the two keys inverse to each other.
  QTest::newRow("plus") << int(Qt::Key_Plus) << PlotView{-2.4, 2.4, -4, 4};
  QTest::newRow("equals, the plus key unshifted")
      << int(Qt::Key_Equal) << PlotView{-2.4, 2.4, -4, 4};
  QTest::newRow("minus") << int(Qt::Key_Minus) << PlotView{-3.75, 3.75, -6.25, 6.25};
}

void PlotWidgetTest::keysPanZoomAndReset() {
  QFETCH(int, key);
  QFETCH(PlotView, view);
  widget_->setView(kView);
  widget_->setFocus();
  QTest::keyClick(widget_.get(), Qt::Key(key));
  const PlotView moved = widget_->model().view();
  // A tolerance is used because sums such as -3 + 0.6 need not be exact in binary.
  QVERIFY2(std::abs(moved.xMin - view.xMin) < 1e-12 && std::abs(moved.xMax - view.xMax) < 1e-12 &&
               std::abs(moved.yMin - view.yMin) < 1e-12 && std::abs(moved.yMax - view.yMax) < 1e-12,
           QTest::toString(moved));
  waitForFrame();
  // Once sampling ends, the frame must belong to the moved view and not to the one before the key.
  QCOMPARE(widget_->frame().view, moved);
  QTest::keyClick(widget_.get(), Qt::Key_0);
  QCOMPARE(widget_->model().view(), widget_->model().homeView());
}

void PlotWidgetTest::dragPans() {
  widget_->setView(kView);
  sendMouse(*widget_, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton);
  sendMouse(*widget_, QEvent::MouseMove, {330, 190}, Qt::LeftButton);
  // The second move continues from the first, so the drag adds up to 60 pixels right and 20 up.
  sendMouse(*widget_, QEvent::MouseMove, {360, 180}, Qt::LeftButton);
  sendMouse(*widget_, QEvent::MouseButtonRelease, {360, 180}, Qt::NoButton);
  // The point grabbed at (300, 200) is now under the pointer at (360, 180).
  const PlotView view = widget_->model().view();
  QCOMPARE(quorvel::toPlane(view, widget_->size(), {360, 180}), QPointF(0, 0));
  QCOMPARE(view.width(), kView.width());
  // Moving without the button pressed pans no more.
  sendMouse(*widget_, QEvent::MouseMove, {100, 100}, Qt::NoButton);
  QCOMPARE(widget_->model().view(), view);
}

void PlotWidgetTest::wheelZoomsAboutPointer() {
  widget_->setView(kView);
  // Away from the centre on purpose: a zoom about the middle of the widget would shift the point
  // under the pointer and fail below.
  const QPointF pointer(150, 300);
  const QPointF under = quorvel::toPlane(kView, widget_->size(), pointer);
  // An angle delta of 120 is one notch of an ordinary wheel.
  QWheelEvent in(pointer, widget_->mapToGlobal(pointer), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget_.get(), &in);
  const PlotView view = widget_->model().view();
  QVERIFY(view.width() < kView.width());
  // One notch divides width and height by 1.2 each, so the area falls to 1 / 1.44, about 0.694 of
  // what it was.
  QVERIFY(std::abs(view.width() * view.height() / (kView.width() * kView.height()) -
                   1 / (1.2 * 1.2)) < 1e-9);
  const QPointF still = quorvel::toPlane(view, widget_->size(), pointer);
  QVERIFY(std::abs(still.x() - under.x()) < 1e-9 && std::abs(still.y() - under.y()) < 1e-9);
  QWheelEvent out(pointer, widget_->mapToGlobal(pointer), {}, {0, -120}, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget_.get(), &out);
  QVERIFY(std::abs(widget_->model().view().width() - kView.width()) < 1e-9);
}

void PlotWidgetTest::doubleClickResets() {
  widget_->setView(kView);
  QTest::mouseDClick(widget_.get(), Qt::LeftButton, {}, {200, 200});
  QCOMPARE(widget_->model().view(), widget_->model().homeView());
}

// The event thread moves the view at once while a slow sampling runs.
void PlotWidgetTest::movesWhileSampling() {
  // Atomic because the sampling thread reads it while the event thread sets it. The curve holds it
  // by reference, so sampling must end before this function returns.
  std::atomic<bool> release = false;
  const auto slow = [&release](double x) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return x;
  };
  widget_->setCurves({{"f(x)", "x", kBlueCurve, slow}});
  widget_->setView(kView);
  widget_->setFocus();
  for (int i = 0; i < 5; ++i) QTest::keyClick(widget_.get(), Qt::Key_Right);
  QVERIFY(widget_->isSampling());
  // Five steps of 0.6 bring the left edge from -3 to 0 while no sample has been able to finish.
  QVERIFY(std::abs(widget_->model().view().xMin - 0) < 1e-12);
  widget_->grab();  // painting does not wait either
  // This must come before the wait, or the curve would never return a value and waitForFrame would
  // time out.
  release = true;
  waitForFrame();
  QCOMPARE(widget_->frame().view, widget_->model().view());
}

void PlotWidgetTest::newerCurvesSupersede() {
  std::atomic<long> calls = 0;
  const auto slow = [&calls](double x) {
    ++calls;
    // At 50 microseconds or more a call, 801 values would take at least 40 ms, which leaves time
    // for the second setCurves to interrupt the first.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    return x;
  };
  widget_->setCurves({{"f(x)", "x", kBlueCurve, slow}});
  widget_->setCurves(cubicCurves());
  waitForFrame();
  QCOMPARE(quorvel::qText(widget_->frame().curves->front().text), QStringLiteral("x^3-3x"));
  // The first sampling stopped long before its 801 values for the default view.
  QVERIFY2(calls < 400, qPrintable(QString::number(calls)));
}

void PlotWidgetTest::crosshairFollowsPointer() {
  widget_->setView(kView);
  QCOMPARE(quorvel::qText(quorvel::valueText(std::nan(""))), QStringLiteral("无定义"));
  // The values and the axes' numbers are written as Qt's shortest and fixed forms write them.
  for (double y : {-0.125, 1.0 / 3, 123456789.0, 2.5e-7, 1e5, 1e6, -0.0, 1e300, -4.9e-324}) {
    QCOMPARE(quorvel::qText(quorvel::valueText(y)), QString::number(y, 'g', 6));
  }
  // A value, the distance between ticks, and the QString::number format and precision its label
  // must match. The step sets the decimals: 1000.4 with step 0.2 needs one, -0.05 with step 0.05
  // needs two.
  struct Tick {
    double value;
    double step;
    char format;
    int precision;
  };
  for (const Tick& t : std::vector<Tick>{{20, 5, 'f', 0},
                                         {-0.05, 0.05, 'f', 2},
                                         {1000.4, 0.2, 'f', 1},
                                         {2.5e6, 5e5, 'g', 2},
                                         {1.5e-5, 5e-6, 'g', 2},
                                         {-3.75e9, 2.5e8, 'g', 3}}) {
    QCOMPARE(quorvel::qText(quorvel::tickLabel(t.value, t.step)),
             QString::number(t.value, t.format, t.precision));
  }
  // The crosshair is found by comparing pictures from before and after the move, so the test needs
  // neither its colour nor its dash pattern.
  const QImage before = widget_->grab().toImage();
  sendMouse(*widget_, QEvent::MouseMove, {451, 300}, Qt::NoButton);
  const QImage after = widget_->grab().toImage();
  const double scale = after.devicePixelRatio();
  int changed = 0;
  // Of the 250 rows compared, more than 50 must differ; the gaps between dashes leave the others
  // unchanged.
  for (int y = 150; y < 400; ++y) {
    const QPoint p(qRound(451 * scale), qRound(y * scale));
    if (before.pixel(p) != after.pixel(p)) ++changed;
  }
  QVERIFY(changed > 50);  // the dashed line down the pointer's column
}

void PlotWidgetTest::savesPngWithBothCurves() {
  widget_->setView(kView);
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.png");
  QVERIFY(widget_->savePicture(path));
  const QImage image(path);
  // The PNG has twice the widget's width and height, here 1200 by 800, hence the scale of 2 below.
  QCOMPARE(image.size(), widget_->size() * 2);
  verifyBothCurves(image, 2);
}

void PlotWidgetTest::savesSvgWithBothCurves() {
  widget_->setView(kView);
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.svg");
  QVERIFY(widget_->savePicture(path));
  QSvgRenderer svg(path);
  QVERIFY(svg.isValid());
  // The SVG is drawn back at the widget's own size, so the same pixel checks apply with scale 1. A
  // new QImage has undefined contents and must be filled first.
  QImage image(widget_->size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  svg.render(&painter);
  // Painting has to end before the image is read.
  painter.end();
  verifyBothCurves(image, 1);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The formulas must be stored as text in the SVG, not only as drawn shapes.
  QVERIFY(text.contains("x^3-3x"));
  QVERIFY(text.contains("3*x^2-3"));
}

void PlotWidgetTest::copiesPicture() {
  widget_->setView(kView);
  widget_->copyPicture();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QVERIFY(data->hasImage());
  // The clipboard image has the PNG's doubled scale, and an SVG is offered beside it.
  verifyBothCurves(qvariant_cast<QImage>(data->imageData()), 2);
  QVERIFY(QSvgRenderer(data->data("image/svg+xml")).isValid());
}

// Either side of a pole of tan(x) the curve runs out of the picture, at the top on the left.
void PlotWidgetTest::polesReachTheEdges() {
  const std::vector<Curve> curves{
      {"f(x)", "tan(x)", kBlueCurve, [](double x) { return std::tan(x); }}};
  const PlotView view{-3, 3, -5, 5};
  const QSize size(600, 400);
  // Sampling and painting are called directly here, without the widget or its thread, so there is
  // nothing to wait for.
  const QImage image =
      quorvel::plotImage(size, view,
                         quorvel::sampleFrame(std::make_shared<const std::vector<Curve>>(curves),
                                              view, quorvel::plotSize(size)));
  const double pole = quorvel::toPixel(view, size, {std::numbers::pi / 2, 0}).x();
  // tan(x) is 5, the top of the view, at about 1.373, and -5 at about 1.768; the pole lies between
  // them at about 1.571.
  const double top = quorvel::toPixel(view, size, {std::atan(5.0), 0}).x();
  const double bottom = quorvel::toPixel(view, size, {std::numbers::pi - std::atan(5.0), 0}).x();
  QVERIFY(colourNear(image, {top, 1}, kBlue, 2));
  QVERIFY(colourNear(image, {bottom, 398}, kBlue, 2));
  // No line joins the two sides down the pole's own column.
  QVERIFY(!colourNear(image, {pole, 200}, kBlue, 1));
}

// sin(1/x) near 0 swings faster than the pixels: the band from -1 to 1 is filled.
void PlotWidgetTest::fastSwingsFillTheirBand() {
  const std::vector<Curve> curves{
      {"f(x)", "sin(1/x)", kRedCurve, [](double x) { return std::sin(1 / x); }}};
  const PlotView view{-0.05, 0.05, -1.5, 1.5};
  const QSize size(600, 400);
  const QImage image =
      quorvel::plotImage(size, view,
                         quorvel::sampleFrame(std::make_shared<const std::vector<Curve>>(curves),
                                              view, quorvel::plotSize(size)));
  // With 600 pixels across 0.1, one pixel at x = 0.003 changes 1/x by about 18, nearly three full
  // swings, so a single sample per pixel would leave gaps in the band.
  for (double x : {-0.004, 0.003}) {
    for (double y : {-0.9, 0.0, 0.9}) {
      QVERIFY2(colourNear(image, quorvel::toPixel(view, size, {x, y}), kRed, 1),
               qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
  }
  // 1.3 is inside the view but above anything sine can reach, so the fill must stop before it.
  QVERIFY(!colourNear(image, quorvel::toPixel(view, size, {0.003, 1.3}), kRed, 2));
}

// The main made here creates the QApplication that the widgets and the clipboard need. The moc
// file is included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PlotWidgetTest)
#include "plot_widget_test.moc"
