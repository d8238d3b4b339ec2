// The 化简 tab after differentiations: its form and LaTeX, the copy buttons,
// what it says when there is nothing to simplify, and the latest of several
// quick differentiations winning.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "details_window.h"
#include "frm_main.h"
#include "simplify_tab.h"

namespace {

// Matches the accessible name exactly and gives nullptr when no field has it. The tests
// dereference the result unchecked, so a name changed in the tab has to be changed here as well.
QLineEdit* Line(quorvel::SimplifyTab& tab, const QString& name) {
  for (QLineEdit* line : tab.findChildren<QLineEdit*>())
    if (line->accessibleName() == name) return line;
  return nullptr;
}

// Compares the whole caption, which keeps “复制” apart from “复制 LaTeX”.
QPushButton* Button(quorvel::SimplifyTab& tab, const QString& text) {
  for (QPushButton* button : tab.findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// Reads the label afresh on every call, so QTRY_COMPARE can poll it while the tab works.
QString Status(quorvel::SimplifyTab& tab) {
  return tab.findChild<QLabel*>(QStringLiteral("status"))->text();
}

}  // namespace

// Each test hands the tab a finished input and result as text and then polls, because the
// simplified form appears only after showDifferentiation has returned and events have run.
class SimplifyTabTest : public QObject {
  Q_OBJECT

 private slots:
  // The raw result is part of the row and no engine is asked for it, so a row can hold a broken or
  // oversized result that need not belong to its input.
  void showsFormAndLatex_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("latex");
    QTest::addColumn<QString>("status");
    QTest::newRow("x^3/3") << "x^3/3"
                           << "9*x^2/9"
                           << "x^2"
                           << "x^{2}"
                           << "化简完成，并已用数值检验与原始结果一致。";
    // The numerator x-1-(x+1) collapses to -2, and the denominator stays factored.
    QTest::newRow("(x+1)/(x-1)") << "(x+1)/(x-1)"
                                 << "(x-1-(x+1))/(x-1)^2"
                                 << "-2/(x-1)^2"
                                 << "-\\frac{2}{\\left(x-1\\right)^{2}}"
                                 << "化简完成，并已用数值检验与原始结果一致。";
    // With nothing simpler found, the form repeats the raw result instead of staying empty, so it
    // can still be copied and still gets its LaTeX.
    QTest::newRow("x^2.5") << "x^2.5"
                           << "2.5*x^1.5"
                           << "2.5*x^1.5"
                           << "2.5x^{1.5}"
                           << "没有找到比原始结果更简单的形式，下面就是原始结果。";
    // Each result without a search says why.
    QTest::newRow("unknown function") << "abs(x)"
                                      << "?"
                                      << ""
                                      << ""
                                      << "这个结果无法化简：它含有引擎不认识的函数（“?”）。";
    QTest::newRow("empty") << "x*"
                           << ""
                           << ""
                           << ""
                           << "这个结果无法化简：它是空的。";
    QTest::newRow("malformed") << "x^"
                               << "x^*/x"
                               << ""
                               << ""
                               << "这个结果无法化简：它不是一个完整的式子。";
    // 1200 terms at one level each pass the limit of 1000, while the text has only 1+2*1199 = 2399
    // characters, so depth alone stops this row.
    const QString deep = QStringLiteral("x") + QStringLiteral("+x").repeated(1199);
    QTest::newRow("nested too deep") << deep << deep << ""
                                     << ""
                                     << "这个结果太长，无法化简：它的运算嵌套超过化简的上限 1000 "
                                        "层（一连串相加的项，每项算一层）。";
    // 1+2*35000 = 70001 characters, the number the status quotes. Its 35001 terms are too deep as
    // well, so the row also fixes that the length is what gets reported.
    const QString longest = QStringLiteral("x") + QStringLiteral("+x").repeated(35000);
    QTest::newRow("too long")
        << "" << longest << ""
        << ""
        << "这个结果太长，不做化简：它有 70001 个字符，超过化简的上限 65536 个字符。";
  }

  void showsFormAndLatex() {
    QFETCH(QString, input);
    QFETCH(QString, result);
    QFETCH(QString, form);
    QFETCH(QString, latex);
    QFETCH(QString, status);
    quorvel::SimplifyTab tab;
    QCOMPARE(tab.title(), QStringLiteral("化简"));
    tab.showDifferentiation({input.toStdString(), result.toStdString(), {}});
    // Only the status is waited for. The fields and buttons are compared at once afterwards, so
    // the tab has to have them up to date by the time the final status can be seen.
    QTRY_COMPARE(Status(tab), status);
    QCOMPARE(Line(tab, "化简后的结果")->text(), form);
    QCOMPARE(Line(tab, "LaTeX")->text(), latex);
    QVERIFY(Line(tab, "化简后的结果")->isReadOnly());
    // A button is enabled exactly when its own field has text, so the rows that cannot be
    // simplified leave both disabled.
    QCOMPARE(Button(tab, "复制")->isEnabled(), !form.isEmpty());
    QCOMPARE(Button(tab, "复制 LaTeX")->isEnabled(), !latex.isEmpty());
  }

  void copiesFormAndLatex() {
    quorvel::SimplifyTab tab;
    tab.showDifferentiation({"x*ln(x)", "ln(x)+1/x*x", {}});
    QTRY_COMPARE(Line(tab, "化简后的结果")->text(), QStringLiteral("ln(x)+1"));
    Button(tab, "复制")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ln(x)+1"));
    // The second copy has to replace the form put on the clipboard just before, so leftover text
    // cannot pass the next comparison.
    Button(tab, "复制 LaTeX")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\\ln x+1"));
  }

  // Both calls are made without returning to the event loop in between. In the second result x^3^2
  // reads as (x^3)^2 = x^6, so -6*x^2/x^6 gives -6/x^4.
  void theLatestDifferentiationWins() {
    quorvel::SimplifyTab tab;
    tab.showDifferentiation({"x^3/3", "9*x^2/9", {}});
    tab.showDifferentiation({"2/x^3", "(-6*x^2)/x^3^2", {}});
    QTRY_COMPARE(Line(tab, "化简后的结果")->text(), QStringLiteral("-6/x^4"));
    // Nothing older arrives later.
    QTest::qWait(100);
    // An x^2 from the first call, delivered late, would have overwritten the field during the
    // wait.
    QCOMPARE(Line(tab, "化简后的结果")->text(), QStringLiteral("-6/x^4"));
  }

  void isATabOfTheDetailsWindow() {
    quorvel::FrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QLineEdit*>("Text1")->setText("(x+1)/(x-1)");
    window.findChild<QPushButton*>("Command1")->click();
    // The details window is looked up only after this click, which is what brings it up.
    QTest::mouseClick(window.findChild<QLabel*>("Label5"), Qt::LeftButton);
    auto* tabs = window.findChild<quorvel::DetailsWindow*>()->findChild<QTabWidget*>("tabs");
    QVERIFY(tabs);
    // The tab is found by its title, so its position may change. Without a match the index ends at
    // count(), which the check below catches before widget() is called.
    int index = 0;
    while (index < tabs->count() && tabs->tabText(index) != QStringLiteral("化简")) ++index;
    QVERIFY(index < tabs->count());
    auto* tab = qobject_cast<quorvel::SimplifyTab*>(tabs->widget(index));
    QVERIFY(tab);
    QTRY_COMPARE(Line(*tab, "化简后的结果")->text(), QStringLiteral("-2/(x-1)^2"));
    // The main window keeps the raw result.
    QCOMPARE(window.findChild<QLineEdit*>("Text2")->text(), QStringLiteral("(x-1-(x+1))/(x-1)^2"));
  }

  void saysWhileItWorks() {
    quorvel::SimplifyTab tab;
    tab.showDifferentiation({"x^3/3", "9*x^2/9", {}});
    // This check and the next run before control returns to the event loop, so they see the state
    // showDifferentiation leaves behind: a working notice and nothing to copy yet.
    QCOMPARE(Status(tab), QStringLiteral("正在化简…"));
    QVERIFY(!Button(tab, "复制")->isEnabled());
    QTRY_COMPARE(Line(tab, "化简后的结果")->text(), QStringLiteral("x^2"));
  }
};

QTEST_MAIN(SimplifyTabTest)
#include "simplify_tab_test.moc"
