// The 过程 tab: the steps of the latest differentiation as a foldable tree,
// the copy button, a newer differentiation superseding an older one, and no
// notice shown a second time.
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "details_window.h"
#include "steps_tab.h"

using quorvel::Differentiation;

// Each test feeds a tab of its own, waits until the steps are there, and then reads the tree or
// the plain text made from the same steps.
class StepsTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { tab_ = std::make_unique<quorvel::StepsTab>(); }
  void cleanup() { tab_.reset(); }

  void eachStepFoldsOverItsDetailsAndSubsteps();
  void copiesAllStepsAsPlainText();
  void aNewerDifferentiationSupersedes();
  void noStepForXItselfAndNoNoticeBox();
  void comesRightAfterTheSimplifiedForm();

 private:
  QTreeWidget* tree() const { return tab_->findChild<QTreeWidget*>("steps"); }
  QPushButton* copy() const { return tab_->findChild<QPushButton*>("copySteps"); }
  // The result is passed on as given, so a test can pair an input with whatever result it needs.
  void show(const char* input, const char* result) {
    tab_->showDifferentiation(Differentiation{input, result, {}});
  }
  // The button alone is not enough: for x the tree gets a message row while the button stays
  // disabled, and waiting for the button would time out.
  bool ready() const { return copy()->isEnabled() || tree()->topLevelItemCount() > 0; }

  std::unique_ptr<quorvel::StepsTab> tab_;
};

void StepsTabTest::eachStepFoldsOverItsDetailsAndSubsteps() {
  show("2x^3", "6*x^2");
  QTRY_VERIFY(ready());
  QCOMPARE(tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* whole = tree()->topLevelItem(0);
  QCOMPARE(whole->text(0), "1 求 (2*x^3)′，用积的求导法则 (uv)′ = u′v + v′u");
  QVERIFY(whole->isExpanded());
  QStringList details;
  // The three detail lines come first and the substep follows as the fourth child.
  for (int i = 0; i < 4; ++i) details << whole->child(i)->text(0);
  QCOMPARE(details, QStringList({"u = 2，v = x^3", "u′ = 0，v′ = 3*x^2", "结果：(2*x^3)′ = 6*x^2",
                                 "1.1 求 (x^3)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′"}));
  QTreeWidgetItem* power = whole->child(3);
  // Just the three detail lines: the x inside x^3 gets no substep of its own.
  QCOMPARE(power->childCount(), 3);
  QCOMPARE(power->child(2)->text(0), "结果：(x^3)′ = 3*x^2");
  tree()->collapseItem(whole);
  QVERIFY(!whole->isExpanded());
}

void StepsTabTest::copiesAllStepsAsPlainText() {
  show("sin(x)^2", "2*sin(x)*cos(x)");
  QTRY_VERIFY(copy()->isEnabled());
  // Emptied first, so that text from an earlier copy cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  copy()->click();
  const QString text = QGuiApplication::clipboard()->text();
  QCOMPARE(text, tab_->stepsText());
  QVERIFY(text.startsWith("1 求 (sin(x)^2)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′\n"));
  // Each level of substeps indents by two spaces; the details of 1.1 therefore stand at four.
  QVERIFY(text.contains("\n  1.1 求 (sin(x))′，用复合函数的求导法则 f(u)′ = f′(u)·u′\n"));
  // The closing line after the last step, as the command line's --steps ends.
  QVERIFY(text.endsWith("    结果：(sin(x))′ = cos(x)\n化简得 sin(2*x)\n"));
}

void StepsTabTest::aNewerDifferentiationSupersedes() {
  // 3001 terms make the first job long enough to be still under way when x^2 arrives.
  std::string longSum = "x";
  for (int i = 0; i < 3000; ++i) longSum += "+x";
  show(longSum.c_str(), "3001");
  show("x^2", "2*x");
  QTRY_VERIFY(copy()->isEnabled());
  // Gives steps of the long sum time to turn up late, where they would add to or replace the row
  // checked below.
  QTest::qWait(50);
  QCOMPARE(tree()->topLevelItemCount(), 1);
  QCOMPARE(tree()->topLevelItem(0)->text(0), "1 求 (x^2)′，用幂函数的求导法则 (uⁿ)′ = n·uⁿ⁻¹·u′");
}

void StepsTabTest::noStepForXItselfAndNoNoticeBox() {
  show("x", "1");
  QTRY_VERIFY(ready());
  QCOMPARE(tree()->topLevelItem(0)->text(0), "没有求导步骤：结果 1 不需要用求导法则");
  QVERIFY(!copy()->isEnabled());

  show("abs(x)", "?");
  // Waits for the button and not for ready(), which would also accept a row left over from x.
  QTRY_VERIFY(copy()->isEnabled());
  QVERIFY(tab_->stepsText().contains("  提示：未知函数:abs\n"));
  // topLevelWidgets() lists hidden windows too, so a box that was created but not shown would also
  // be found.
  for (QWidget* widget : QApplication::topLevelWidgets())
    QVERIFY(qobject_cast<QMessageBox*>(widget) == nullptr);
}

void StepsTabTest::comesRightAfterTheSimplifiedForm() {
  QStringList titles;
  for (const auto& tab : quorvel::MakeDetailsTabs()) titles << tab->title();
  // Only the first two places are fixed; tabs after them may change freely.
  QCOMPARE(titles.mid(0, 2), QStringList({"化简", "过程"}));
}

QTEST_MAIN(StepsTabTest)
#include "steps_tab_test.moc"
