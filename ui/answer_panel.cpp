// The answer panel: the answer's row and its typeset form, then the warnings,
// the progress line, the verdict and its explanation.
#include "answer_panel.h"

#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "check_details.h"
#include "formula_view.h"
#include "texts.h"

namespace quorvel {

AnswerPanel::AnswerPanel(const QString& placeholder, QWidget* parent) : QWidget(parent) {
  answer_ = new QLineEdit(this);
  answer_->setObjectName(QStringLiteral("answer"));
  answer_->setAccessibleName(QString::fromUtf8(texts::kAnswer));
  answer_->setPlaceholderText(placeholder);
  answerFormula_ = new FormulaView(this);
  answerFormula_->setObjectName(QStringLiteral("answerFormula"));
  button_ = new QPushButton(QString::fromUtf8(texts::kCheckTab), this);
  button_->setObjectName(QStringLiteral("checkButton"));
  // Plain texts the user may select and copy, wrapped.
  for (auto [label, name] :
       {std::pair{&verdict_, "verdict"}, std::pair{&detail_, "detail"},
        std::pair{&warnings_, "answerWarnings"}, std::pair{&progress_, "progress"}}) {
    *label = new QLabel(this);
    (*label)->setObjectName(QString::fromLatin1(name));
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (*label)->setWordWrap(true);
  }
  verdict_->setAccessibleName(QString::fromUtf8(texts::kVerdict));
  QFont font = verdict_->font();
  font.setBold(true);
  // Half as large again as the label's own font: 10 points become 15.
  font.setPointSizeF(font.pointSizeF() * 1.5);
  verdict_->setFont(font);
  warnings_->setFrameShape(QFrame::StyledPanel);
  // Set once: clearVerdict hides this label but, unlike the other three, leaves its text, so
  // showProgress has just to show it.
  progress_->setText(QString::fromUtf8(texts::kChecking));

  auto* row = new QHBoxLayout;
  row->addWidget(answer_, 1);
  row->addWidget(button_);
  form_ = new QFormLayout;
  form_->addRow(QString::fromUtf8(texts::kAnswerLabel), row);
  form_->addRow(QString(), answerFormula_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(form_);
  layout->addWidget(warnings_);
  layout->addWidget(progress_);
  layout->addWidget(verdict_);
  layout->addWidget(detail_);

  connect(answer_, &QLineEdit::returnPressed, this, &AnswerPanel::checkRequested);
  connect(button_, &QPushButton::clicked, this, &AnswerPanel::checkRequested);
  // textEdited comes from the user's editing alone, so a box emptied by clearAnswer sends no
  // edited signal.
  connect(answer_, &QLineEdit::textEdited, this, &AnswerPanel::edited);
  // textChanged also comes when the program changes the text, so clearAnswer empties the typeset
  // form too.
  connect(answer_, &QLineEdit::textChanged, this, [this](const QString& text) {
    answerFormula_->setText(text.toStdString(), Source::Typed);
  });
  // Hides the four labels until there is something to show, so it must follow their creation.
  clearVerdict();
}

std::string AnswerPanel::answer() const { return answer_->text().toStdString(); }

// Clears the verdict itself, as emptying the box by program does not emit edited.
void AnswerPanel::clearAnswer() {
  answer_->clear();
  clearVerdict();
}

// The order matters: clearVerdict hides the progress line as well, so the line has to be shown
// afterwards.
void AnswerPanel::showProgress() {
  clearVerdict();
  progress_->show();
}

void AnswerPanel::clearVerdict() {
  for (QLabel* label : {verdict_, detail_, warnings_}) {
    label->clear();
    label->hide();
  }
  progress_->hide();
}

// Replaces the texts and the colour of the check before, so it needs no clearVerdict first.
// Verdict and detail are shown again because clearVerdict hid them.
void AnswerPanel::showCheck(const AnswerCheck& check) {
  progress_->hide();
  verdict_->setText(QString::fromStdString(VerdictText(check.verdict)));
  verdict_->setStyleSheet(
      QStringLiteral("color: %1").arg(QString::fromStdString(VerdictColour(check.verdict))));
  detail_->setText(QString::fromStdString(DetailText(check)));
  warnings_->setText(QString::fromStdString(AnswerWarningsText(check.warnings)));
  verdict_->show();
  detail_->show();
  // The label has a frame, which would stand there empty for an answer without warnings.
  warnings_->setVisible(!check.warnings.empty());
}

}  // namespace quorvel
