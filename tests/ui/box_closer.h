// BoxCloser: closes the window's modal message boxes as a user would, and records them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// What a modal message box showed when the test closed it.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  bool ownedByWindow;
  bool cursorRestored;
};

// Presses OK on every modal message box that opens while it lives, and records each.
class BoxCloser {
 public:
  explicit BoxCloser(QWidget* window) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_,
                     [this, window] { closeActiveBox(window); });
    timer_.start(10);
  }

  QStringList texts() const {
    QStringList result;
    for (const SeenBox& box : seen) result << box.text;
    return result;
  }

  QList<SeenBox> seen;

 private:
  void closeActiveBox(QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                 box->parentWidget() == window, QGuiApplication::overrideCursor() == nullptr});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->done(0);
  }

  QTimer timer_;
};
