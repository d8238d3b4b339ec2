// SimplifyTab: the latest result simplified on the tab's own thread.
#include "simplify_tab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula_view.h"
#include "simplify_outcome.h"
#include "texts.h"
#include "window_budget.h"

namespace quorvel {
namespace {

// Shows the simplified form of a result and offers it for copying. take stores the result, refresh
// simplifies a copy of it through requests_, and showSimplification fills the widgets from what is
// delivered. release drops pending work and empties the tab, so an outdated form is neither shown
// nor copied while a new one is being made. The copy buttons are enabled according to what the
// outcome holds.
QLineEdit* ReadOnlyLine(QWidget* parent, const QString& accessibleName) {
  auto* line = new QLineEdit(parent);
  line->setReadOnly(true);
  line->setAccessibleName(accessibleName);
  return line;
}

// A read-only line with its copy button beside it, under a heading.
void AddRow(QVBoxLayout* layout, const QString& heading, QLineEdit* line, QPushButton* copy) {
  // The label needs no parent here: the layout is installed on the tab, which adopts the widgets
  // added to it.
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
      formula_(new FormulaView(this)),
      form_(ReadOnlyLine(this, QString::fromUtf8(texts::kSimplifiedForm))),
      latex_(ReadOnlyLine(this, QStringLiteral("LaTeX"))),
      copy_(new QPushButton(QString::fromUtf8(texts::kCopy), this)),
      copyLatex_(new QPushButton(QString::fromUtf8(texts::kCopyLatex), this)),
      copyMathMl_(new QPushButton(QString::fromUtf8(texts::kCopyMathMl), this)),
      copyPicture_(new QPushButton(QString::fromUtf8(texts::kCopyPicture), this)),
      requests_(this) {
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  formula_->setObjectName(QStringLiteral("simplifiedFormula"));
  layout->addWidget(formula_);
  AddRow(layout, QString::fromUtf8(texts::kSimplifiedForm), form_, copy_);
  AddRow(layout, QStringLiteral("LaTeX"), latex_, copyLatex_);
  auto* copies = new QHBoxLayout;
  copies->addStretch(1);
  copies->addWidget(copyMathMl_);
  copies->addWidget(copyPicture_);
  layout->addLayout(copies);
  auto* note = new QLabel(QString::fromUtf8(texts::kSimplifiedNote), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch(1);
  // The text is read at the click, so the button copies whatever form the line holds by then.
  connect(copy_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(form_->text()); });
  connect(copyLatex_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(latex_->text()); });
  connect(copyMathMl_, &QPushButton::clicked, formula_, &FormulaView::copyMathMl);
  connect(copyPicture_, &QPushButton::clicked, formula_, &FormulaView::copyPicture);
  // Nothing can be copied until showSimplification has a form.
  for (QPushButton* button : {copy_, copyLatex_, copyMathMl_, copyPicture_})
    button->setEnabled(false);
}

QString SimplifyTab::title() const { return QString::fromUtf8(texts::kSimplifyTab); }

void SimplifyTab::take(const Differentiation& latest) { result_ = latest.result; }

void SimplifyTab::release() {
  // Dropped before the widgets are cleared, so that an older simplification does not fill them
  // again.
  requests_.drop();
  status_->setText(QString::fromUtf8(texts::kSimplifying));
  formula_->setText({});
  form_->clear();
  latex_->clear();
  for (QPushButton* button : {copy_, copyLatex_, copyMathMl_, copyPicture_})
    button->setEnabled(false);
}

void SimplifyTab::refresh() {
  // The worker gets its own copy, since take may replace result_ while it runs.
  requests_.start([this, result = result_](const LatestRequest::Ticket& ticket) {
    // Simplifying happens in the capture's initialiser, before deliver is called; just the display
    // is left to the delivered body.
    ticket.deliver([this, simplification = SimplifyWithReason(result, kWindowBudget)] {
      showSimplification(simplification);
    });
  });
}

// Without a form the formula and both lines are emptied and the copy buttons stay off, while the
// status still gives the outcome's text.
void SimplifyTab::showSimplification(const Simplification& simplification) {
  const SimplifyOutcome outcome = OutcomeOf(simplification);
  const std::optional<SimplifiedForm>& form = outcome.form;
  formula_->setText(form ? form->text : std::string());
  form_->setText(form ? QString::fromStdString(form->text) : QString());
  latex_->setText(form ? QString::fromStdString(form->latex) : QString());
  // setText leaves the cursor at the end, which would scroll a long form to its tail; position 0
  // shows its beginning.
  form_->setCursorPosition(0);
  latex_->setCursorPosition(0);
  copy_->setEnabled(form.has_value());
  // A form may come without LaTeX, so this button has a condition of its own.
  copyLatex_->setEnabled(form && !form->latex.empty());
  // Read after setText above, because it tells whether that text could be drawn. MathML and the
  // picture depend on it, while the plain text can be copied regardless.
  const bool typeset = formula_->formula().drawing.has_value();
  copyMathMl_->setEnabled(typeset);
  copyPicture_->setEnabled(typeset);
  status_->setText(QString::fromStdString(outcome.status));
}

}  // namespace quorvel
