// StepsTab (过程): the steps of the latest differentiation as a student reads
// them, one foldable entry per step with its substeps under it, and a button
// that copies them all as plain text. They are recorded off the event thread
// by an engine of the tab's own, which shows no notice.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <QThreadPool>

#include "dao_engine.h"
#include "details_tab.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace quorvel {

class StepsTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit StepsTab(QWidget* parent = nullptr);
  ~StepsTab() override;

  QString title() const override;

  // All the steps as plain text, as the copy button copies them.
  QString stepsText() const;

 protected:
  void release() override;
  void take(const Differentiation& latest) override;
  void refresh() override;

 private:
  void recordSteps(std::uint64_t generation, std::string input);
  void showSteps(std::uint64_t generation, Collected collected);
  void copySteps() const;

  QLabel* progress_;
  QTreeWidget* tree_;
  QPushButton* copy_;
  // The steps shown, which share the text differentiated: the plain text is
  // made only when it is copied, since it repeats that text in every step.
  Collected shown_;
  std::string input_;

  DaoEngine engine_;  // used by the one worker thread only
  std::uint64_t generation_ = 0;
  // The generation the worker is to work for; it drops the steps of an older one.
  std::shared_ptr<std::atomic<std::uint64_t>> wanted_;
  QThreadPool pool_;
};

}  // namespace quorvel
