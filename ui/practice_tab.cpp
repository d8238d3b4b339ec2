// The 练习 tab: the choices of topic, level and set; the problem typeset with
// its place in the set and the count; the answer panel; 看过程, 下一题 and
// 导出练习卷…; the steps under them once asked for.
#include "practice_tab.h"

#include <limits>
#include <string>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "answer_check.h"
#include "answer_panel.h"
#include "formula_view.h"
#include "texts.h"
#include "window_budget.h"
#include "worksheet.h"
#include "worksheet_pages.h"

namespace quorvel {
namespace {

// Builds the practice controls and runs a practice session behind them. The choices of topic,
// level and set make a new session_, and showProblem puts its current problem on screen; next
// moves the session on and shows again. Checks, step listings and worksheets are computed in
// functions handed to LatestRequest members, and what they yield comes back through
// ticket.deliver, whose callback touches the widgets and the session. Showing a problem drops the
// pending check and steps but leaves a running export alone.
QLabel* PlainLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
// chooseExportPath compares this with the filter the dialog hands back, so the dialog must be
// offered this very string.
const QString kLatexFilter = QStringLiteral("LaTeX (*.tex)");

}  // namespace

// The choices are filled and ranged before their signals are connected, since restart reads all
// three and needs the other widgets in place. The call at the end then makes the first session.
PracticeTab::PracticeTab(QWidget* parent)
    : DetailsTab(parent), checks_(this), stepsRequests_(this), exports_(this) {
  setObjectName(QStringLiteral("PracticeTab"));

  topic_ = new QComboBox(this);
  topic_->setObjectName(QStringLiteral("topic"));
  // The entries keep the order of kTopics, because restart uses the combo's index as an index into
  // that array.
  for (const practice::Topic topic : practice::kTopics)
    topic_->addItem(QString::fromUtf8(practice::TopicName(topic)));
  level_ = new QSpinBox(this);
  level_->setObjectName(QStringLiteral("level"));
  level_->setRange(practice::kMinLevel, practice::kMaxLevel);
  set_ = new QSpinBox(this);
  set_->setObjectName(QStringLiteral("set"));
  set_->setRange(1, std::numeric_limits<int>::max());
  problem_ = new FormulaView(this);
  problem_->setObjectName(QStringLiteral("problem"));
  position_ = PlainLabel("position", this);
  count_ = PlainLabel("count", this);
  count_->setAccessibleName(QString::fromUtf8(texts::kPracticeCount));
  panel_ = new AnswerPanel(QString::fromUtf8(texts::kPracticeAnswerPlaceholder), this);
  showSteps_ = Button(texts::kPracticeShowSteps, "showSteps", this);
  next_ = Button(texts::kPracticeNext, "next", this);
  export_ = Button(texts::kPracticeExport, "export", this);
  steps_ = new QPlainTextEdit(this);
  steps_->setObjectName(QStringLiteral("steps"));
  steps_->setAccessibleName(QString::fromUtf8(texts::kSteps));
  steps_->setReadOnly(true);
  steps_->setPlaceholderText(QString::fromUtf8(texts::kListingSteps));
  steps_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  auto* choices = new QHBoxLayout;
  // The pair type is spelled out because a braced list needs one element type, and the combo and
  // the spin boxes are different classes.
  for (auto [caption, widget] : {std::pair<const char*, QWidget*>{texts::kPracticeTopic, topic_},
                                 std::pair<const char*, QWidget*>{texts::kPracticeLevel, level_},
                                 std::pair<const char*, QWidget*>{texts::kPracticeSet, set_}}) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(widget);
    choices->addWidget(label);
    choices->addWidget(widget);
  }
  choices->addStretch(1);
  auto* place = new QHBoxLayout;
  place->addWidget(position_, 1);
  place->addWidget(count_);
  // Rows 0 and 1 push down what the panel's form already holds, so the problem and its place stand
  // above the answer.
  panel_->form()->insertRow(0, QString::fromUtf8(texts::kPracticeProblem), problem_);
  panel_->form()->insertRow(1, QString(), place);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(showSteps_);
  buttons->addWidget(next_);
  buttons->addStretch(1);
  buttons->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(panel_);
  layout->addLayout(buttons);
  layout->addWidget(steps_, 1);
  // While steps_ is hidden this stretch takes the spare height and keeps the controls at the top.
  layout->addStretch(1);

  connect(topic_, &QComboBox::currentIndexChanged, this, &PracticeTab::restart);
  connect(level_, &QSpinBox::valueChanged, this, &PracticeTab::restart);
  connect(set_, &QSpinBox::valueChanged, this, &PracticeTab::restart);
  connect(panel_, &AnswerPanel::checkRequested, this, &PracticeTab::check);
  connect(panel_, &AnswerPanel::edited, this, &PracticeTab::clearVerdict);
  connect(showSteps_, &QPushButton::clicked, this, &PracticeTab::showSteps);
  connect(next_, &QPushButton::clicked, this, &PracticeTab::next);
  connect(export_, &QPushButton::clicked, this, &PracticeTab::chooseExportPath);
  // The button comes back after a failed write as well as a good one; a failure alone brings up a
  // message.
  connect(this, &PracticeTab::exported, this, [this](const QString& path, bool written) {
    export_->setEnabled(true);
    if (!written)
      QMessageBox::warning(this, QString::fromUtf8(texts::kPracticeExport),
                           QStringLiteral("练习卷未能保存到 ") + QDir::toNativeSeparators(path));
  });
  restart();
}

