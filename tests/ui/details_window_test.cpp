// The details window as a user meets it from the main window: opened by its red
// label, following the latest differentiation after the main window has shown
// it, and the warnings on the input marked without interrupting.
#include <functional>
#include <memory>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "box_closer.h"
#include "details_window.h"
#include "frm_main.h"
#include "plot_widget.h"

namespace {

using quorvel::Differentiation;
using quorvel::Warning;

// A tab that hands each differentiation it is given to the test.
// Its own meta-object, so that findChild tells it from the window's other tabs.
class RecordingTab : public quorvel::DetailsTab {
  Q_OBJECT

 public:
  explicit RecordingTab(std::function<void(const Differentiation&)> record)
      : record_(std::move(record)) {
    setObjectName(QStringLiteral("recording"));
  }

  QString title() const override { return QStringLiteral("记录"); }

 protected:
  void take(const Differentiation& latest) override { record_(latest); }
  void refresh() override {}

 private:
  std::function<void(const Differentiation&)> record_;
};

// What the main window showed at the moment the details work ran.
struct Moment {
  QString result;
  bool boxOpen;
  qsizetype boxesClosed;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Warning>)

class DetailsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowBeforeTheFirstDifferentiation();
  void followsTheLatest_data();
  void followsTheLatest();
  void mainResultAndNoticesComeFirst_data();
  void mainResultAndNoticesComeFirst();
  void warningsMarkTheInput_data();
  void warningsMarkTheInput();
  void copyButtonCopiesTheWholeResult();
  void onlyTheTabInFrontWorks();
  void closedItLetsGoOfTheTabs();
  void showsTheLongestResult();
  void closesAloneAndWithTheMainWindow();

 private:
  // Opens the details window from its label, as a click does.
  quorvel::DetailsWindow* openDetails();
  void differentiate(const QString& input);

  std::unique_ptr<quorvel::FrmMain> window_;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  std::unique_ptr<BoxCloser> closer_;
  // The inputs the recording tab was given, in order.
  QStringList seen_;
};

void DetailsWindowTest::init() {
  window_ = std::make_unique<quorvel::FrmMain>();
  Text1 = window_->findChild<QLineEdit*>("Text1");
  Text2 = window_->findChild<QLineEdit*>("Text2");
  QVERIFY(Text1 && Text2);
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  closer_ = std::make_unique<BoxCloser>(window_.get());
  seen_.clear();
}

void DetailsWindowTest::cleanup() {
  closer_.reset();
  window_.reset();
}

quorvel::DetailsWindow* DetailsWindowTest::openDetails() {
  QTest::mouseClick(window_->findChild<QLabel*>("Label5"), Qt::LeftButton);
  auto* details = window_->findChild<quorvel::DetailsWindow*>();
  if (details != nullptr && details->findChild<QWidget*>("recording") == nullptr) {
    details->addTab(std::make_unique<RecordingTab>(
        [this](const Differentiation& latest) { seen_ << QString::fromStdString(latest.input); }));
  }
  return details;
}

void DetailsWindowTest::differentiate(const QString& input) {
  Text1->setText(input);
  QTest::keyClick(Text1, Qt::Key_Return);
}

void DetailsWindowTest::windowBeforeTheFirstDifferentiation() {
  quorvel::DetailsWindow* details = openDetails();
  QVERIFY(details);
  QVERIFY(details->isVisible());
  QVERIFY(details->isWindow());
  QCOMPARE(details->parentWidget(), window_.get());
  QCOMPARE(details->windowTitle(), QString("求导详情 - Quorvel"));
  QVERIFY(!details->windowIcon().isNull());
  QCOMPARE(details->windowModality(), Qt::NonModal);
  QCOMPARE(details->size(), QSize(640, 480));
  QVERIFY(details->maximumSize().width() > details->minimumSize().width());

  QVERIFY(details->findChild<QLabel*>("hint")->isVisible());
  QVERIFY(!details->findChild<QPlainTextEdit*>("result")->isVisible());
  QVERIFY(!details->findChild<QLabel*>("warnings")->isVisible());
  // Practice needs no differentiation: 练习 is open, in front, and the only tab open.
  auto* tabs = details->findChild<QTabWidget*>("tabs");
  QVERIFY(tabs->isVisible());
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("练习"));
  for (int index = 0; index < tabs->count(); ++index)
    QCOMPARE(tabs->isTabEnabled(index), tabs->tabText(index) == QStringLiteral("练习"));
  // Opened again, it is the same window.
  QCOMPARE(openDetails(), details);
  QCOMPARE(window_->findChildren<quorvel::DetailsWindow*>().size(), 1);
  QVERIFY(seen_.isEmpty());
  QCOMPARE(closer_->seen.size(), 0);
}

