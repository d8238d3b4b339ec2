// LinkLabel: a red label that acts as a link, for the mouse, the keyboard and
// screen readers alike.
#pragma once

#include <functional>

#include <QLabel>

namespace quorvel {

// Without Q_OBJECT on purpose: it adds no signals, so to the meta-object system
// it stays a QLabel, the kind of control the window's design names.
class LinkLabel : public QLabel {
 public:
  // Sized to its text; `onActivate` runs on each activation.
  LinkLabel(const QString& text, QWidget* parent, std::function<void()> onActivate);

  // What a click, Enter, Space or a screen reader's press does.
  void activate() const { onActivate_(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> onActivate_;
};

}  // namespace quorvel
