// Starts Quorvel: the main window with its engine, and the event loop.
#include <QApplication>

#include "frm_main.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
  QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));

  quorvel::FrmMain window;
  window.show();
  return app.exec();
}
