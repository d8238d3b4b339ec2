// Renders the details window for the README and the AppStream metadata: the
// input (x+1)/(x-1) and its whole result typeset above the tabs, on 化简
// (details.png), 过程 (details-steps.png), 求值 (details-values.png) and 核对
// with an answer checked (details-check.png); 练习 after a wrong answer with
// its hint (practice-tab.png), and the first page of that set's worksheet as
// its PDF prints it (worksheet.png).
// Usage: details_screenshot DIRECTORY
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "dao_engine.h"
#include "details_window.h"
#include "practice_session.h"
#include "window_budget.h"
#include "worksheet.h"
#include "worksheet_pages.h"

namespace {

// The tabs' work comes from threads of their own, within their budgets.
void Settle() {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: details_screenshot DIRECTORY\n");
    return 2;
  }
  QWidget owner;  // the main window, whose icon the details window takes
  quorvel::DetailsWindow window(&owner);
  window.resize(720, 680);
  window.show();
  const std::string input = "(x+1)/(x-1)";
  quorvel::DaoEngine engine;
  window.followInput(QString::fromStdString(input));
  window.showDifferentiation({input, engine.Differentiate(input), {}}, {});
  Settle();
  const QString directory = QString::fromLocal8Bit(argv[1]);
  bool saved = window.grab().save(directory + "/details.png");

  // The other tabs need more room than 化简.
  window.resize(720, 760);
  auto* tabs = window.findChild<QTabWidget*>("tabs");
  for (const auto& [index, name] :
       {std::pair{1, "steps"}, std::pair{2, "values"}, std::pair{4, "check"}}) {
    tabs->setCurrentIndex(index);
    if (index == 4) {
      auto* answer = tabs->currentWidget()->findChild<QLineEdit*>("answer");
      QTest::keyClicks(answer, "-2/(x-1)^2");
      QTest::keyClick(answer, Qt::Key_Return);
    }
    Settle();
    saved = window.grab().save(directory + "/details-" + name + ".png") && saved;
  }

  // 复合函数, level 2, set 1 opens on sin(x^2+3): the answer leaves out the inner derivative.
  window.resize(720, 820);
  tabs->setCurrentIndex(5);
  QWidget* practice = tabs->currentWidget();
  practice->findChild<QComboBox*>("topic")->setCurrentIndex(3);
  practice->findChild<QSpinBox*>("level")->setValue(2);
  auto* answer = practice->findChild<QLineEdit*>("answer");
  QTest::keyClicks(answer, "cos(x^2+3)");
  QTest::keyClick(answer, Qt::Key_Return);
  Settle();
  saved = window.grab().save(directory + "/practice-tab.png") && saved;
  const quorvel::practice::Worksheet worksheet = quorvel::practice::WorksheetOf(
      quorvel::practice::Topic::Chain, 2, 1, quorvel::practice::kSetSize, quorvel::kWindowBudget);
  saved = quorvel::WorksheetPageImage(worksheet, 0, 96).save(directory + "/worksheet.png") && saved;
  return saved ? 0 : 1;
}
