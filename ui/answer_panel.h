// AnswerPanel: where the student answers, in 核对 and in 练习. The answer box
// with its button, the answer read back typeset at each key, then the
// answer's warnings, "正在核对…" while a check runs, the verdict in its colour
// and its explanation. The tab that holds it runs the checks.
#pragma once

#include <string>

#include <QWidget>

#include "answer_check.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class FormulaView;

class AnswerPanel : public QWidget {
  Q_OBJECT

 public:
  AnswerPanel(const QString& placeholder, QWidget* parent);

  std::string answer() const;
  // An empty box, and no verdict.
  void clearAnswer();
  // A check has started: the verdict before it goes.
  void showProgress();
  void showCheck(const AnswerCheck& check);
  void clearVerdict();
  // The rows of the answer, under any a tab puts above them to line up with them.
  QFormLayout* form() const { return form_; }

 signals:
  // Enter or the button.
  void checkRequested();
  // The user changed the answer: the verdict shown is no longer about it.
  void edited();

 private:
  QFormLayout* form_;
  QLineEdit* answer_;
  FormulaView* answerFormula_;
  QPushButton* button_;
  QLabel* verdict_;
  QLabel* detail_;
  QLabel* warnings_;
  QLabel* progress_;
};

}  // namespace quorvel
