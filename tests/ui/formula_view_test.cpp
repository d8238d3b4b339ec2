// FormulaView: every result of the expression table typeset and painted, the
// plain line past the bound and for what cannot be read, the copies as
// MathML and as pictures; the forms that follow what the student types, in
// 核对 and above the details window's input.
#include <fstream>

#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "check_tab.h"
#include "dao_engine.h"
#include "details_window.h"
#include "formula_view.h"
#include "frm_main.h"
#include "mathml.h"
#include "steps_tab.h"
#include "values_tab.h"

using quorvel::Formula;
using quorvel::FormulaView;

namespace {

// Whether an image holds any pixel that is not its background's.
bool HasInk(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return true;
  return false;
}

// The glyph runs of a drawing, joined: what a reader sees, without the bars and brackets.
QString Glyphs(const Formula& formula) {
  QString glyphs;
  if (formula.drawing)
    for (const quorvel::typeset::GlyphRun& run : formula.drawing->glyphs)
      glyphs += QString::fromStdString(run.text);
  return glyphs;
}

const char kUnreadable[] = "这个式子还读不出来，不排版。";

}  // namespace

class FormulaViewTest : public QObject {
  Q_OBJECT

 private slots:
  void advancesAreTheFontsOwn();
  void everyTableResultIsDrawn();
  void plainLineInPlaceOfADrawing_data();
  void plainLineInPlaceOfADrawing();
  void tallerFormsGetTallerViews();
  void copiesMathMlAndPictures();
  void aWideFormulaScrollsAndPaintsWhatIsInView();
  void answerIsReadAsItIsTyped_data();
  void answerIsReadAsItIsTyped();
  void detailsInputFollowsTheMainWindow();
  void eachStepIsTypesetWhenPicked();
  void valuesShowFAndThePickedOrder();
};

// Remembered or measured afresh, an advance is the one of the style's own font, and the
// levels get smaller.
void FormulaViewTest::advancesAreTheFontsOwn() {
  using quorvel::typeset::Shape;
  using quorvel::typeset::Style;
  const quorvel::FormulaFonts fonts(QGuiApplication::font());
  const auto own = [&](const std::string& text, Style style) {
    return QFontMetricsF(fonts.font(style)).horizontalAdvance(QString::fromStdString(text));
  };
  for (int round = 0; round < 2; ++round)
    for (const Style style : {Style{Shape::Upright, 0}, Style{Shape::Italic, 0},
                              Style{Shape::Upright, 1}, Style{Shape::Italic, 2}})
      for (const std::string text : {"x", "sin", "12", "x"})
        QCOMPARE(fonts.Advance(text, style), own(text, style));
  // Past the cache's size, the numbers met before are measured again.
  for (int i = 0; i < 5000; ++i) fonts.Advance(std::to_string(i), Style{});
  QCOMPARE(fonts.Advance("4999", Style{}), own("4999", Style{}));
  QCOMPARE(fonts.Advance("x", Style{Shape::Italic, 0}), own("x", Style{Shape::Italic, 0}));
  QVERIFY(fonts.Ascent(0) > fonts.Ascent(1) && fonts.Ascent(1) > fonts.Ascent(2));
  QVERIFY(fonts.AxisHeight(0) > 0 && fonts.AxisHeight(0) < fonts.Ascent(0));
  QVERIFY(fonts.font(Style{Shape::Italic, 0}).italic());
}

// What the window shows of a result is never blank, and every glyph run is painted.
void FormulaViewTest::everyTableResultIsDrawn() {
  std::ifstream table(QUORVEL_BENCH_TABLE);
  quorvel::DaoEngine engine;
  FormulaView view;
  int rows = 0;
  for (std::string input; std::getline(table, input); ++rows) {
    const std::string result = engine.Differentiate(input);
    view.setText(result);
    const QByteArray row = QByteArray::fromStdString(input + " -> " + result);
    QVERIFY2(view.formula().drawing.has_value(), row.constData());
    QVERIFY2(!view.formula().drawing->glyphs.empty(), row.constData());
    QVERIFY2(view.plainLine().isEmpty(), row.constData());
    QVERIFY2(HasInk(view.picture(1)), row.constData());
  }
  QVERIFY(rows > 50);
}

void FormulaViewTest::plainLineInPlaceOfADrawing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("drawn");
  QTest::addColumn<QString>("line");

  // x^2+x^2+…: as long as asked, or one character short when the terms do not fit.
  const auto sumOf = [](std::size_t length) {
    return QStringLiteral("x^2").append(QStringLiteral("+x^2").repeated((length - 3) / 4));
  };
  const std::size_t bound = quorvel::typeset::kMaxTypesetLength;
  const QString atBound = sumOf(bound);
  QCOMPARE(std::size_t(atBound.size()), bound - 1);
  QTest::newRow("at the bound") << atBound << true << QString();
  const QString past = atBound + "+x";
  QTest::newRow("past the bound") << past << false
                                  << QString::fromStdString(quorvel::typeset::TooLongToTypeset(
                                         std::size_t(past.size())));
  QTest::newRow("half typed") << "sin(" << false << kUnreadable;
  QTest::newRow("an operator at the end") << "2x+" << false << kUnreadable;
  QTest::newRow("empty") << "" << false << QString();
}

