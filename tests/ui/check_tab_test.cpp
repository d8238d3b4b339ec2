// The 核对 tab: the verdict on the answer typed, after Enter or the button; the
// answer's warnings; a verdict forgotten when the answer or the derivative
// changes, and a check superseded by a newer differentiation.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "check_tab.h"
#include "dao_engine.h"
#include "details_window.h"

using quorvel::Differentiation;

// Drives a fresh tab the way a user would: a test hands it a differentiation worked out by a real
// engine, enters an answer, submits it with Return or the button, then reads labels looked up by
// object name. A check finishes later than the key press that starts it, so outcomes are read
// through verdict(), which waits for the progress label to hide. Forgetting an old verdict is
// expected at once and is tested without waiting.
class CheckTabTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before every test function and every data row, so no answer or verdict
  // carries over.
  void init() { tab_ = std::make_unique<quorvel::CheckTab>(); }
  void cleanup() { tab_.reset(); }

  void verdictAfterEnter_data();
  void verdictAfterEnter();
  void theButtonChecksToo();
  void answerWarnings();
  void aChangedAnswerOrDerivativeForgetsTheVerdict();
  void aNewerDifferentiationSupersedesACheck();
  void nothingToCheckBeforeTheFirstDifferentiation();
  void comesLastBeforePractice();

 private:
  QLineEdit* answer() const { return tab_->findChild<QLineEdit*>("answer"); }
  QLabel* label(const char* name) const { return tab_->findChild<QLabel*>(name); }
  void differentiate(const QString& input) {
    quorvel::DaoEngine engine;
    const std::string text = input.toStdString();
    tab_->showDifferentiation(Differentiation{text, engine.Differentiate(text), {}});
  }
  void typeAndCheck(const QString& text) {
    answer()->setText(text);
    QTest::keyClick(answer(), Qt::Key_Return);
  }
  // Waits for the verdict of a check that has started.
  QString verdict() const {
    // QTRY_VERIFY returns without a value on failure, which a function returning QString can't do,
    // hence the lambda. After a timeout the test is marked failed, but the label is still read.
    // The tab is never shown, so isVisible() would be false throughout; isHidden() follows the
    // label's own state.
    [&] { QTRY_VERIFY(label("progress")->isHidden()); }();
    return label("verdict")->text();
  }

  std::unique_ptr<quorvel::CheckTab> tab_;
};

void CheckTabTest::verdictAfterEnter_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("verdict");
  QTest::addColumn<QString>("detail");

  QTest::newRow("textbook form") << "(x+1)/(x-1)"
                                 << "-2/(x-1)^2"
                                 << "正确"
                                 << "导数与答案之差化简为 0";
  // At x = 1 the derivative 2*x*cos(x^2) is 2cos(1) = 1.0806, twice the answer's cos(1) = 0.5403;
  // that factor is the inner derivative 2*x.
  QTest::newRow("missing chain factor")
      << "sin(x^2)"
      << "cos(x^2)"
      << "错误"
      << "在 x = 1 处，导数的值为 1.08060461173628，答案的值为 0.54030230586814。"
         "可能漏乘了内层函数的导数（内层函数 x^2 的导数为 2*x）";
  QTest::newRow("sign") << "cos(x)"
                        << "sin(x)"
                        << "错误"
                        << "在 x = 1 处，导数的值为 -0.841470984807897，答案的值为 "
                           "0.841470984807897。答案与导数只差一个正负号";
  // The derivative exists only for |x| < 1, so x = 1, the point quoted in the rows above, would
  // divide by zero here.
  QTest::newRow("restricted domain") << "arcsin(x)"
                                     << "1/sqrt(1-x^2)"
                                     << "正确"
                                     << "导数与答案之差化简为 0";
  QTest::newRow("does not read") << "x^2"
                                 << "2x+"
                                 << "无法判断"
                                 << "答案无法读取";
  QTest::newRow("empty") << "x^2"
                         << ""
                         << "无法判断"
                         << "没有答案";
}

