// The 求值 tab: values, slope and tangent at the point typed, the table of
// higher orders filled in off the event thread, and a newer differentiation
// superseding an older one.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include "details_window.h"
#include "orders_table.h"
#include "plot_tab.h"
#include "plot_widget.h"
#include "values_tab.h"

using quorvel::Differentiation;

// The labels for value, slope and tangent are read right after a call, while the table of orders
// is polled because it fills in later. Widgets are found by object name, so those names are part
// of what the tests rely on.
class ValuesTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { tab_ = std::make_unique<quorvel::ValuesTab>(); }
  void cleanup() { tab_.reset(); }

  void valuesAndTangentAtThePoint_data();
  void valuesAndTangentAtThePoint();
  void higherOrdersWithTheirValues();
  void aMissingOrderSaysWhy_data();
  void aMissingOrderSaysWhy();
  void aNewerDifferentiationSupersedes();
  void fullTextOfTheSelectedOrder();
  void isATabOfTheDetailsWindow();
  void pickedOrderIsThePlotsThirdCurve();

 private:
  QString label(const char* name) const { return tab_->findChild<QLabel*>(name)->text(); }
  QTableWidget* table() const { return tab_->findChild<QTableWidget*>("orders"); }
  // Rows count from the first order in the table: order 2 is row 0 and order 3 is row 1. Column 1
  // holds the derivative's text and column 2 its value at the point. The item must exist, as it is
  // dereferenced unchecked.
  QString cell(int order, int column) const {
    return table()->item(order - quorvel::kFirstTableOrder, column)->text();
  }
  // The point is set before the differentiation, so the labels are worked out for the new point as
  // soon as the call returns.
  void show(const char* input, const char* result, const char* point) {
    tab_->findChild<QLineEdit*>("point")->setText(point);
    tab_->showDifferentiation(Differentiation{input, result, {}});
  }

  std::unique_ptr<quorvel::ValuesTab> tab_;
};

void ValuesTabTest::valuesAndTangentAtThePoint_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("point");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("slope");
  QTest::addColumn<QString>("tangent");

  QTest::newRow("cubic") << "x^3"
                         << "3*x^2"
                         << "2"
                         << "8"
                         << "12"
                         << "y = 12*(x-2)+8";
  // The point may be an expression. At -0.5 the slope is 2*(-0.5) = -1, written as a bare minus
  // sign, and x-(-0.5) becomes x+0.5.
  QTest::newRow("negative point") << "x^2"
                                  << "2*x"
                                  << "-1/2"
                                  << "0.25"
                                  << "-1"
                                  << "y = -(x+0.5)+0.25";
  // A slope of 1, a point at 0 and a value of 0 each drop out of the tangent, leaving y = x.
  QTest::newRow("through the origin") << "sin(x)"
                                      << "cos(x)"
                                      << "0"
                                      << "0"
                                      << "1"
                                      << "y = x";
  QTest::newRow("flat") << "x^2+1"
                        << "2*x"
                        << "0"
                        << "1"
                        << "0"
                        << "y = 1";
  // The double nearest to pi/2 is not pi/2 itself, so its cosine is about 6E-17. The slope is
  // shown as computed, and the tangent is not flattened to y = 1.
  QTest::newRow("pi") << "sin(x)"
                      << "cos(x)"
                      << "pi/2"
                      << "1"
                      << "6.12323399573677E-17"
                      << "y = 6.12323399573677E-17*(x-1.5707963267949)+1";
  // The slope comes from the result text alone, and 1/x at -1 is -1 even though ln(-1) has no
  // value. The tangent needs both, so it is undefined.
  QTest::newRow("outside the domain") << "ln(x)"
                                      << "1/x"
                                      << "-1"
                                      << "无定义"
                                      << "-1"
                                      << "无定义";
  // A text that cannot be read says why, with the reader's first warning on it.
  QTest::newRow("malformed input") << "x^"
                                   << "x^*/x"
                                   << "1"
                                   << "无法求值：“^”的右边没有内容"
                                   << "无法求值：“^”后面紧跟着“*”"
                                   << "无法求值：“^”的右边没有内容";
  // Value and slope fail for different reasons because each reads its own text. The tangent
  // repeats the reason given for the value.
  QTest::newRow("unknown function") << "foo(x)"
                                    << "?"
                                    << "1"
                                    << "无法求值：未知的函数名“foo”"
                                    << "无法求值：结果中含有“?”：式子里有引擎不认识的函数"
                                    << "无法求值：未知的函数名“foo”";
  // Here only the result cannot be read: x^2 at 1 still gives 1, and the tangent takes over the
  // reason given for the slope.
  QTest::newRow("a result too deep to read")
      << "x^2" << QStringLiteral("x") + QStringLiteral("+x").repeated(2000) << "1"
      << "1"
      << "无法求值：运算嵌套超过 2000 层"
      << "无法求值：运算嵌套超过 2000 层";
}

