// The red link labels: pure red, a pointing hand, reached by Tab, opened by a
// click, Enter or Space, framed while they have the focus, and announced to
// screen readers as links with their text.
#include "link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace quorvel {
namespace {

bool isActivationKey(const QKeyEvent* key) {
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
         (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Space);
}

// What a screen reader sees of a LinkLabel: a link named by its text, with a press action.
class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const LinkLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction())
      static_cast<LinkLabel*>(widget())->activate();
    else
      QAccessibleWidget::doAction(actionName);
  }
};

QAccessibleInterface* linkAccessibleFactory(const QString&, QObject* object) {
  auto* label = dynamic_cast<LinkLabel*>(object);
  return label != nullptr ? new LinkAccessible(label) : nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent, std::function<void()> onActivate)
    : QLabel(parent), onActivate_(std::move(onActivate)) {
  [[maybe_unused]] static const bool factoryInstalled =
      (QAccessible::installFactory(linkAccessibleFactory), true);
  // Setting the text tells an active screen reader, which makes and keeps the label's
  // accessible interface there and then: only now is it a LinkLabel to the factory.
  setText(text);

  QPalette red = palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  setPalette(red);
  setCursor(Qt::PointingHandCursor);
  // Tab reaches it; a click opens it without taking the focus from the input box.
  setFocusPolicy(Qt::TabFocus);
  adjustSize();
}

bool LinkLabel::event(QEvent* event) {
  // Enter is the window's shortcut for the differentiate button; a focused link takes it first.
  if (event->type() == QEvent::ShortcutOverride &&
      isActivationKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLabel::event(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  if (!isActivationKey(event)) {
    QLabel::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) activate();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    activate();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  // Only the keyboard gives a link the focus, so the mark is always shown.
  frame.state |= QStyle::State_KeyboardFocusChange;
  frame.backgroundColor = palette().color(QPalette::Window);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace quorvel