// Past the bound the picture would be screens wide: one line says why there is none.
void FormulaViewTest::plainLineInPlaceOfADrawing() {
  QFETCH(QString, text);
  QFETCH(bool, drawn);
  QFETCH(QString, line);

  FormulaView view;
  view.setText("x^2");
  view.setText(text.toStdString());
  QCOMPARE(view.formula().drawing.has_value(), drawn);
  QCOMPARE(view.plainLine(), line);
  QCOMPARE(HasInk(view.picture(1)), drawn || !line.isEmpty());
  QCOMPARE(view.accessibleName(), drawn ? text : line);
}

// A fraction stacks two lines and a power raises its exponent: the view grows to show them whole.
void FormulaViewTest::tallerFormsGetTallerViews() {
  FormulaView view;
  view.setText("x+1");
  const int line = view.height();
  const QSize linePicture = view.picture(1).size();
  view.setText("(x+1)/(x-1)");
  QVERIFY(view.height() > line);
  QVERIFY(view.picture(1).height() > linePicture.height());
  view.setText("x^(2^x)");
  QVERIFY(view.height() > line);
  QCOMPARE(view.picture(2).size(), view.picture(1).size() * 2);
}

// A formula wider than the view gets a scroll bar; wherever it is scrolled, what is in view is
// painted.
void FormulaViewTest::aWideFormulaScrollsAndPaintsWhatIsInView() {
  FormulaView view;
  view.resize(200, 60);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Glyphs only: no bar or bracket that would be painted whatever the glyphs' fate.
  std::string sum = "x";
  for (int i = 2; i < 200; ++i) sum += "+x^" + std::to_string(i);
  view.setText(sum);
  QScrollBar* bar = view.horizontalScrollBar();
  QVERIFY(bar->maximum() > 10 * view.width());
  for (const int at : {0, bar->maximum() / 2, bar->maximum()}) {
    bar->setValue(at);
    QImage shown = view.viewport()->grab().toImage();
    QVERIFY2(HasInk(shown), qPrintable(QString::number(at)));
  }
}

// MathML goes on the clipboard as text and as the type office programs paste as an equation;
// the picture as PNG and SVG.
void FormulaViewTest::copiesMathMlAndPictures() {
  FormulaView view;
  view.setText("sqrt(x)/(1+x^2)");
  view.copyMathMl();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data);
  const std::string mathMl = *quorvel::typeset::MathMlOfText("sqrt(x)/(1+x^2)");
  QVERIFY(mathMl.find("<msqrt>") != std::string::npos);
  QCOMPARE(data->text(), QString::fromStdString(mathMl));
  QCOMPARE(data->data("application/mathml+xml"), QByteArray::fromStdString(mathMl));

  view.copyPicture();
  data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data && data->hasImage());
  QVERIFY(HasInk(qvariant_cast<QImage>(data->imageData())));
  QVERIFY(data->data("image/svg+xml").contains("<svg"));

  view.copyLatex();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\\frac{\\sqrt{x}}{1+x^{2}}"));
}

void FormulaViewTest::answerIsReadAsItIsTyped_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("glyphs");
  QTest::addColumn<QString>("line");

  QTest::newRow("a product written side by side") << "2x"
                                                  << "2x" << QString();
  QTest::newRow("an operator with nothing after it") << "2x+" << QString() << kUnreadable;
  QTest::newRow("then a term") << "2x+1"
                               << "2x+1" << QString();
  QTest::newRow("backspace to an open bracket") << "2x+1\b\b\b(" << QString() << kUnreadable;
}

// 核对 shows the answer as read at each key, before Enter checks it.
void FormulaViewTest::answerIsReadAsItIsTyped() {
  QFETCH(QString, typed);
  QFETCH(QString, glyphs);
  QFETCH(QString, line);

  quorvel::CheckTab tab;
  tab.show();
  auto* answer = tab.findChild<QLineEdit*>("answer");
  auto* formula = tab.findChild<FormulaView*>("answerFormula");
  QVERIFY(answer && formula);
  for (const QChar c : typed) {
    if (c == '\b')
      QTest::keyClick(answer, Qt::Key_Backspace);
    else
      QTest::keyClicks(answer, QString(c));
  }
  QCOMPARE(QString::fromStdString(formula->formula().text), answer->text());
  QCOMPARE(Glyphs(formula->formula()), glyphs);
  QCOMPARE(formula->plainLine(), line);
}

