// CheckTab (核对): the student's own answer checked against the latest
// derivative. Enter (or the button) checks the answer as typed; the verdict
// 正确, 错误 or 无法判断 comes with its explanation and the answer's warnings.
// The check runs off the event thread; its result is dropped when a newer
// differentiation or a newer check has started.
#pragma once

#include <optional>

#include "details_tab.h"
#include "latest_request.h"

namespace quorvel {

class AnswerPanel;

class CheckTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit CheckTab(QWidget* parent = nullptr);

  QString title() const override;

 protected:
  void take(const Differentiation& latest) override;
  // The check waits for the user's answer.
  void refresh() override {}

 private:
  void check();
  // Forgets the verdict: the answer or the derivative it was about has changed.
  void clearVerdict();

  AnswerPanel* panel_;

  std::optional<Differentiation> latest_;
  // The latest check; a newer differentiation or answer drops it.
  LatestRequest checks_;
};

}  // namespace quorvel
