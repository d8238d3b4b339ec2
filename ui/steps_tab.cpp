// The 过程 tab: a tree of the steps, each with its details under its heading,
// filled in once a worker thread has recorded them.
#include "steps_tab.h"

#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "formula_view.h"
#include "simplify_outcome.h"
#include "steps_text.h"
#include "texts.h"
#include "window_budget.h"

namespace quorvel {
namespace {

// Up to this many steps the tree opens whole; beyond, only the first level.
constexpr std::size_t kStepsShownOpen = 200;

// Lists the steps of a differentiation as a tree and typesets the formulas of the selected entry.
// refresh hands the stored input to recordSteps, which collects the steps and the simplified form
// on a worker and delivers them to showSteps. That fills the tree and keeps the data in shown_ and
// simplified_, which showFormulasOf and stepsText read later. Data roles on the entries link them
// back to that data, and release clears the tree and the data together.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Each step's entry holds its index among the steps, for its formulas; the
// closing line holds the simplified form.
constexpr int kStepRole = Qt::UserRole;
// showFormulasOf tests just whether this role is set; the formula it draws comes from simplified_.
constexpr int kSimplifiedRole = Qt::UserRole + 1;

// A null parent makes a top-level entry. The detail lines below get no role, which is how
// showFormulasOf knows to look to their parent for the step.
QTreeWidgetItem* AddStep(QTreeWidget* tree, QTreeWidgetItem* parent, const Step& step,
                         std::size_t index) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, Text(StepHeading(step)));
  item->setData(0, kStepRole, QVariant::fromValue(static_cast<qulonglong>(index)));
  QFont bold = item->font(0);
  bold.setBold(true);
  item->setFont(0, bold);
  for (const std::string& line : StepDetails(step)) {
    auto* detail = new QTreeWidgetItem(item);
    detail->setText(0, Text(line));
    detail->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  return item;
}

// The view is a child of the widget that holds the form, and removing its row deletes it along
// with its label.
void AddFormula(QFormLayout* form, const QString& name, std::string_view text, Source source) {
  auto* view = new FormulaView(form->parentWidget());
  view->setText(std::string(text), source);
  form->addRow(name, view);
}

}  // namespace

StepsTab::StepsTab(QWidget* parent) : DetailsTab(parent), requests_(this) {
  setObjectName(QStringLiteral("StepsTab"));

  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->hide();
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("steps"));
  tree_->setAccessibleName(QString::fromUtf8(texts::kSteps));
  tree_->setColumnCount(1);
  tree_->setHeaderHidden(true);
  // Wrapped lines make rows of different heights, so uniform row heights have to stay off.
  tree_->setWordWrap(true);
  tree_->setUniformRowHeights(false);
  tree_->header()->setStretchLastSection(true);
  auto* formulas = new QWidget(this);
  formulas->setObjectName(QStringLiteral("stepFormulas"));
  formulas_ = new QFormLayout(formulas);
  formulas_->setContentsMargins(0, 0, 0, 0);
  connect(tree_, &QTreeWidget::currentItemChanged, this, &StepsTab::showFormulasOf);
  copy_ = new QPushButton(QString::fromUtf8(texts::kCopySteps), this);
  copy_->setObjectName(QStringLiteral("copySteps"));
  copy_->setAccessibleDescription(QString::fromUtf8(texts::kCopyStepsDescription));
  copy_->setEnabled(false);
  connect(copy_, &QPushButton::clicked, this, &StepsTab::copySteps);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_, 1);
  buttons->addWidget(copy_, 0, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_, 1);
  layout->addWidget(formulas);
  layout->addLayout(buttons);
}

QString StepsTab::title() const { return QString::fromUtf8(texts::kStepsTab); }

void StepsTab::take(const Differentiation& latest) { input_ = latest.input; }

void StepsTab::release() {
  // Dropping comes first, so that steps of an earlier input are not added to the cleared tree.
  requests_.drop();
  tree_->clear();
  showFormulasOf(nullptr);
  shown_ = {};
  simplified_.clear();
  copy_->setEnabled(false);
  progress_->setText(QString::fromUtf8(texts::kListingSteps));
  progress_->show();
}

void StepsTab::refresh() {
  requests_.start(
      [this, input = input_](const LatestRequest::Ticket& ticket) { recordSteps(ticket, input); });
}