PracticeTab::~PracticeTab() = default;

QString PracticeTab::title() const { return QString::fromUtf8(texts::kPracticeTab); }

void PracticeTab::restart() {
  session_ = std::make_unique<practice::PracticeSession>(practice::kTopics[topic_->currentIndex()],
                                                         level_->value(),
                                                         static_cast<std::uint64_t>(set_->value()));
  showProblem();
}

// The drops come first: a check delivered after the problem changed would be recorded in the
// session for the wrong exercise. With no current exercise the formula is left empty.
void PracticeTab::showProblem() {
  checks_.drop();
  stepsRequests_.drop();
  const practice::Exercise* exercise = session_->current();
  problem_->setText(exercise ? exercise->problem : std::string());
  position_->setText(QString::fromStdString(session_->positionText()));
  // After a set's last problem comes the next set's first.
  const QSignalBlocker blocker(set_);
  // Unblocked, this change would reach restart and replace the session that has just moved on. If
  // next leads from set 4 to set 5, the box turns to 5 and the session goes on with its count.
  set_->setValue(static_cast<int>(session_->set()));
  panel_->clearAnswer();
  steps_->clear();
  steps_->hide();
  showCount();
}

void PracticeTab::showCount() { count_->setText(QString::fromStdString(session_->countText())); }

// An edit makes a check still running out of date, as it was started with the earlier answer.
void PracticeTab::clearVerdict() {
  checks_.drop();
  panel_->clearVerdict();
}

void PracticeTab::check() {
  const practice::Exercise* exercise = session_->current();
  if (exercise == nullptr) return;
  panel_->showProgress();
  checks_.start(
      [this, exercise = *exercise, answer = panel_->answer()](const LatestRequest::Ticket& ticket) {
        // The capture's initialiser does the checking before deliver is called, hence on the
        // worker; the body then records the result and updates the count.
        ticket.deliver([this, check = practice::CheckExercise(exercise, answer)] {
          session_->record(check);
          panel_->showCheck(check);
          showCount();
        });
      });
}

void PracticeTab::showSteps() {
  const practice::Exercise* exercise = session_->current();
  if (exercise == nullptr) return;
  // Asked for, the steps count as seen: a check before they arrive does not count either.
  session_->stepsShown();
  // Emptied and shown at once, the box displays its placeholder until the steps arrive.
  steps_->clear();
  steps_->show();
  stepsRequests_.start([this, exercise = *exercise](const LatestRequest::Ticket& ticket) {
    ticket.deliver([this, steps = practice::ExerciseSteps(exercise, kWindowBudget)] {
      steps_->setPlainText(QString::fromStdString(steps));
    });
  });
}

void PracticeTab::next() {
  session_->next();
  showProblem();
}

void PracticeTab::chooseExportPath() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, QString::fromUtf8(texts::kPracticeExport), QString::fromUtf8(texts::kWorksheetFileName),
      kPdfFilter + QStringLiteral(";;") + kLatexFilter, &filter);
  if (path.isEmpty()) return;
  // A bare name takes its ending from the chosen filter: "sheet" becomes "sheet.tex" under LaTeX
  // and "sheet.pdf" otherwise. A name with any suffix stays as typed, so "week.3" is kept and
  // written as a PDF.
  if (QFileInfo(path).suffix().isEmpty())
    path += filter == kLatexFilter ? QStringLiteral(".tex") : QStringLiteral(".pdf");
  exportWorksheet(path);
}

void PracticeTab::exportWorksheet(const QString& path) {
  export_->setEnabled(false);
  // Topic, level and set are taken from the session by value, so changing the choices meanwhile
  // does not alter this worksheet.
  exports_.start([this, path, topic = session_->topic(), level = session_->level(),
                  set = session_->set()](const LatestRequest::Ticket& ticket) {
    ticket.deliver([this, path,
                    worksheet = practice::WorksheetOf(topic, level, set, practice::kSetSize,
                                                      practice::kWorksheetBudget)] {
      // The path alone decides the format, whatever the case of its ending: ".TEX" gives LaTeX
      // too.
      const bool latex =
          QFileInfo(path).suffix().compare(QStringLiteral("tex"), Qt::CaseInsensitive) == 0;
      emit exported(
          path, latex ? WriteWorksheetLatex(worksheet, path) : WriteWorksheetPdf(worksheet, path));
    });
  });
}

}  // namespace quorvel
