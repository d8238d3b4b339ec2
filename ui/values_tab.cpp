// The 求值 tab: a point, the values and tangent there, and the table of the
// higher orders, which fills in as a worker thread differentiates them.
#include "values_tab.h"

#include <cmath>

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dao_engine.h"
#include "reader.h"
#include "texts.h"
#include "values.h"

namespace quorvel {
namespace {

// Longer texts are cut in the table; the box below the table shows them whole.
constexpr qsizetype kCellCharacters = 300;

std::optional<double> At(const std::optional<CompiledExpression>& f, double a) {
  if (!f) return std::nullopt;
  const double v = (*f)(a);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

QString Text(std::optional<double> v) { return QString::fromStdString(ValueText(v)); }

QString Number(double v) { return QString::fromStdString(DaoEngine::NumberText(v)); }

// y = k*(x-a)+b, written with the operators of the input box.
QString TangentText(double a, double k, double b) {
  QString x = QStringLiteral("x");
  if (a > 0) x = QStringLiteral("(x-%1)").arg(Number(a));
  if (a < 0) x = QStringLiteral("(x+%1)").arg(Number(-a));
  QString line;
  if (k != 0) line = (k == 1 ? QString() : k == -1 ? QStringLiteral("-") : Number(k) + u'*') + x;
  if (b != 0 || line.isEmpty())
    line += (line.isEmpty() || b < 0 ? QString() : QStringLiteral("+")) + Number(b);
  return QStringLiteral("y = ") + line;
}

QString CellText(const std::string& text) {
  QString cell = QString::fromStdString(text);
  if (cell.size() > kCellCharacters)
    cell = cell.left(kCellCharacters) + QStringLiteral("…（共 %1 个字符）").arg(cell.size());
  return cell;
}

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
  for (int row = 0; row < table_->rowCount(); ++row)
    table_->setItem(row, 0,
                    new QTableWidgetItem(QStringLiteral("%1 阶").arg(row + kFirstTableOrder)));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("orderText"));
  text_->setAccessibleName(QString::fromUtf8(texts::kOrderText));
  text_->setReadOnly(true);
  text_->setWordWrapMode(QTextOption::WrapAnywhere);
  text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 4 + 12);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("a ="), point_);
  form->addRow(QString(), pointNote_);
  form->addRow(QStringLiteral("f(a) ="), value_);
  form->addRow(QStringLiteral("f′(a) ="), slope_);
  form->addRow(QString::fromUtf8(texts::kTangentLabel), tangent_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(table_, 1);
  layout->addWidget(text_);

  connect(point_, &QLineEdit::textChanged, this, &ValuesTab::showValues);
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showTextOfRow(row); });
  showValues();
}

QString ValuesTab::title() const { return QString::fromUtf8(texts::kValuesTab); }

ValuesTab::Order ValuesTab::MakeOrder(std::string text) {
  Order order{std::move(text), std::nullopt, {}, {}};
  if (const Reading reading = ReadResult(order.text); reading.tree)
    order.compiled.emplace(*reading.tree);
  else
    order.unreadable = NoValueText(reading);
  return order;
}

void ValuesTab::take(const Differentiation& latest) { latest_ = latest; }

void ValuesTab::release() {
  requests_.drop();
  function_.reset();
  functionUnreadable_.clear();
  orders_.clear();
  for (int row = 0; row < table_->rowCount(); ++row) {
    table_->setItem(row, 1, new QTableWidgetItem);
    table_->setItem(row, 2, new QTableWidgetItem);
  }
  text_->clear();
}

void ValuesTab::refresh() {
  if (const Reading reading = Read(latest_.input); reading.tree)
    function_.emplace(*reading.tree);
  else
    functionUnreadable_ = NoValueText(reading);
  orders_.push_back(MakeOrder(latest_.result));
  showValues();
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
  for (int n = kFirstTableOrder; n <= kMaxOrder && !previous.empty(); ++n) {
    if (!ticket.wanted()) return;
    notices.clear();
    std::string next = HigherOrders(engine, previous, 2).back();
    Order order = MakeOrder(next);
    if (next.empty()) order.missing = MissingOrderText(notices);
    ticket.deliver([this, order = std::move(order)] { addOrder(order); });
    previous = std::move(next);
  }
}

void ValuesTab::addOrder(Order order) {
  orders_.push_back(std::move(order));
  const int row = static_cast<int>(orders_.size()) - kFirstTableOrder;
  const Order& added = orders_.back();
  table_->item(row, 1)->setText(added.text.empty() ? QString::fromStdString(added.missing)
                                                   : CellText(added.text));
  if (table_->currentRow() == row) showTextOfRow(row);
  showValues();
}

void ValuesTab::showValues() {
  const std::optional<double> a = PointValue(point_->text().toStdString());
  pointNote_->setText(a ? QString()
                        : QStringLiteral("a 要是一个数，或不含 x 的式子，例如 3/2、pi/4"));
  pointNote_->setVisible(!a);

  // A text that cannot be read says why in place of its values.
  const QString noFunction = QString::fromStdString(functionUnreadable_);
  const QString noSlope =
      orders_.empty() ? QString() : QString::fromStdString(orders_[0].unreadable);
  const std::optional<double> f = a ? At(function_, *a) : std::nullopt;
  const std::optional<double> k =
      a ? At(orders_.empty() ? std::nullopt : orders_[0].compiled, *a) : std::nullopt;
  value_->setText(!a ? QString() : noFunction.isEmpty() ? Text(f) : noFunction);
  slope_->setText(!a ? QString() : noSlope.isEmpty() ? Text(k) : noSlope);
  tangent_->setText(!a                      ? QString()
                    : f && k                ? TangentText(*a, *k, *f)
                    : !noFunction.isEmpty() ? noFunction
                    : !noSlope.isEmpty()    ? noSlope
                                            : Text(std::nullopt));

  for (std::size_t i = kFirstTableOrder - 1; i < orders_.size(); ++i) {
    const Order& order = orders_[i];
    const int row = static_cast<int>(i) - (kFirstTableOrder - 1);
    table_->item(row, 2)->setText(!a || order.text.empty() ? QString()
                                  : order.compiled         ? Text(At(order.compiled, *a))
                                                   : QString::fromStdString(order.unreadable));
  }
  const bool done = orders_.size() >= static_cast<std::size_t>(kMaxOrder) ||
                    (!orders_.empty() && orders_.back().text.empty());
  progress_->setText(done ? QString()
                          : QStringLiteral("正在求 %1 阶导数…").arg(orders_.size() + 1));
  progress_->setVisible(!done && taken());
}

void ValuesTab::showTextOfRow(int row) {
  const std::size_t i = static_cast<std::size_t>(row + kFirstTableOrder - 1);
  const bool known = row >= 0 && i < orders_.size();
  text_->setPlainText(known ? QString::fromStdString(orders_[i].text) : QString());
  emit orderChosen(known ? static_cast<int>(i) + 1 : 0, known ? orders_[i].text : std::string());
}

}  // namespace quorvel
