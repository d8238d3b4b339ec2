// Renders the details window for the README and the AppStream metadata: the
// 化简 tab of (x+1)/(x-1), with the input's whole result above the tabs.
// Usage: details_screenshot DIRECTORY
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "dao_engine.h"
#include "details_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: details_screenshot DIRECTORY\n");
    return 2;
  }
  QWidget owner;  // the main window, whose icon the details window takes
  quorvel::DetailsWindow window(&owner);
  window.resize(720, 540);
  window.show();
  const std::string input = "(x+1)/(x-1)";
  quorvel::DaoEngine engine;
  window.showDifferentiation({input, engine.Differentiate(input), {}}, {});
  // The simplified form comes from a thread of its own within its budget.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  const QString directory = QString::fromLocal8Bit(argv[1]);
  return window.grab().save(directory + "/details.png") ? 0 : 1;
}
