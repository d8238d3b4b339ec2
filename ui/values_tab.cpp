// The 求值 tab: a point, the values and tangent there, and the table of the
// higher orders, which fills in as a worker thread differentiates them.
#include "values_tab.h"

#include <optional>

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dao_engine.h"
#include "formula_view.h"
#include "orders_table.h"
#include "texts.h"

namespace quorvel {
namespace {

// Shows a differentiation's values at a typed point and lists its higher orders as they come in.
// refresh() puts the first derivative at the head of orders_ and starts the worker, which hands
// each further order back to addOrder(). Typing and delivery both end in showValues(), which works
// the values out again from point_, function_ and orders_. orders_[i] holds order i + 1. refresh()
// appends to that list, so release() has to empty it beforehand.
QLabel* MakeValueLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

}  // namespace

ValuesTab::ValuesTab(QWidget* parent) : DetailsTab(parent), requests_(this) {
  setObjectName(QStringLiteral("ValuesTab"));

  functionFormula_ = new FormulaView(this);
  functionFormula_->setObjectName(QStringLiteral("functionFormula"));
  point_ = new QLineEdit(QStringLiteral("1"), this);
  point_->setObjectName(QStringLiteral("point"));
  point_->setAccessibleName(QStringLiteral("a"));
  point_->setPlaceholderText(QString::fromUtf8(texts::kPointPlaceholder));
  pointNote_ = MakeValueLabel(this, QStringLiteral("pointNote"));
  value_ = MakeValueLabel(this, QStringLiteral("value"));
  slope_ = MakeValueLabel(this, QStringLiteral("slope"));
  tangent_ = MakeValueLabel(this, QStringLiteral("tangent"));
  progress_ = MakeValueLabel(this, QStringLiteral("progress"));

  table_ = new QTableWidget(kMaxOrder - kFirstTableOrder + 1, 3, this);
  table_->setObjectName(QStringLiteral("orders"));
  table_->setHorizontalHeaderLabels({QString::fromUtf8(texts::kOrderColumn),
                                     QString::fromUtf8(texts::kDerivativeColumn),
                                     QString::fromUtf8(texts::kValueColumn)});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Only the first column gets items here. Columns 1 and 2 have none until release() creates them,
  // so release() must run before an order reaches the table.
  for (int row = 0; row < table_->rowCount(); ++row)
    table_->setItem(
        row, 0, new QTableWidgetItem(QString::fromStdString(OrderHeading(row + kFirstTableOrder))));
  orderFormula_ = new FormulaView(this);
  orderFormula_->setObjectName(QStringLiteral("orderFormula"));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("orderText"));
  text_->setAccessibleName(QString::fromUtf8(texts::kOrderText));
  text_->setReadOnly(true);
  text_->setWordWrapMode(QTextOption::WrapAnywhere);
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 4 + 12);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("f(x) ="), functionFormula_);
  form->addRow(QStringLiteral("a ="), point_);
  form->addRow(QString(), pointNote_);
  form->addRow(QStringLiteral("f(a) ="), value_);
  form->addRow(QStringLiteral("f′(a) ="), slope_);
  form->addRow(QString::fromUtf8(texts::kTangentLabel), tangent_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(table_, 1);
  layout->addWidget(orderFormula_);
  layout->addWidget(text_);

  connect(point_, &QLineEdit::textChanged, this, &ValuesTab::showValues);
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showTextOfRow(row); });
  showValues();
}

QString ValuesTab::title() const { return QString::fromUtf8(texts::kValuesTab); }

void ValuesTab::take(const Differentiation& latest) { latest_ = latest; }

// The current row is left as it is, so a row the user picked stays picked for the next
// differentiation, and addOrder() fills in its formula and text when that order arrives.
void ValuesTab::release() {
  requests_.drop();
  function_ = {};
  orders_.clear();
  // addOrder() and showValues() write through item() without a null check, so the emptied cells
  // get fresh items rather than none.
  for (int row = 0; row < table_->rowCount(); ++row) {
    table_->setItem(row, 1, new QTableWidgetItem);
    table_->setItem(row, 2, new QTableWidgetItem);
  }
  functionFormula_->setText({});
  orderFormula_->setText({});
  text_->clear();
}

