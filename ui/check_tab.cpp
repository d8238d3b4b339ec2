// The 核对 tab: the answer box, then the verdict, its explanation and the
// answer's warnings; "正在核对…" while the values are compared.
#include "check_tab.h"

#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "check_details.h"
#include "details_window.h"
#include "formula_view.h"
#include "texts.h"

namespace quorvel {

CheckTab::CheckTab(QWidget* parent) : DetailsTab(parent), checks_(this) {
  setObjectName(QStringLiteral("CheckTab"));

  answer_ = new QLineEdit(this);
  answer_->setObjectName(QStringLiteral("answer"));
  answer_->setAccessibleName(QString::fromUtf8(texts::kAnswer));
  answer_->setPlaceholderText(QString::fromUtf8(texts::kAnswerPlaceholder));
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
  font.setPointSizeF(font.pointSizeF() * 1.5);
  verdict_->setFont(font);
  warnings_->setFrameShape(QFrame::StyledPanel);
  progress_->setText(QString::fromUtf8(texts::kChecking));

  auto* row = new QHBoxLayout;
  row->addWidget(answer_, 1);
  row->addWidget(button_);
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8(texts::kAnswerLabel), row);
  form->addRow(QString(), answerFormula_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(warnings_);
  layout->addWidget(progress_);
  layout->addWidget(verdict_);
  layout->addWidget(detail_);
  layout->addStretch(1);

  connect(answer_, &QLineEdit::returnPressed, this, &CheckTab::check);
  connect(button_, &QPushButton::clicked, this, &CheckTab::check);
  connect(answer_, &QLineEdit::textEdited, this, &CheckTab::clearVerdict);
  connect(answer_, &QLineEdit::textChanged, this, [this](const QString& text) {
    answerFormula_->setText(text.toStdString(), Source::Typed);
  });
  clearVerdict();
}

QString CheckTab::title() const { return QString::fromUtf8(texts::kCheckTab); }

// A closed window keeps the verdict: it is small, and the user's own.
void CheckTab::take(const Differentiation& latest) {
  latest_ = latest;
  clearVerdict();
}

void CheckTab::clearVerdict() {
  checks_.drop();
  for (QLabel* label : {verdict_, detail_, warnings_}) {
    label->clear();
    label->hide();
  }
  progress_->hide();
}

void CheckTab::check() {
  if (!latest_) return;
  clearVerdict();
  progress_->show();
  checks_.start([this, latest = *latest_,
                 answer = answer_->text().toStdString()](const LatestRequest::Ticket& ticket) {
    ticket.deliver(
        [this, check = CheckAnswer(latest.input, latest.result, answer)] { showCheck(check); });
  });
}

void CheckTab::showCheck(const AnswerCheck& check) {
  progress_->hide();
  verdict_->setText(QString::fromStdString(VerdictText(check.verdict)));
  verdict_->setStyleSheet(
      QStringLiteral("color: %1").arg(QString::fromStdString(VerdictColour(check.verdict))));
  detail_->setText(QString::fromStdString(DetailText(check)));
  warnings_->setText(QString::fromStdString(AnswerWarningsText(check.warnings)));
  verdict_->show();
  detail_->show();
  warnings_->setVisible(!check.warnings.empty());
}

}  // namespace quorvel
