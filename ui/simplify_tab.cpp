// SimplifyTab: the latest result simplified on the tab's own thread.
#include "simplify_tab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "simplify_outcome.h"
#include "texts.h"
#include "window_budget.h"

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
      status_(new QLabel(QString::fromUtf8(texts::kSimplifyWaiting), this)),
      form_(ReadOnlyLine(this, QString::fromUtf8(texts::kSimplifiedForm))),
      latex_(ReadOnlyLine(this, QStringLiteral("LaTeX"))),
      copy_(new QPushButton(QString::fromUtf8(texts::kCopy), this)),
      copyLatex_(new QPushButton(QString::fromUtf8(texts::kCopyLatex), this)),
      requests_(this) {
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  AddRow(layout, QString::fromUtf8(texts::kSimplifiedForm), form_, copy_);
  AddRow(layout, QStringLiteral("LaTeX"), latex_, copyLatex_);
  auto* note = new QLabel(QString::fromUtf8(texts::kSimplifiedNote), this);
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

QString SimplifyTab::title() const { return QString::fromUtf8(texts::kSimplifyTab); }

void SimplifyTab::take(const Differentiation& latest) { result_ = latest.result; }

void SimplifyTab::release() {
  requests_.drop();
  status_->setText(QString::fromUtf8(texts::kSimplifying));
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
  const SimplifyOutcome outcome = OutcomeOf(simplification);
  const std::optional<SimplifiedForm>& form = outcome.form;
  form_->setText(form ? QString::fromStdString(form->text) : QString());
  latex_->setText(form ? QString::fromStdString(form->latex) : QString());
  form_->setCursorPosition(0);
  latex_->setCursorPosition(0);
  copy_->setEnabled(form.has_value());
  copyLatex_->setEnabled(form && !form->latex.empty());
  status_->setText(QString::fromStdString(outcome.status));
}

}  // namespace quorvel
