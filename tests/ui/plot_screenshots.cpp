// Renders the 图像 tab for the README's pictures: x^3-3x zoomed in to its two
// turning points with the crosshair on one, and tan(x) as it opens.
// Usage: plot_screenshots DIRECTORY
#include <cstdio>

#include <QApplication>
#include <QMouseEvent>

#include "dao_engine.h"
#include "plot_tab.h"

namespace {

// Shows the tab for an input and waits for its curves.
void showInput(quorvel::PlotTab& tab, const std::string& input) {
  quorvel::DaoEngine engine;
  tab.showDifferentiation({input, engine.Differentiate(input), {}});
  while (tab.plot()->isSampling()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void hover(QWidget* widget, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: plot_screenshots DIRECTORY\n");
    return 2;
  }
  const QString directory = QString::fromLocal8Bit(argv[1]);
  quorvel::PlotTab tab;
  tab.resize(720, 480);
  tab.show();

  showInput(tab, "x^3-3x");
  tab.plot()->setView({-3, 3, -6, 6});
  while (tab.plot()->isSampling()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const QPointF one = quorvel::toPixel(tab.plot()->model().view(), tab.plot()->size(), {1, 0});
  hover(tab.plot(), {one.x(), tab.plot()->height() * 0.8});
  bool saved = tab.grab().save(directory + "/plot-cubic.png");

  hover(tab.plot(), {-1, -1});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tab.plot(), &leave);
  showInput(tab, "tan(x)");
  saved = tab.grab().save(directory + "/plot-tan.png") && saved;
  return saved ? 0 : 1;
}
