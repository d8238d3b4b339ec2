// CheckTab (核对): the student's own answer checked against the latest
// derivative. Enter (or the button) checks the answer as typed; the verdict
// 正确, 错误 or 无法判断 comes with its explanation and the answer's warnings.
// The check runs off the event thread; its result is dropped when a newer
// differentiation or a newer check has started.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include <QThreadPool>

#include "answer_check.h"
#include "details_tab.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class CheckTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit CheckTab(QWidget* parent = nullptr);
  ~CheckTab() override;

  QString title() const override;

 protected:
  void take(const Differentiation& latest) override;
  // The check waits for the user's answer.
  void refresh() override {}

 private:
  void check();
  void showCheck(std::uint64_t generation, const AnswerCheck& check);
  // Forgets the verdict: the answer or the derivative it was about has changed.
  void clearVerdict();

  QLineEdit* answer_;
  QPushButton* button_;
  QLabel* verdict_;
  QLabel* detail_;
  QLabel* warnings_;
  QLabel* progress_;

  std::optional<Differentiation> latest_;
  std::uint64_t generation_ = 0;  // of the latest differentiation or check
  // The generation the worker is to check for: a queued older check does not start.
  std::shared_ptr<std::atomic<std::uint64_t>> wanted_;
  QThreadPool pool_;
};

}  // namespace quorvel
