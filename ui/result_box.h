// ResultBox: the read-only box of the result. Up to a few thousand characters it is a
// plain QLineEdit; beyond that it draws and maps the mouse itself, over the characters
// in view only, since QLineEdit lays out and draws the whole line on every repaint
// (about half a second for a million characters).
#pragma once

#include <QLineEdit>

namespace quorvel {

// Without Q_OBJECT on purpose: it adds no signals, so to the meta-object system
// it stays a QLineEdit, the kind of control the window's design names.
class ResultBox : public QLineEdit {
 public:
  // Longer texts are drawn by the box itself.
  static constexpr qsizetype kPlainLength = 4096;

  explicit ResultBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool drawsItself() const { return text().size() > kPlainLength; }
  QRect lineRect() const;
  qsizetype charactersInView() const;
  qsizetype positionAt(qreal x) const;
  void keepCursorInView();

  qsizetype first_ = 0;   // the first character in view
  qsizetype anchor_ = 0;  // where the mouse selection started
};

}  // namespace quorvel