void DetailsWindowTest::followsTheLatest_data() {
  // Steps: "open", "close", "=TEXT" differentiates and lets the events run,
  // "+TEXT" differentiates and goes on at once, as a second quick Enter would.
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("seen");  // what the tab was given

  QTest::newRow("open, then two inputs")
      << QStringList{"open", "=2x^3", "=sin(x)"} << QStringList{"2x^3", "sin(x)"};
  QTest::newRow("two inputs, then open")
      << QStringList{"=2x^3", "=sin(x)", "open"} << QStringList{"sin(x)"};
  QTest::newRow("a quicker second input drops the first")
      << QStringList{"open", "+2x^3", "+sin(x)", "=x^2"} << QStringList{"x^2"};
  QTest::newRow("closed windows do no work")
      << QStringList{"open", "=2x^3", "close", "=sin(x)", "=x^2", "open"}
      << QStringList{"2x^3", "x^2"};
  QTest::newRow("reopening without a new input redoes nothing")
      << QStringList{"open", "=2x^3", "close", "open"} << QStringList{"2x^3"};
}

void DetailsWindowTest::followsTheLatest() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, seen);

  // Make the window and its recording tab, then start closed, as the program does.
  openDetails()->close();
  QString last;
  for (const QString& step : steps) {
    if (step == "open") {
      openDetails();
    } else if (step == "close") {
      window_->findChild<quorvel::DetailsWindow*>()->close();
    } else {
      last = step.mid(1);
      Text1->setText(last);
      window_->findChild<QPushButton*>("Command1")->click();
      if (step.startsWith('=')) QCoreApplication::processEvents();
    }
  }
  QCoreApplication::processEvents();

  QCOMPARE(seen_, seen);
  auto* details = window_->findChild<quorvel::DetailsWindow*>();
  QCOMPARE(details->findChild<QPlainTextEdit*>("input")->toPlainText(), last);
  QCOMPARE(details->findChild<QPlainTextEdit*>("result")->toPlainText(), Text2->text());
  QVERIFY(!details->findChild<QLabel*>("hint")->isVisible());
}

// A tab behind another keeps only the differentiation; it works it out when
// it comes in front, and a newer differentiation meanwhile replaces it.
void DetailsWindowTest::onlyTheTabInFrontWorks() {
  auto* details = openDetails();
  auto* tabs = details->findChild<QTabWidget*>("tabs");
  auto* steps = details->findChild<QTreeWidget*>("steps");
  auto* orders = details->findChild<QTableWidget*>("orders");
  auto* plot = details->findChild<quorvel::PlotWidget*>();
  QVERIFY(tabs && steps && orders && plot);
  // Opened before any differentiation, the window has 练习 in front; the
  // first differentiation brings the first tab.
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("练习"));
  differentiate("x^3");
  differentiate("2x^3");
  QTRY_COMPARE(details->findChild<QPlainTextEdit*>("input")->toPlainText(), QStringLiteral("2x^3"));
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("化简"));
  QTest::qWait(100);
  QCOMPARE(steps->topLevelItemCount(), 0);
  QVERIFY(orders->item(0, 1)->text().isEmpty());
  QVERIFY(plot->model().curves()->empty());

  tabs->setCurrentWidget(steps->parentWidget());
  QTRY_COMPARE(steps->topLevelItemCount(), 1);
  QVERIFY(steps->topLevelItem(0)->text(0).startsWith(QStringLiteral("1 求 (2*x^3)′")));
  tabs->setCurrentWidget(orders->parentWidget());
  QTRY_COMPARE(orders->item(0, 1)->text(), QStringLiteral("12*x"));
  tabs->setCurrentWidget(plot->parentWidget());
  QCOMPARE(plot->model().curves()->size(), std::size_t{2});
  QCOMPARE(quorvel::qText(plot->model().curves()->front().text), QStringLiteral("2x^3"));
  // Behind again, the plot lets go of its curves at the next differentiation.
  tabs->setCurrentIndex(0);
  Text1->setText("x^2");
  window_->findChild<QPushButton*>("Command1")->click();
  QTRY_COMPARE(details->findChild<QPlainTextEdit*>("input")->toPlainText(), QStringLiteral("x^2"));
  QVERIFY(plot->model().curves()->empty());
  QCOMPARE(steps->topLevelItemCount(), 0);
}

