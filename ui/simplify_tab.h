// SimplifyTab (化简): the simplified form of the latest result typeset, as text
// and as LaTeX, each with a copy button, and buttons that copy it as MathML
// and as a picture. The raw result stays in the main window.
#pragma once

#include <string>

#include "details_tab.h"
#include "latest_request.h"
#include "simplify.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class FormulaView;

class SimplifyTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit SimplifyTab(QWidget* parent = nullptr);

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
  FormulaView* formula_;
  QLineEdit* form_;
  QLineEdit* latex_;
  QPushButton* copy_;
  QPushButton* copyLatex_;
  QPushButton* copyMathMl_;
  QPushButton* copyPicture_;
  std::string result_;
  // One thread: GiNaC serves one thread at a time.
  LatestRequest requests_;
};

}  // namespace quorvel