// The input above the details is the main window's box as it is now, not as last differentiated.
void FormulaViewTest::detailsInputFollowsTheMainWindow() {
  quorvel::FrmMain window;
  window.show();
  auto* text1 = window.findChild<QLineEdit*>("Text1");
  QVERIFY(text1);
  QTest::keyClick(text1, Qt::Key_Return);
  QTest::keyClick(window.findChild<QLabel*>("Label5"), Qt::Key_Return);
  auto* details = window.findChild<quorvel::DetailsWindow*>("DetailsWindow");
  QVERIFY(details && details->isVisible());
  auto* input = details->findChild<FormulaView*>("inputFormula");
  auto* result = details->findChild<FormulaView*>("resultFormula");
  QVERIFY(input && result);
  // sin x x² as a textbook writes it: no brackets around a lone argument, no product sign.
  QCOMPARE(Glyphs(input->formula()), QStringLiteral("sinxx2"));

  text1->selectAll();
  QTest::keyClicks(text1, "1/x");
  QCOMPARE(input->formula().text, std::string("1/x"));
  QVERIFY(input->formula().drawing && !input->formula().drawing->rules.empty());
  // The result stays that of the last differentiation until the next one.
  QCOMPARE(result->formula().text, window.findChild<QLineEdit*>("Text2")->text().toStdString());
  QVERIFY(result->formula().text != "-1/x^2");
}

namespace {

// The name of each row under the picked step, with the glyphs of its form.
QStringList StepFormulas(const QWidget& tab) {
  QStringList rows;
  const auto* form = qobject_cast<QFormLayout*>(tab.findChild<QWidget*>("stepFormulas")->layout());
  for (int row = 0; row < form->rowCount(); ++row) {
    const auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
    const auto* view =
        qobject_cast<FormulaView*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
    rows << label->text() + " " + Glyphs(view->formula());
  }
  return rows;
}

}  // namespace

// The first step is picked when the steps come; a substep's formulas replace it when it is picked.
void FormulaViewTest::eachStepIsTypesetWhenPicked() {
  quorvel::StepsTab tab;
  tab.show();
  quorvel::DaoEngine engine;
  tab.showDifferentiation({"x*sin(x)", engine.Differentiate("x*sin(x)"), {}});
  auto* tree = tab.findChild<QTreeWidget*>("steps");
  QTRY_VERIFY(tree->topLevelItemCount() > 0);
  const QStringList whole = StepFormulas(tab);
  QCOMPARE(whole.value(0), QStringLiteral("式子 xsinx"));
  QVERIFY(whole.contains(QStringLiteral("u = x")));
  QVERIFY(whole.contains(QStringLiteral("v = sinx")));
  QVERIFY(whole.last().startsWith(QStringLiteral("结果 ")));

  // A detail line stands for the step it is under.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  QCOMPARE(StepFormulas(tab), whole);
  QTreeWidgetItem* substep = nullptr;
  for (int i = 0; i < tree->topLevelItem(0)->childCount() && !substep; ++i)
    if (tree->topLevelItem(0)->child(i)->childCount() > 0)
      substep = tree->topLevelItem(0)->child(i);
  QVERIFY(substep);
  tree->setCurrentItem(substep);
  QCOMPARE(StepFormulas(tab).value(0), QStringLiteral("式子 sinx"));

  // The closing line, where the simplified form differs from the result, typesets that form.
  QTreeWidgetItem* closing = tree->topLevelItem(tree->topLevelItemCount() - 1);
  QCOMPARE(closing->text(0), QStringLiteral("化简得 x*cos(x)+sin(x)"));
  tree->setCurrentItem(closing);
  QCOMPARE(StepFormulas(tab), QStringList{QStringLiteral("化简得 xcosx+sinx")});

  tab.showDifferentiation({"x^2", engine.Differentiate("x^2"), {}});
  QCOMPARE(StepFormulas(tab), QStringList());
  QTRY_VERIFY(tree->topLevelItemCount() > 0);
  QCOMPARE(tree->topLevelItemCount(), 1);
}

// f as typed, and the order picked in the table as the engine wrote it.
void FormulaViewTest::valuesShowFAndThePickedOrder() {
  quorvel::ValuesTab tab;
  tab.show();
  quorvel::DaoEngine engine;
  tab.showDifferentiation({"2x^3", engine.Differentiate("2x^3"), {}});
  auto* function = tab.findChild<FormulaView*>("functionFormula");
  auto* order = tab.findChild<FormulaView*>("orderFormula");
  QVERIFY(function && order);
  QCOMPARE(Glyphs(function->formula()), QStringLiteral("2x3"));
  auto* table = tab.findChild<QTableWidget*>("orders");
  QTRY_COMPARE(table->item(1, 1)->text(), QStringLiteral("12"));
  table->setCurrentCell(1, 1);
  QCOMPARE(order->formula().text, std::string("12"));
  QVERIFY(order->formula().drawing.has_value());
  table->setCurrentCell(0, 1);
  QCOMPARE(QString::fromStdString(order->formula().text), table->item(0, 1)->text());
  QVERIFY(Glyphs(order->formula()).contains('x'));
}

QTEST_MAIN(FormulaViewTest)
#include "formula_view_test.moc"