void CheckTabTest::verdictAfterEnter() {
  QFETCH(QString, input);
  QFETCH(QString, answer);
  QFETCH(QString, verdict);
  QFETCH(QString, detail);
  differentiate(input);
  typeAndCheck(answer);
  // The fetched local hides the method, hence this->. This call must come first, because the
  // detail label is read without waiting.
  QCOMPARE(this->verdict(), verdict);
  QCOMPARE(label("detail")->text(), detail);
  QVERIFY(!label("verdict")->isHidden());
}

void CheckTabTest::theButtonChecksToo() {
  differentiate("x*ln(x)");
  answer()->setText("ln(x)+1");
  QTest::mouseClick(tab_->findChild<QPushButton*>("checkButton"), Qt::LeftButton);
  QCOMPARE(verdict(), QStringLiteral("正确"));
}

void CheckTabTest::answerWarnings() {
  differentiate("sin(x)");
  typeAndCheck("cosx");
  QCOMPARE(verdict(), QStringLiteral("无法判断"));
  QVERIFY(!label("answerWarnings")->isHidden());
  QCOMPARE(label("answerWarnings")->text(),
           QStringLiteral("答案提示：\n第 1 个字符：函数名“cos”后面缺少括号（可改为 cos(x)）"));
  typeAndCheck("cos(x)");
  QCOMPARE(verdict(), QStringLiteral("正确"));
  QVERIFY(label("answerWarnings")->isHidden());
}

void CheckTabTest::aChangedAnswerOrDerivativeForgetsTheVerdict() {
  differentiate("x^2");
  typeAndCheck("2x");
  QCOMPARE(verdict(), QStringLiteral("正确"));
  // setText leaves the cursor at the end, so Backspace turns 2x into 2.
  QTest::keyClick(answer(), Qt::Key_Backspace);
  QVERIFY(label("verdict")->isHidden());

  typeAndCheck("2x");
  QCOMPARE(verdict(), QStringLiteral("正确"));
  differentiate("x^3");
  QVERIFY(label("verdict")->isHidden());
  // The answer stays, to be checked against the new derivative.
  QCOMPARE(answer()->text(), QStringLiteral("2x"));
  QTest::keyClick(answer(), Qt::Key_Return);
  QCOMPARE(verdict(), QStringLiteral("错误"));
}

void CheckTabTest::aNewerDifferentiationSupersedesACheck() {
  // A long derivative whose values take a while to compare.
  QStringList factors;
  // The product rule turns these 79 factors into a sum of 79 long products.
  for (int i = 1; i < 80; ++i) factors << QStringLiteral("sin(%1*x+1)").arg(i);
  differentiate(factors.join(u'*'));
  typeAndCheck("1");
  // Without a check under way here, the rest would pass with nothing superseded.
  QVERIFY(!label("progress")->isHidden());
  differentiate("x^2");
  QVERIFY(label("progress")->isHidden());
  // Keeps events running so that a late result from the dropped check could still arrive and be
  // caught.
  QTest::qWait(1500);
  QVERIFY(label("verdict")->isHidden());
  QVERIFY(label("verdict")->text().isEmpty());
}

void CheckTabTest::nothingToCheckBeforeTheFirstDifferentiation() {
  typeAndCheck("2x");
  QVERIFY(label("progress")->isHidden());
  QVERIFY(label("verdict")->isHidden());
}

// The last of the tabs on the latest differentiation; 练习 stands apart after it.
void CheckTabTest::comesLastBeforePractice() {
  const auto tabs = quorvel::MakeDetailsTabs();
  // Also keeps size() - 2 from wrapping around, as it is unsigned.
  QVERIFY(tabs.size() >= 2);
  const quorvel::DetailsTab* check = tabs[tabs.size() - 2].get();
  QCOMPARE(check->title(), QStringLiteral("核对"));
  QVERIFY(qobject_cast<const quorvel::CheckTab*>(check) != nullptr);
  QCOMPARE(tabs.back()->title(), QStringLiteral("练习"));
  QCOMPARE(answer()->accessibleName(), QStringLiteral("你的答案"));
}

QTEST_MAIN(CheckTabTest)
#include "check_tab_test.moc"
