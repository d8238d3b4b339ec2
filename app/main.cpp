// Starts Quorvel: the main window with its engine, and the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "frm_main.h"
#include "heap.h"
#include "numeric_check.h"
#include "version.h"

int main(int argc, char* argv[]) {
  quorvel::ShareOneHeap();
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(quorvel::kShortVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvel.Quorvel"));

  // The window is Chinese whatever the locale, so Qt's own texts (buttons, context menus)
  // are too, when the translation is installed (Debian: qt6-translations-l10n).
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts);
  }

  quorvel::FrmMain window;
  window.setWarningSource([](const quorvel::Differentiation& latest) {
    return quorvel::DifferentiationWarnings(latest.input, latest.result);
  });
  window.show();
  return app.exec();
}
