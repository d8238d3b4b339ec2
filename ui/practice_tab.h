// PracticeTab (练习): problems of a topic and level worked one after another,
// on its own rather than on the main window's input. The set's number is the
// seed, so the set is the one quorvel-cli --exercises gives for it; a change
// of topic, level or set starts a new session. Each answer is checked as 核对
// checks one, and counted; 看过程 shows the problem's steps, after which its
// answer no longer counts as right. The checks and the steps run off the
// event thread, and what comes for a problem no longer shown is dropped.
// 导出练习卷… writes the set as a worksheet, PDF or LaTeX.
#pragma once

#include <memory>

#include <QString>

#include "details_tab.h"
#include "latest_request.h"
#include "practice_session.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace quorvel {

class AnswerPanel;
class FormulaView;

class PracticeTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit PracticeTab(QWidget* parent = nullptr);
  ~PracticeTab() override;

  QString title() const override;
  bool followsDifferentiation() const override { return false; }

  // Writes the worksheet of the topic, level and set chosen to `path`, as
  // LaTeX when it ends in .tex and as a PDF otherwise, off the event thread;
  // exported() tells when it is written or could not be.
  void exportWorksheet(const QString& path);

 signals:
  void exported(const QString& path, bool written);

 protected:
  // The tab does not follow the main window's input.
  void take(const Differentiation&) override {}
  void refresh() override {}

 private:
  // A new session from the choices.
  void restart();
  // Shows the session's current problem, with no answer, verdict or steps.
  void showProblem();
  void check();
  void clearVerdict();
  void showSteps();
  void next();
  void showCount();
  void chooseExportPath();

  QComboBox* topic_;
  QSpinBox* level_;
  QSpinBox* set_;
  FormulaView* problem_;
  QLabel* position_;
  QLabel* count_;
  AnswerPanel* panel_;
  QPushButton* showSteps_;
  QPushButton* next_;
  QPushButton* export_;
  QPlainTextEdit* steps_;

  std::unique_ptr<practice::PracticeSession> session_;
  // The latest check and steps of the problem shown; a new problem drops them.
  LatestRequest checks_;
  LatestRequest stepsRequests_;
  // The worksheet being written, which a new problem does not drop.
  LatestRequest exports_;
};

}  // namespace quorvel