// Closed, the window keeps only the differentiation; opened again, the tab in
// front shows it as before.
void DetailsWindowTest::closedItLetsGoOfTheTabs() {
  auto* details = openDetails();
  auto* steps = details->findChild<QTreeWidget*>("steps");
  auto* tabs = details->findChild<QTabWidget*>("tabs");
  differentiate("2x^3");
  QTRY_VERIFY(tabs->isTabEnabled(tabs->indexOf(steps->parentWidget())));
  tabs->setCurrentWidget(steps->parentWidget());
  QTRY_COMPARE(steps->topLevelItemCount(), 1);
  details->close();
  QCOMPARE(steps->topLevelItemCount(), 0);
  openDetails();
  QTRY_COMPARE(steps->topLevelItemCount(), 1);
  QVERIFY(steps->topLevelItem(0)->text(0).startsWith(QStringLiteral("1 求 (2*x^3)′")));
  QCOMPARE(seen_, QStringList{"2x^3"});
}

void DetailsWindowTest::mainResultAndNoticesComeFirst_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("boxes");
  QTest::addColumn<int>("notices");  // all of them reach the tabs

  QTest::newRow("no notice") << "sin(x)*x^2" << 0 << 0;
  QTest::newRow("two notices") << "foo(bar(x))" << 2 << 2;
  QTest::newRow("a flood: ten boxes and the rest in one")
      << QString("foo(x)+").repeated(30) + "x" << 11 << 30;
}

// The warnings and the tabs run after the result is in its box and the last
// notice box is closed.
void DetailsWindowTest::mainResultAndNoticesComeFirst() {
  QFETCH(QString, input);
  QFETCH(int, boxes);
  QFETCH(int, notices);

  QList<Moment> moments;
  auto now = [&] {
    moments << Moment{Text2->text(), QApplication::activeModalWidget() != nullptr,
                      closer_->seen.size()};
  };
  window_->setWarningSource([&](const Differentiation&) {
    now();
    return std::vector<Warning>{};
  });
  std::size_t noticesGiven = 0;
  openDetails()->addTab(std::make_unique<RecordingTab>([&](const Differentiation& latest) {
    now();
    noticesGiven = latest.notices.size();
  }));

  differentiate(input);
  QTRY_COMPARE(moments.size(), 2);

  QCOMPARE(closer_->seen.size(), boxes);
  QCOMPARE(noticesGiven, std::size_t(notices));
  for (const Moment& moment : moments) {
    QCOMPARE(moment.result, Text2->text());
    QVERIFY(!moment.boxOpen);
    QCOMPARE(moment.boxesClosed, boxes);
  }
}

