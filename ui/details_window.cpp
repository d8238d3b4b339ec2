// The details window: warnings at the top, the input and the whole result with
// a copy button, then the features' tabs; a hint until the first differentiation.
#include "details_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "formula_view.h"
#include "heap.h"
#include "texts.h"

namespace quorvel {
namespace {

// A read-only box that wraps a text anywhere and lets the user select it. Expressions have
// no blanks, and looking for a word boundary first would take minutes on a long result.
QPlainTextEdit* makeTextView(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* view = new QPlainTextEdit(parent);
  view->setObjectName(name);
  view->setAccessibleName(accessibleName);
  view->setReadOnly(true);
  view->setWordWrapMode(QTextOption::WrapAnywhere);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return view;
}

QLabel* makeBuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

DetailsWindow::DetailsWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("DetailsWindow"));
  setWindowTitle(QString::fromUtf8(texts::kDetailsTitle));
  setWindowIcon(owner->windowIcon());
  resize(640, 480);

  warnings_ = new QLabel(this);
  warnings_->setObjectName(QStringLiteral("warnings"));
  warnings_->setWordWrap(true);
  warnings_->setTextFormat(Qt::PlainText);
  warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  warnings_->setFrameShape(QFrame::StyledPanel);
  warnings_->hide();

  hint_ = new QLabel(
      QStringLiteral("在主窗口输入表达式，点击“求导”或按回车，这里就会显示这次求导的详情。"), this);
  hint_->setObjectName(QStringLiteral("hint"));
  hint_->setWordWrap(true);

  content_ = new QWidget(this);
  inputFormula_ = new FormulaView(content_);
  inputFormula_->setObjectName(QStringLiteral("inputFormula"));
  input_ = makeTextView(content_, QStringLiteral("input"), QStringLiteral("表达式"));
  input_->setMaximumHeight(input_->fontMetrics().lineSpacing() * 3 + 12);
  resultFormula_ = new FormulaView(content_);
  resultFormula_->setObjectName(QStringLiteral("resultFormula"));
  result_ = makeTextView(content_, QStringLiteral("result"), QStringLiteral("结果"));
  copy_ = new QPushButton(QString::fromUtf8(texts::kCopy), content_);
  copy_->setObjectName(QStringLiteral("copy"));
  copy_->setAccessibleDescription(QStringLiteral("把整个结果复制到剪贴板"));
  connect(copy_, &QPushButton::clicked, this, &DetailsWindow::copyResult);
  tabs_ = new QTabWidget(content_);
  tabs_->setObjectName(QStringLiteral("tabs"));
  // Without a tab the result has all the room.
  tabs_->hide();
  // Only the tab in front works out its part of a differentiation.
  connect(tabs_, &QTabWidget::currentChanged, this, &DetailsWindow::showTabInFront);

  // The user shares the height between the result and the tabs.
  auto* splitter = new QSplitter(Qt::Vertical, content_);
  // The typeset forms are as tall as they are: a small window scrolls them.
  auto* scroll = new QScrollArea(splitter);
  texts_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* texts = new QWidget(scroll);
  scroll->setWidget(texts);
  auto* form = new QGridLayout(texts);
  form->setContentsMargins(0, 0, 0, 0);
  // Each text typeset above its box, which the user copies from.
  form->addWidget(makeBuddyLabel(QStringLiteral("输入:"), input_), 0, 0);
  form->addWidget(inputFormula_, 0, 1);
  form->addWidget(input_, 1, 1);
  form->addWidget(makeBuddyLabel(QStringLiteral("结果:"), result_), 2, 0);
  form->addWidget(resultFormula_, 2, 1);
  form->addWidget(result_, 3, 1);
  form->addWidget(copy_, 4, 1, Qt::AlignRight);
  splitter->addWidget(scroll);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(1, 1);
  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addWidget(splitter);
  // Until the first differentiation, only the tabs of their own show.
  content_->hide();
  texts_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(warnings_);
  layout->addWidget(hint_);
  layout->addWidget(content_, 1);

  for (std::unique_ptr<DetailsTab>& tab : MakeDetailsTabs()) addTab(std::move(tab));
}

void DetailsWindow::addTab(std::unique_ptr<DetailsTab> tab) {
  detailsTabs_.push_back(tab.get());
  tab->setOnScreen(tabs_->count() == 0);
  const QString title = tab->title();
  const bool open = differentiated_ || !tab->followsDifferentiation();
  const int index = tabs_->addTab(tab.release(), title);
  tabs_->setTabEnabled(index, open);
  tabs_->show();
  if (!open) return;
  // A tab closed to the user is never the one in front.
  if (!tabs_->isTabEnabled(tabs_->currentIndex())) tabs_->setCurrentIndex(index);
  content_->show();
}

void DetailsWindow::showDifferentiation(const Differentiation& latest,
                                        const std::vector<Warning>& warnings) {
  warnings_->setText(QString::fromStdString(WarningsText(warnings)));
  warnings_->setVisible(!warnings.empty());
  hint_->hide();
  input_->setPlainText(QString::fromStdString(latest.input));
  resultText_ = QString::fromStdString(latest.result);
  result_->setPlainText(resultText_);
  resultFormula_->setText(latest.result);
  if (!differentiated_) {
    differentiated_ = true;
    for (int index = 0; index < tabs_->count(); ++index) tabs_->setTabEnabled(index, true);
    // The details of a differentiation open at the first tab, as in a window
    // opened after it; 练习 keeps its set.
    tabs_->setCurrentIndex(0);
  }
  texts_->show();
  content_->show();
  for (DetailsTab* tab : detailsTabs_) tab->showDifferentiation(latest);
  // What the tabs kept of the one before is freed now.
  ReturnFreedMemorySoon();
}

void DetailsWindow::followInput(const QString& typed) {
  typed_ = typed;
  if (isVisible()) inputFormula_->setText(typed_.toStdString(), Source::Typed);
}

void DetailsWindow::copyResult() const { QGuiApplication::clipboard()->setText(resultText_); }

void DetailsWindow::showTabInFront() {
  for (DetailsTab* tab : detailsTabs_) tab->setOnScreen(tab == tabs_->currentWidget());
}

void DetailsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  inputFormula_->setText(typed_.toStdString(), Source::Typed);
  showTabInFront();
}

// Closed, the window lets go of all the tabs show; minimised, it keeps them.
void DetailsWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  for (DetailsTab* tab : detailsTabs_) tab->putAway();
  ReturnFreedMemorySoon();
}

}  // namespace quorvel