void ValuesTab::refresh() {
  function_ = TypedText(latest_.input);
  functionFormula_->setText(latest_.input, Source::Typed);
  orders_.push_back(ResultText(latest_.result));
  showValues();
  // The worker gets its own copy of the first derivative, since take() may replace latest_ on the
  // event thread meanwhile.
  requests_.start([this, first = latest_.result](const LatestRequest::Ticket& ticket) {
    differentiateHigherOrders(ticket, first);
  });
}

// On the worker thread: each order from the one before, until the last or a
// newer differentiation.
void ValuesTab::differentiateHigherOrders(const LatestRequest::Ticket& ticket, std::string first) {
  // The notices are kept for the reason of a missing order, not shown: the
  // main window told those of the first.
  DaoEngine engine;
  std::vector<std::string> notices;
  engine.SetNoticeHandler([&notices](const std::string& text) { notices.push_back(text); });
  std::string previous = std::move(first);
  // An order that could not be had is delivered once, with its reason, and then ends the loop, as
  // there is no text left to differentiate.
  for (int n = kFirstTableOrder; n <= kMaxOrder && !previous.empty(); ++n) {
    if (!ticket.wanted()) return;
    // Otherwise a notice of an earlier order could pass for the reason this one is missing.
    notices.clear();
    std::string next = HigherOrders(engine, previous, 2).back();
    std::string missing = next.empty() ? MissingOrderText(notices) : std::string();
    // The captures are made here, before next is moved from below, so the work of ResultText()
    // does not hold up the event thread.
    ticket.deliver([this, order = ResultText(next), missing = std::move(missing)] {
      addOrder(order, missing);
    });
    previous = std::move(next);
  }
}

void ValuesTab::addOrder(ValuedText order, const std::string& missing) {
  orders_.push_back(std::move(order));
  // Counted after the push: with orders 1 and 2 in the list the size is 2 and the row 0. This
  // relies on the orders arriving in sequence.
  const int row = static_cast<int>(orders_.size()) - kFirstTableOrder;
  table_->item(row, 1)->setText(QString::fromStdString(CellText(orders_.back().text, missing)));
  if (table_->currentRow() == row) showTextOfRow(row);
  showValues();
}

void ValuesTab::showValues() {
  const std::optional<PointValues> values =
      ValuesAt(point_->text().toStdString(), function_, orders_);
  pointNote_->setText(values ? QString() : QString::fromUtf8(texts::kPointNote));
  pointNote_->setVisible(!values);
  value_->setText(values ? QString::fromStdString(values->f) : QString());
  slope_->setText(values ? QString::fromStdString(values->slope) : QString());
  tangent_->setText(values ? QString::fromStdString(values->tangent) : QString());
  // Skips order 1, which has no row. Order 4, say, is i = 3 and goes to row 2; values->orders
  // counts from the table's first order too. Rows whose order is not known yet are left alone.
  for (std::size_t i = kFirstTableOrder - 1; i < orders_.size(); ++i) {
    const std::size_t row = i - (kFirstTableOrder - 1);
    table_->item(static_cast<int>(row), 2)
        ->setText(values ? QString::fromStdString(values->orders[row]) : QString());
  }
  const QString progress = QString::fromStdString(OrdersProgress(orders_));
  progress_->setText(progress);
  progress_->setVisible(!progress.isEmpty() && taken());
}

void ValuesTab::showTextOfRow(int row) {
  // For row -1, when no cell is current, i would be 0 and name the first derivative, hence the
  // test of row itself below.
  const std::size_t i = static_cast<std::size_t>(row + kFirstTableOrder - 1);
  const bool known = row >= 0 && i < orders_.size();
  orderFormula_->setText(known ? orders_[i].text : std::string());
  text_->setPlainText(known ? QString::fromStdString(orders_[i].text) : QString());
  // Sends 0 for a row still waiting for its order; addOrder() calls again when it comes. A missing
  // order is sent with its number and an empty text.
  emit orderChosen(known ? static_cast<int>(i) + 1 : 0, known ? orders_[i].text : std::string());
}

}  // namespace quorvel
