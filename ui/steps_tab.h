// StepsTab (过程): the steps of the latest differentiation as a student reads
// them, one foldable entry per step with its substeps under it, the step
// picked typeset under the tree (its text, parts, their derivatives and its
// result), the closing 化简得 line where the simplified form differs from the
// result, and a button that copies them all as plain text. They are recorded off the event thread
// by an engine of the tab's own, which shows no notice.
#pragma once

#include <string>

#include "dao_engine.h"
#include "details_tab.h"
#include "latest_request.h"

class QFormLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class StepsTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit StepsTab(QWidget* parent = nullptr);

  QString title() const override;

  // All the steps as plain text, as the copy button copies them.
  QString stepsText() const;

 protected:
  void release() override;
  void take(const Differentiation& latest) override;
  void refresh() override;

 private:
  void recordSteps(const LatestRequest::Ticket& ticket, const std::string& input);
  // The steps and, after them, the simplified form of the result (empty when there is none).
  void showSteps(Collected collected, std::string simplified);
  void copySteps() const;
  // Typesets the step of an entry, or of the entry a detail line is under.
  void showFormulasOf(const QTreeWidgetItem* item);

  QLabel* progress_;
  QTreeWidget* tree_;
  QFormLayout* formulas_;
  QPushButton* copy_;
  // The steps shown, which share the text differentiated: the plain text is
  // made only when it is copied, since it repeats that text in every step.
  Collected shown_;
  std::string simplified_;
  std::string input_;

  DaoEngine engine_;  // used by the worker thread only
  // Declared after the engine, so that the work that uses it ends first.
  LatestRequest requests_;
};

}  // namespace quorvel
