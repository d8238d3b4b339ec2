// The 核对 tab: the answer panel, checked against the latest derivative.
#include "check_tab.h"

#include <QVBoxLayout>

#include "answer_check.h"
#include "answer_panel.h"
#include "texts.h"

namespace quorvel {

CheckTab::CheckTab(QWidget* parent)
    : DetailsTab(parent),
      panel_(new AnswerPanel(QString::fromUtf8(texts::kAnswerPlaceholder), this)),
      checks_(this) {
  setObjectName(QStringLiteral("CheckTab"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addStretch(1);

  connect(panel_, &AnswerPanel::checkRequested, this, &CheckTab::check);
  connect(panel_, &AnswerPanel::edited, this, &CheckTab::clearVerdict);
}

QString CheckTab::title() const { return QString::fromUtf8(texts::kCheckTab); }

// A closed window keeps the verdict: it is small, and the user's own.
void CheckTab::take(const Differentiation& latest) {
  latest_ = latest;
  clearVerdict();
}

void CheckTab::clearVerdict() {
  checks_.drop();
  panel_->clearVerdict();
}

void CheckTab::check() {
  if (!latest_) return;
  panel_->showProgress();
  checks_.start(
      [this, latest = *latest_, answer = panel_->answer()](const LatestRequest::Ticket& ticket) {
        ticket.deliver([this, check = CheckAnswer(latest.input, latest.result, answer)] {
          panel_->showCheck(check);
        });
      });
}

}  // namespace quorvel
