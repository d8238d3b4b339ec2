// The 过程 tab: a tree of the steps, each with its details under its heading,
// filled in once a worker thread has recorded them.
#include "steps_tab.h"

#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "steps_text.h"
#include "texts.h"

namespace quorvel {
namespace {

// Up to this many steps the tree opens whole; beyond, only the first level.
constexpr std::size_t kStepsShownOpen = 200;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QTreeWidgetItem* AddStep(QTreeWidget* tree, QTreeWidgetItem* parent, const Step& step) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, Text(StepHeading(step)));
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
  tree_->setWordWrap(true);
  tree_->setUniformRowHeights(false);
  tree_->header()->setStretchLastSection(true);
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
  layout->addLayout(buttons);
}

QString StepsTab::title() const { return QString::fromUtf8(texts::kStepsTab); }

void StepsTab::take(const Differentiation& latest) { input_ = latest.input; }

void StepsTab::release() {
  requests_.drop();
  tree_->clear();
  shown_ = {};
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
  ticket.deliver(
      [this, collected = std::move(collected)]() mutable { showSteps(std::move(collected)); });
}

void StepsTab::showSteps(Collected collected) {
  // The latest open step of each depth: the parent of the next step one deeper.
  std::vector<QTreeWidgetItem*> open;
  for (const Step& step : collected.steps) {
    const auto depth = static_cast<std::size_t>(step.depth);
    open.resize(depth - 1);
    open.push_back(AddStep(tree_, depth > 1 ? open[depth - 2] : nullptr, step));
  }
  if (collected.stepsLeftOut > 0)
    new QTreeWidgetItem(tree_, {Text(LeftOutLine(collected.stepsLeftOut))});
  if (collected.steps.empty()) new QTreeWidgetItem(tree_, {Text(NoStepsLine(collected))});
  if (collected.steps.size() <= kStepsShownOpen)
    tree_->expandAll();
  else
    tree_->expandToDepth(0);
  copy_->setEnabled(!collected.steps.empty());
  progress_->hide();
  shown_ = std::move(collected);
}

QString StepsTab::stepsText() const { return Text(StepsText(shown_.steps, shown_.stepsLeftOut)); }

void StepsTab::copySteps() const { QGuiApplication::clipboard()->setText(stepsText()); }

}  // namespace quorvel
