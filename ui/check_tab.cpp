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

#include "details_window.h"

namespace quorvel {
namespace {

QString VerdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::Correct:
      return QStringLiteral("#008000");
    case Verdict::Wrong:
      return QStringLiteral("#ff0000");
    default:
      return QStringLiteral("#806000");
  }
}

QString AnswerWarningsText(const std::vector<Warning>& warnings) {
  if (warnings.empty()) return QString();
  QStringList lines{QStringLiteral("答案提示：")};
  for (const Warning& warning : warnings) lines << QString::fromStdString(WarningText(warning));
  return lines.join(u'\n');
}

}  // namespace

CheckTab::CheckTab(QWidget* parent) : DetailsTab(parent), checks_(this) {
  setObjectName(QStringLiteral("CheckTab"));

  answer_ = new QLineEdit(this);
  answer_->setObjectName(QStringLiteral("answer"));
  answer_->setAccessibleName(QStringLiteral("你的答案"));
  answer_->setPlaceholderText(QStringLiteral("你自己求得的导数，例如 2x*cos(x^2)，按回车核对"));
  button_ = new QPushButton(QStringLiteral("核对"), this);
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
  verdict_->setAccessibleName(QStringLiteral("核对结果"));
  QFont font = verdict_->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.5);
  verdict_->setFont(font);
  warnings_->setFrameShape(QFrame::StyledPanel);
  progress_->setText(QStringLiteral("正在核对…"));

  auto* row = new QHBoxLayout;
  row->addWidget(answer_, 1);
  row->addWidget(button_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("你的答案："), row);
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
  clearVerdict();
}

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
  verdict_->setStyleSheet(QStringLiteral("color: %1").arg(VerdictColour(check.verdict)));
  detail_->setText(QString::fromStdString(DetailText(check)));
  warnings_->setText(AnswerWarningsText(check.warnings));
  verdict_->show();
  detail_->show();
  warnings_->setVisible(!check.warnings.empty());
}

}  // namespace quorvel