void ValuesTabTest::valuesAndTangentAtThePoint() {
  QFETCH(QString, input);
  QFETCH(QString, result);
  QFETCH(QString, point);
  // The temporary byte arrays live until the end of this statement, long enough for show() to use
  // their pointers.
  show(input.toUtf8().constData(), result.toUtf8().constData(), point.toUtf8().constData());
  QTEST(label("value"), "value");
  QTEST(label("slope"), "slope");
  QTEST(label("tangent"), "tangent");
  // The tab itself is not shown, so isVisible() would be false whatever the note's state.
  // isVisibleTo() asks whether the note would appear along with the tab.
  QVERIFY(!tab_->findChild<QLabel*>("pointNote")->isVisibleTo(tab_.get()));
}

void ValuesTabTest::higherOrdersWithTheirValues() {
  show("x^4", "4*x^3", "2");
  // Waits for order 10, the last one checked here; the lower orders are then compared without
  // waiting.
  QTRY_COMPARE(cell(10, 1), QString("0"));
  QCOMPARE(cell(2, 1), QString("12*x^2"));
  QCOMPARE(cell(2, 2), QString("48"));
  QCOMPARE(cell(3, 1), QString("24*x"));
  QCOMPARE(cell(4, 1), QString("24"));
  QCOMPARE(cell(4, 2), QString("24"));
  QCOMPARE(cell(5, 2), QString("0"));
  QTRY_VERIFY(!tab_->findChild<QLabel*>("progress")->isVisibleTo(tab_.get()));

  // A new point changes the values, not the texts.
  tab_->findChild<QLineEdit*>("point")->setText("x");
  QVERIFY(tab_->findChild<QLabel*>("pointNote")->isVisibleTo(tab_.get()));
  QCOMPARE(cell(2, 2), QString());
  tab_->findChild<QLineEdit*>("point")->setText("1");
  QCOMPARE(label("value"), QString("1"));
  // 12*x^2 at 1 is 12, compared without waiting: a new point recomputes values from the orders
  // already there.
  QCOMPARE(cell(2, 2), QString("12"));
  QCOMPARE(cell(2, 1), QString("12*x^2"));
}

void ValuesTabTest::aMissingOrderSaysWhy_data() {
  QTest::addColumn<QString>("first");  // the first derivative, as the main window gives it
  QTest::addColumn<QString>("second");
  // 3+4*8200 = 32803 characters, just past the limit of 32767, so this derivative is refused
  // before any work on it.
  QTest::newRow("the first too long to differentiate")
      << QStringLiteral("x^2") + QStringLiteral("+x^2").repeated(8200)
      << "（没有这一阶：上一阶导数超过引擎求导的上限 32767 个字符）";
  // Only 4*700+1+700 = 3501 characters, well within the input limit. It is the expression growing
  // during differentiation that passes the other bound.
  QTest::newRow("a text past the engine's bound on the way")
      << QStringLiteral("sin(").repeated(700) + "x" + QStringLiteral(")").repeated(700)
      << "（没有这一阶：求导途中的式子超过引擎的上限 1048576 个字符）";
  QTest::newRow("no result") << "x*"
                             << "（没有这一阶：引擎没有给出结果）";
}

