// One tab of the details window: a feature that shows something more about
// the latest differentiation of the main window.
#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QWidget>

namespace quorvel {

// What the main window computed, as it showed it.
struct Differentiation {
  std::string input;   // the text as typed
  std::string result;  // the text the engine returned
  std::vector<std::string> notices;
};

class DetailsTab : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  virtual QString title() const = 0;
  // Called after the main window has shown the result and its notices. Work
  // that takes longer than a moment runs off the event thread, and is dropped
  // when the next call comes.
  virtual void showDifferentiation(const Differentiation& latest) = 0;
};

}  // namespace quorvel