// On the worker thread: the steps from the same differentiation the main
// window made, unless a newer one has come meanwhile.
void StepsTab::recordSteps(const LatestRequest::Ticket& ticket, const std::string& input) {
  Collected collected = engine_.Collect(input, {.steps = true});
  // Steps no longer wanted are freed here rather than on the event thread.
  if (!ticket.wanted()) return;
  // The closing line is the command line's: of the form 化简 shows, within the same budget.
  const SimplifyOutcome outcome =
      collected.steps.empty() ? SimplifyOutcome{}
                              : OutcomeOf(SimplifyWithReason(collected.result, kWindowBudget));
  // The lambda is mutable so that its captures can be moved on into showSteps; in a const one the
  // moves would turn into copies. With no steps or no form, simplified is empty.
  ticket.deliver([this, collected = std::move(collected),
                  simplified = outcome.form ? outcome.form->text : std::string()]() mutable {
    showSteps(std::move(collected), std::move(simplified));
  });
}

// Entries are appended, so the tree has to be cleared by release beforehand.
void StepsTab::showSteps(Collected collected, std::string simplified) {
  // The latest open step of each depth: the parent of the next step one deeper.
  std::vector<QTreeWidgetItem*> open;
  for (std::size_t i = 0; i < collected.steps.size(); ++i) {
    const Step& step = collected.steps[i];
    const auto depth = static_cast<std::size_t>(step.depth);
    // Cuts the path back to the ancestors of this step. For depths 1, 2, 3, 2 the last step
    // shortens the path to one entry and hangs under the first step, beside the second. Depth must
    // start at 1 and grow by at most one from a step to the next.
    open.resize(depth - 1);
    open.push_back(AddStep(tree_, depth > 1 ? open[depth - 2] : nullptr, step, i));
  }
  if (collected.stepsLeftOut > 0)
    new QTreeWidgetItem(tree_, {Text(LeftOutLine(collected.stepsLeftOut))});
  if (collected.steps.empty()) new QTreeWidgetItem(tree_, {Text(NoStepsLine(collected))});
  // An empty line means there is no closing entry to add.
  if (const std::string line = SimplifiedLine(collected.result, simplified); !line.empty()) {
    auto* closing = new QTreeWidgetItem(tree_, {Text(line)});
    closing->setData(0, kSimplifiedRole, Text(simplified));
  }
  // With 200 steps the whole tree opens; with 201 just the top-level entries are expanded.
  if (collected.steps.size() <= kStepsShownOpen)
    tree_->expandAll();
  else
    tree_->expandToDepth(0);
  // Asked before collected is moved from below.
  copy_->setEnabled(!collected.steps.empty());
  progress_->hide();
  // Both members must be set before the current item is, because that change calls showFormulasOf,
  // which reads them. The first top-level item exists even without steps, as the line saying so
  // was added above.
  shown_ = std::move(collected);
  simplified_ = std::move(simplified);
  tree_->setCurrentItem(tree_->topLevelItem(0));
}

// Rebuilds the rows from nothing on each change of entry; a null item just leaves them empty.
void StepsTab::showFormulasOf(const QTreeWidgetItem* item) {
  while (formulas_->rowCount() > 0) formulas_->removeRow(0);
  if (item != nullptr && item->data(0, kSimplifiedRole).isValid()) {
    AddFormula(formulas_, QStringLiteral("化简得"), simplified_, Source::Result);
    return;
  }
  // A detail line stands for the step above it. The lines about missing or left-out steps have no
  // parent, so they end up null and show no formulas.
  if (item != nullptr && !item->data(0, kStepRole).isValid()) item = item->parent();
  if (item == nullptr || !item->data(0, kStepRole).isValid()) return;
  const auto index = static_cast<std::size_t>(item->data(0, kStepRole).toULongLong());
  // Keeps an index that does not fit the stored steps from reading past their end.
  if (index >= shown_.steps.size()) return;
  const Step& step = shown_.steps[index];
  AddFormula(formulas_, QStringLiteral("式子"), step.text, Source::Result);
  for (const StepPart& part : step.parts)
    AddFormula(formulas_, Text(std::string(part.name)) + " =", part.text, Source::Result);
  for (const StepDerivative& derivative : step.derivatives)
    AddFormula(formulas_, Text(std::string(derivative.name)) + " =", derivative.text,
               Source::Result);
  if (!step.result.empty())
    AddFormula(formulas_, QStringLiteral("结果"), step.result, Source::Result);
}

// Built from the stored steps rather than from the tree, so collapsed entries are in the text too.
QString StepsTab::stepsText() const {
  return Text(
      StepsText(shown_.steps, shown_.stepsLeftOut, SimplifiedLine(shown_.result, simplified_)));
}

void StepsTab::copySteps() const { QGuiApplication::clipboard()->setText(stepsText()); }

}  // namespace quorvel