void ValuesTabTest::aMissingOrderSaysWhy() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  tab_->findChild<QLineEdit*>("point")->setText("1");
  // The input is left empty because the table is built on from the first derivative alone.
  tab_->showDifferentiation(Differentiation{"", first.toStdString(), {}});
  QTRY_COMPARE(cell(2, 1), second);
  // No value of an order that is not there, and no order after it.
  QCOMPARE(cell(2, 2), QString());
  QCOMPARE(cell(3, 1), QString());
  QTRY_VERIFY(!tab_->findChild<QLabel*>("progress")->isVisibleTo(tab_.get()));
}

void ValuesTabTest::aNewerDifferentiationSupersedes() {
  // The first one's higher orders grow long; the second one's are short.
  show("sin(x)*exp(x)^x/ln(x)", "cos(x)*exp(x)^x/ln(x)", "1");
  // Replaces the first differentiation while its orders may still be in progress. All cells must
  // then belong to x^2: order 2 is 2 at every point, and the slope at 3 is 2*3 = 6.
  show("x^2", "2*x", "3");
  QTRY_COMPARE(cell(10, 1), QString("0"));
  QCOMPARE(cell(2, 1), QString("2"));
  QCOMPARE(cell(2, 2), QString("2"));
  QCOMPARE(cell(3, 1), QString("0"));
  QCOMPARE(label("slope"), QString("6"));
}

void ValuesTabTest::fullTextOfTheSelectedOrder() {
  show("x^3", "3*x^2", "1");
  QTRY_COMPARE(cell(3, 1), QString("6"));
  // Row 0 is the second derivative, 6*x for x^3; selecting its cell is enough to fill the text
  // box.
  table()->setCurrentCell(0, 1);
  QCOMPARE(tab_->findChild<QPlainTextEdit*>("orderText")->toPlainText(), QString("6*x"));
}

void ValuesTabTest::isATabOfTheDetailsWindow() {
  QStringList titles;
  for (const auto& tab : quorvel::MakeDetailsTabs()) titles << tab->title();
  QVERIFY(titles.contains("求值"));
}

// The tabs are used without a details window, so the link from the table's selection to the plot
// has to come from MakeDetailsTabs itself.
void ValuesTabTest::pickedOrderIsThePlotsThirdCurve() {
  auto tabs = quorvel::MakeDetailsTabs();
  quorvel::ValuesTab* values = nullptr;
  quorvel::PlotTab* plot = nullptr;
  for (const auto& tab : tabs) {
    // The check keeps the first match; without it the cast on a later tab would reset the pointer
    // to null.
    if (!values) values = qobject_cast<quorvel::ValuesTab*>(tab.get());
    if (!plot) plot = qobject_cast<quorvel::PlotTab*>(tab.get());
    tab->showDifferentiation(Differentiation{"x^3", "3*x^2", {}});
  }
  QVERIFY(values && plot);
  auto* orders = values->findChild<QTableWidget*>("orders");
  // The item may not exist until the order is filled in, so it is tested before its text is read.
  QTRY_VERIFY(orders->item(1, 1) && orders->item(1, 1)->text() == "6");
  orders->setCurrentCell(1, 1);
  const auto& curves = *plot->plot()->model().curves();
  // Has to come before the third curve is read: a failed QCOMPARE leaves the test, so curves[2] is
  // not reached when it is absent.
  QCOMPARE(curves.size(), std::size_t{3});
  // The third derivative of x^3 is 6 everywhere, whereas x^3 and 3*x^2 would give 125 and 75 at 5,
  // so the value shows which order was drawn.
  QCOMPARE(curves[2].f(5), 6.0);
}

QTEST_MAIN(ValuesTabTest)
#include "values_tab_test.moc"
