// The 图像 tab: its title and buttons, the curves it makes of a differentiation,
// the third curve of a higher order, and texts that cannot be read.
#include <map>

#include <QPushButton>
#include <QtTest>

#include "plot_tab.h"

using quorvel::Curve;
using quorvel::Differentiation;
using quorvel::PlotTab;

namespace {

using Function = std::function<double(double)>;

// A stand-in for the reader: the few texts these tests use.
quorvel::CurveFactory tableFactory() {
  // std::less<> lets find take a string_view without building a std::string. The table is static,
  // so the lambda below can use it without a capture and the curves may keep their functions after
  // this call returns.
  static const std::map<std::string, Function, std::less<>> known{
      {"x^3-3x", [](double x) { return x * x * x - 3 * x; }},
      {"3*x^2-3", [](double x) { return 3 * x * x - 3; }},
      {"6*x", [](double x) { return 6 * x; }},
      {"6", [](double) { return 6.0; }},
  };
  const auto read = [](std::string_view text) -> Function {
    const auto it = known.find(text);
    // A text outside the table gives an empty Function, not an exception;
    // unreadableTextDrawsNothing relies on that.
    return it == known.end() ? Function() : it->second;
  };
  return {read, read};
}

// Joins each label and text, such as "f(x) = x^3-3x", so one comparison checks the number, order
// and wording of the curves.
QStringList labels(const std::vector<Curve>& curves) {
  QStringList result;
  for (const Curve& curve : curves) result << quorvel::qText(curve.label + " = " + curve.text);
  return result;
}

}  // namespace

// Each slot builds its own PlotTab, so no curves carry over from one test to the next.
class PlotTabTest : public QObject {
  Q_OBJECT

 private slots:
  void titleAndButtons();
  void drawsFunctionAndDerivative();
  void higherOrderIsAThirdCurve();
  void unreadableTextDrawsNothing();
  void readsWithTheReader();
};

void PlotTabTest::titleAndButtons() {
  PlotTab tab(tableFactory());
  QCOMPARE(tab.title(), QStringLiteral("图像"));
  QCOMPARE(tab.findChild<QPushButton*>("savePicture")->text(), QStringLiteral("保存图片…"));
  QCOMPARE(tab.findChild<QPushButton*>("copyPicture")->text(), QStringLiteral("复制图片"));
  QVERIFY(tab.plot()->model().curves()->empty());
}

void PlotTabTest::drawsFunctionAndDerivative() {
  PlotTab tab(tableFactory());
  tab.showDifferentiation({"x^3-3x", "3*x^2-3", {}});
  const std::vector<Curve>& curves = *tab.plot()->model().curves();
  QCOMPARE(labels(curves), QStringList({"f(x) = x^3-3x", "f′(x) = 3*x^2-3"}));
  // At 2 the cubic is 8 - 6 = 2 and its derivative 12 - 3 = 9, so swapped functions would fail
  // here.
  QCOMPARE(curves[0].f(2), 2.0);
  QCOMPARE(curves[1].f(2), 9.0);
  QVERIFY(curves[0].colour != curves[1].colour);
}

void PlotTabTest::higherOrderIsAThirdCurve() {
  PlotTab tab(tableFactory());
  tab.showDifferentiation({"x^3-3x", "3*x^2-3", {}});
  tab.showOrder(3, "6");
  const std::vector<Curve>& curves = *tab.plot()->model().curves();
  QCOMPARE(labels(curves), QStringList({"f(x) = x^3-3x", "f′(x) = 3*x^2-3", "f‴(x) = 6"}));
  QCOMPARE(curves[2].f(-1), 6.0);
  QVERIFY(curves[2].colour != curves[0].colour && curves[2].colour != curves[1].colour);
  // Order 0 with an empty text takes the third curve away. The list is then fetched anew, since
  // the reference above was taken before the change.
  tab.showOrder(0, "");
  QCOMPARE(tab.plot()->model().curves()->size(), std::size_t{2});
  // A new differentiation starts without the higher order of the old one.
  tab.showOrder(2, "6*x");
  tab.showDifferentiation({"x^3-3x", "3*x^2-3", {}});
  QCOMPARE(tab.plot()->model().curves()->size(), std::size_t{2});
}

void PlotTabTest::unreadableTextDrawsNothing() {
  PlotTab tab(tableFactory());
  // Neither text is in the table, so both curves keep their labels but evaluate to NaN.
  tab.showDifferentiation({"sin(x)(", "cos(x)*", {}});
  const std::vector<Curve>& curves = *tab.plot()->model().curves();
  QCOMPARE(labels(curves), QStringList({"f(x) = sin(x)(", "f′(x) = cos(x)*"}));
  QVERIFY(std::isnan(curves[0].f(1)));
  QVERIFY(std::isnan(curves[1].f(1)));
  // Sampling runs off the event thread, so the frame is read only once it has ended; a curve that
  // is NaN everywhere leaves no sampled pieces.
  QTRY_VERIFY(!tab.plot()->isSampling());
  QVERIFY(tab.plot()->frame().sampled[0].empty());
  // A factory with no readers at all must also give NaN, where calling an empty std::function
  // would throw.
  PlotTab withoutFactory(quorvel::CurveFactory{});
  withoutFactory.showDifferentiation({"x^3-3x", "3*x^2-3", {}});
  QVERIFY(std::isnan(withoutFactory.plot()->model().curves()->front().f(1)));
}

void PlotTabTest::readsWithTheReader() {
  // Without an argument the tab uses its own reader instead of the table, so the values below come
  // from parsing the texts.
  PlotTab tab;
  tab.showDifferentiation({"x^3-3x", "3*x^2-3", {}});
  tab.showOrder(2, "6*x");
  const std::vector<Curve>& curves = *tab.plot()->model().curves();
  QCOMPARE(curves[0].f(2), 2.0);
  QCOMPARE(curves[1].f(2), 9.0);
  QCOMPARE(curves[2].f(2), 12.0);
  // A result text may hold a number with its own sign after an operator.
  tab.showDifferentiation({"-x/2", "-1/2", {}});
  QCOMPARE(tab.plot()->model().curves()->at(1).f(3), -0.5);
  tab.showDifferentiation({"ln(x)", "1/x", {}});
  // ln has no real value at -1, and the curve reports that as NaN.
  QVERIFY(std::isnan(tab.plot()->model().curves()->at(0).f(-1)));
}

QTEST_MAIN(PlotTabTest)
#include "plot_tab_test.moc"
