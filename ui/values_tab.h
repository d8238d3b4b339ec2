// ValuesTab (求值): the values of the latest differentiation at a point a the
// user types: f(a), f′(a), the tangent line there, and the derivatives of
// order 2 to 10 as the engine writes them, with their values at a. The higher
// orders are differentiated off the event thread, one after the other.
#pragma once

#include <string>
#include <vector>

#include "details_tab.h"
#include "latest_request.h"
#include "point_values.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace quorvel {

class FormulaView;

class ValuesTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit ValuesTab(QWidget* parent = nullptr);

  QString title() const override;

 signals:
  // The user picked the derivative of order n (text as the engine wrote it);
  // n is 0 when no order is picked.
  void orderChosen(int n, const std::string& text);

 private:
  void release() override;
  void take(const Differentiation& latest) override;
  void refresh() override;

  void differentiateHigherOrders(const LatestRequest::Ticket& ticket, std::string first);
  // An order as the engine returned it; for an empty text, why it gave none.
  void addOrder(ValuedText order, const std::string& missing);
  void showValues();
  void showTextOfRow(int row);

  FormulaView* functionFormula_;
  QLineEdit* point_;
  QLabel* pointNote_;
  QLabel* value_;
  QLabel* slope_;
  QLabel* tangent_;
  QLabel* progress_;
  QTableWidget* table_;
  FormulaView* orderFormula_;  // the order picked in the table, typeset above its text
  QPlainTextEdit* text_;

  Differentiation latest_;
  ValuedText function_;
  std::vector<ValuedText> orders_;  // orders 1, 2, ... as far as they are known
  // The higher orders of the latest differentiation; the work for an older one stops.
  LatestRequest requests_;
};

}  // namespace quorvel
