// DetailsWindow (求导详情): everything about the latest differentiation that
// goes beyond the main window — the input warnings, the input and the whole
// result, and one DetailsTab per feature.
#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "details_tab.h"
#include "warning.h"
#include "warning_text.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace quorvel {

class FormulaView;

// The details window's tabs, in the order they are shown: each feature adds one line.
std::vector<std::unique_ptr<DetailsTab>> MakeDetailsTabs();

class DetailsWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned by `owner` and closed with it.
  explicit DetailsWindow(QWidget* owner);

  // Adds a tab after the others; the window takes it over.
  void addTab(std::unique_ptr<DetailsTab> tab);
  // Shows a differentiation and the warnings on its input, then passes it to every tab.
  void showDifferentiation(const Differentiation& latest, const std::vector<Warning>& warnings);
  // The main window's input box as the student types: typeset while the window is open.
  void followInput(const QString& typed);

 private:
  void copyResult() const;
  void showTabInFront();
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  QLabel* warnings_;
  QLabel* hint_;
  QWidget* content_;
  // The input and the result, hidden until the first differentiation.
  QWidget* texts_;
  FormulaView* inputFormula_;
  QPlainTextEdit* input_;
  FormulaView* resultFormula_;
  QPlainTextEdit* result_;
  QPushButton* copy_;
  QTabWidget* tabs_;
  std::vector<DetailsTab*> detailsTabs_;
  // The result as the engine wrote it, for the copy button.
  QString resultText_;
  // The input box's text, typeset once the window is shown.
  QString typed_;
  bool differentiated_ = false;
};

}  // namespace quorvel