void DetailsWindowTest::warningsMarkTheInput_data() {
  QTest::addColumn<std::vector<Warning>>("warnings");
  QTest::addColumn<QString>("text");

  QTest::newRow("none") << std::vector<Warning>{} << QString();
  QTest::newRow("one, no suggestion") << std::vector<Warning>{{3, "运算符后面缺少运算对象", ""}}
                                      << "输入提示：\n第 3 个字符：运算符后面缺少运算对象";
  QTest::newRow("two, with suggestions")
      << std::vector<Warning>{{1, "括号不配对", "(x+1)"}, {7, "“#”没有意义", "x+1"}}
      << "输入提示：\n第 1 个字符：括号不配对（可改为 (x+1)）\n"
         "第 7 个字符：“#”没有意义（可改为 x+1）";
  std::vector<Warning> many(quorvel::kWarningsListed + 5, Warning{2, "“^”后面紧跟着“^”", ""});
  QString listed = "输入提示：";
  for (std::size_t i = 0; i < quorvel::kWarningsListed; ++i)
    listed += "\n第 2 个字符：“^”后面紧跟着“^”";
  QTest::newRow("more than are listed") << many << listed + "\n……另有 5 条提示";
}

// Warnings show as a mark with a tooltip in the input box and at the top of the details
// window; no box opens and neither box's text changes.
void DetailsWindowTest::warningsMarkTheInput() {
  QFETCH(std::vector<Warning>, warnings);
  QFETCH(QString, text);

  const QString typed = "(x+1*#";
  std::string asked;
  window_->setWarningSource([&](const Differentiation& latest) {
    asked = latest.input;
    return warnings;
  });
  quorvel::DaoEngine reference;
  const QString result = QString::fromStdString(reference.Differentiate(typed.toStdString()));

  differentiate(typed);
  auto* mark = Text1->findChild<QAction*>("warningMark");
  QVERIFY(mark);
  QTRY_COMPARE(QString::fromStdString(asked), typed);
  QCOMPARE(mark->isVisible(), !warnings.empty());
  if (!warnings.empty()) QCOMPARE(mark->toolTip(), text);
  QCOMPARE(Text1->toolTip(), text);
  QCOMPARE(Text1->text(), typed);
  QCOMPARE(Text2->text(), result);

  quorvel::DetailsWindow* details = openDetails();
  auto* shown = details->findChild<QLabel*>("warnings");
  QCOMPARE(shown->isVisible(), !warnings.empty());
  QCOMPARE(shown->text(), text);

  // The next input without warnings clears the mark.
  window_->setWarningSource({});
  differentiate("x^2");
  QTRY_VERIFY(!mark->isVisible());
  QVERIFY(!shown->isVisible());
  QCOMPARE(Text1->toolTip(), QString());
  QCOMPARE(closer_->seen.size(), 0);
}

void DetailsWindowTest::copyButtonCopiesTheWholeResult() {
  const QString input = QString("x*").repeated(300) + "x";
  differentiate(input);
  quorvel::DetailsWindow* details = openDetails();
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(details->findChild<QPushButton*>("copy"), Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), Text2->text());
  QVERIFY(Text2->text().size() > 32767);
}

// The largest result the engine's limit allows, whole in the open window and its copy.
void DetailsWindowTest::showsTheLongestResult() {
  quorvel::DetailsWindow* details = openDetails();
  differentiate(QString("x*").repeated(1021) + "x+x*" + QString("k").repeated(1034));
  QCOMPARE(Text2->text().size(), qsizetype(quorvel::DaoEngine::kMaxTextLength));
  QTRY_COMPARE(seen_.size(), 1);
  QCOMPARE(details->findChild<QPlainTextEdit*>("result")->toPlainText(), Text2->text());
  QVERIFY(!details->grab().isNull());
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(details->findChild<QPushButton*>("copy"), Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), Text2->text());
}

void DetailsWindowTest::closesAloneAndWithTheMainWindow() {
  quorvel::DetailsWindow* details = openDetails();
  details->close();
  QVERIFY(!details->isVisible());
  QVERIFY(window_->isVisible());

  openDetails();
  QVERIFY(details->isVisible());
  window_->close();
  QVERIFY(!details->isVisible());
}

QTEST_MAIN(DetailsWindowTest)
#include "details_window_test.moc"
