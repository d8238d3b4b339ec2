// SimplifyTab: the latest result simplified on the tab's own thread.
#include "simplify_tab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {
namespace {

QLineEdit* ReadOnlyLine(QWidget* parent, const QString& accessibleName) {
  auto* line = new QLineEdit(parent);
  line->setReadOnly(true);
  line->setAccessibleName(accessibleName);
  return line;
}

// A read-only line with its copy button beside it, under a heading.
void AddRow(QVBoxLayout* layout, const QString& heading, QLineEdit* line, QPushButton* copy) {
  layout->addWidget(new QLabel(heading));
  auto* row = new QHBoxLayout;
  row->addWidget(line, 1);
  row->addWidget(copy);
  layout->addLayout(row);
}

}  // namespace

SimplifyTab::SimplifyTab(QWidget* parent)
    : DetailsTab(parent),
      status_(new QLabel(QStringLiteral("求导之后，这里显示结果化简后的形式。"), this)),
      form_(ReadOnlyLine(this, QStringLiteral("化简后的结果"))),
      latex_(ReadOnlyLine(this, QStringLiteral("LaTeX"))),
      copy_(new QPushButton(QStringLiteral("复制"), this)),
      copyLatex_(new QPushButton(QStringLiteral("复制 LaTeX"), this)),
      requests_(this) {
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  AddRow(layout, QStringLiteral("化简后的结果"), form_, copy_);
  AddRow(layout, QStringLiteral("LaTeX"), latex_, copyLatex_);
  auto* note =
      new QLabel(QStringLiteral("化简后的式子里，e 是自然对数的底数（约 2.718），pi 是圆周率 π。"
                                "主窗口中的结果仍是引擎给出的原样。"),
                 this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch(1);
  connect(copy_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(form_->text()); });
  connect(copyLatex_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(latex_->text()); });
  copy_->setEnabled(false);
  copyLatex_->setEnabled(false);
}

QString SimplifyTab::title() const { return QStringLiteral("化简"); }

void SimplifyTab::take(const Differentiation& latest) { result_ = latest.result; }

void SimplifyTab::release() {
  requests_.drop();
  status_->setText(QStringLiteral("正在化简…"));
  form_->clear();
  latex_->clear();
  copy_->setEnabled(false);
  copyLatex_->setEnabled(false);
}

void SimplifyTab::refresh() {
  requests_.start([this, result = result_](const LatestRequest::Ticket& ticket) {
    ticket.deliver([this, simplification = SimplifyWithReason(result, kWindowBudget)] {
      showSimplification(simplification);
    });
  });
}

void SimplifyTab::showSimplification(const Simplification& simplification) {
  // A result too long to search is its own form: the main window shows it already.
  const std::optional<SimplifiedForm>& form =
      simplification.skipped.empty() ? simplification.form : std::nullopt;
  form_->setText(form ? QString::fromStdString(form->text) : QString());
  latex_->setText(form ? QString::fromStdString(form->latex) : QString());
  form_->setCursorPosition(0);
  latex_->setCursorPosition(0);
  copy_->setEnabled(form.has_value());
  copyLatex_->setEnabled(form && !form->latex.empty());
  if (!simplification.skipped.empty())
    status_->setText(QString::fromStdString(simplification.skipped));
  else if (!form->complete)
    status_->setText(QStringLiteral("化简的时间已用完，下面是到此为止找到的最简形式。"));
  else if (form->unchanged)
    status_->setText(QStringLiteral("没有找到比原始结果更简单的形式，下面就是原始结果。"));
  else
    status_->setText(QStringLiteral("化简完成，并已用数值检验与原始结果一致。"));
}

}  // namespace quorvel
