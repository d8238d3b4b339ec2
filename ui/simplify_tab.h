// SimplifyTab (化简): the simplified form of the latest result and its LaTeX,
// each with a copy button. The raw result stays in the main window.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <QThreadPool>

#include "details_tab.h"
#include "simplify.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class SimplifyTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit SimplifyTab(QWidget* parent = nullptr);
  ~SimplifyTab() override;

  QString title() const override;

 protected:
  void release() override;
  void take(const Differentiation& latest) override;
  // Simplifies off the event thread within the window's budget; a newer
  // differentiation drops the work of an older one.
  void refresh() override;

 private:
  void showSimplification(const Simplification& simplification);

  QLabel* status_;
  QLineEdit* form_;
  QLineEdit* latex_;
  QPushButton* copy_;
  QPushButton* copyLatex_;
  std::string result_;
  // The number of the latest request; work for an older one is dropped.
  std::shared_ptr<std::atomic<unsigned>> latest_;
  // One thread: GiNaC serves one thread at a time. Declared last, so that it
  // is destroyed first and waits for the work that is running.
  QThreadPool pool_;
};

}  // namespace quorvel
