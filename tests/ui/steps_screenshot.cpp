// Renders the 过程 tab for the README's picture: the steps of x^2/(x+1).
// Usage: steps_screenshot DIRECTORY
#include <cstdio>

#include <QApplication>
#include <QPushButton>

#include "dao_engine.h"
#include "steps_tab.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // QApplication has already taken the options it knows, such as -platform, out of argc and argv,
  // so exactly one argument of our own must remain.
  if (argc != 2) {
    std::fprintf(stderr, "usage: steps_screenshot DIRECTORY\n");
    return 2;
  }
  quorvel::StepsTab tab;
  tab.resize(640, 460);
  tab.show();
  const std::string input = "x^2/(x+1)";
  quorvel::DaoEngine engine;
  tab.showDifferentiation({input, engine.Differentiate(input), {}});
  auto* copy = tab.findChild<QPushButton*>("copySteps");
  while (!copy->isEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Lets updates still queued after the button was enabled run before the tab is grabbed.
  QApplication::processEvents();
  const QString directory = QString::fromLocal8Bit(argv[1]);
  // save() does not create the directory; a failed write ends in exit code 1.
  return tab.grab().save(directory + "/steps.png") ? 0 : 1;
}
