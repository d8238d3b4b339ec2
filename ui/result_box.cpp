// The result box over long texts: the characters in view are drawn from the
// first one in view, placed where QLineEdit would place them, and the view
// follows the cursor as QLineEdit's does.
#include "result_box.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace quorvel {
namespace {

// QLineEdit's own margins around its line of text, in pixels.
constexpr int kHorizontalMargin = 2;

// A character boundary never splits a surrogate pair.
qsizetype nextBoundary(const QString& text, qsizetype at) {
  return at + (text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1);
}

}  // namespace

ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { first_ = 0; });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { keepCursorInView(); });
}

// Where QLineEdit puts its line of text: the contents less the text margins and its own
// margin, centred in height.
QRect ResultBox::lineRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                             .marginsRemoved(textMargins());
  const int height = fontMetrics().height();
  return QRect(contents.x() + kHorizontalMargin,
               contents.y() + (contents.height() - height + 1) / 2,
               contents.width() - 2 * kHorizontalMargin, height);
}

// Enough characters from the first one in view to fill the line, whatever their width.
qsizetype ResultBox::charactersInView() const {
  const qreal narrowest = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(u'.') / 2);
  return qsizetype(std::ceil(lineRect().width() / narrowest)) + 2;
}

qsizetype ResultBox::positionAt(qreal x) const {
  const QString& all = text();
  const QFontMetricsF metrics(font());
  qreal left = lineRect().left();
  // Left of the line the view scrolls back, one character at a time.
  if (x < left) return std::max<qsizetype>(0, first_ - 1);
  qsizetype at = first_;
  while (at < all.size()) {
    const qsizetype next = nextBoundary(all, at);
    const qreal width = metrics.horizontalAdvance(all.mid(at, next - at));
    if (x < left + width / 2) break;
    left += width;
    at = next;
  }
  return at;
}

void ResultBox::keepCursorInView() {
  if (!drawsItself()) return;
  const QString& all = text();
  const qsizetype cursor = cursorPosition();
  const QFontMetricsF metrics(font());
  const qreal room = lineRect().width() - 1;
  if (cursor < first_) {
    first_ = cursor;
  } else if (cursor - first_ > charactersInView() ||
             metrics.horizontalAdvance(all.mid(first_, cursor - first_)) > room) {
    // The cursor at the right edge: as many characters before it as fit.
    qreal used = 0;
    first_ = cursor;
    while (first_ > 0) {
      qsizetype previous = first_ - 1;
      if (previous > 0 && all.at(previous).isLowSurrogate()) --previous;
      used += metrics.horizontalAdvance(all.mid(previous, first_ - previous));
      if (used > room) break;
      first_ = previous;
    }
  }
  update();
}

void ResultBox::paintEvent(QPaintEvent* event) {
  if (!drawsItself()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const QRect line = lineRect();
  painter.setClipRect(line.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
  painter.setFont(font());
  const QFontMetricsF metrics(font());
  const qreal baseline = line.top() + metrics.ascent();
  const qsizetype end = std::min(text().size(), first_ + charactersInView());

  const QString inView = text().mid(first_, end - first_);
  const QPointF origin(line.left(), baseline);

  // As QTextLayout draws a selection: the text outside it, then the text again inside it in
  // the highlight's colours, so that glyphs across its edges are cut where it starts and ends.
  QRect selection;
  if (hasSelectedText()) {
    const qsizetype from = std::clamp<qsizetype>(selectionStart(), first_, end);
    const qsizetype to = std::clamp<qsizetype>(selectionEnd(), first_, end);
    const qreal left = line.left() + metrics.horizontalAdvance(inView.left(from - first_));
    const qreal width = metrics.horizontalAdvance(inView.mid(from - first_, to - from));
    selection = QRectF(left, line.top(), width, line.height()).toAlignedRect();
  }
  const QRegion clip = painter.clipRegion();
  painter.setClipRegion(clip.subtracted(selection));
  painter.setPen(palette().text().color());
  painter.drawText(origin, inView);
  if (selection.isEmpty()) return;
  painter.setClipRegion(clip.intersected(selection));
  painter.fillRect(selection, palette().highlight());
  painter.setPen(palette().highlightedText().color());
  painter.drawText(origin, inView);
}

void ResultBox::mousePressEvent(QMouseEvent* event) {
  if (!drawsItself() || event->button() != Qt::LeftButton) {
    if (!drawsItself()) QLineEdit::mousePressEvent(event);
    return;
  }
  const qsizetype at = positionAt(event->position().x());
  if (event->modifiers().testFlag(Qt::ShiftModifier)) {
    setSelection(anchor_, at - anchor_);
    return;
  }
  anchor_ = at;
  setCursorPosition(at);
}

void ResultBox::mouseMoveEvent(QMouseEvent* event) {
  if (!drawsItself()) {
    QLineEdit::mouseMoveEvent(event);
    return;
  }
  if (event->buttons().testFlag(Qt::LeftButton))
    setSelection(anchor_, positionAt(event->position().x()) - anchor_);
}

void ResultBox::mouseReleaseEvent(QMouseEvent* event) {
  if (!drawsItself()) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  // As QLineEdit does: a selection made with the mouse becomes the X11 primary selection.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::LeftButton && hasSelectedText() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

void ResultBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!drawsItself()) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  mousePressEvent(event);
}

}  // namespace quorvel
