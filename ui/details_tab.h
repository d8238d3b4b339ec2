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
  // Whether the tab shows a differentiation; one that does not (练习) is open
  // before the first.
  virtual bool followsDifferentiation() const { return true; }
  // Called after the main window has shown the result and its notices. A tab
  // on screen shows it at once; one behind another keeps only the
  // differentiation and works it out when it comes in front. Work that takes
  // longer than a moment runs off the event thread, and is dropped when the
  // next call comes.
  void showDifferentiation(const Differentiation& latest);
  // Whether the tab is in front in the details window; a tab on its own always is.
  void setOnScreen(bool onScreen);
  bool onScreen() const { return onScreen_; }
  // Whether a differentiation has come since the tab was made.
  bool taken() const { return taken_; }
  // The details window is closed: the tab lets go of what it shows, and works
  // it out again once it is on screen.
  void putAway();

 protected:
  // Lets go of everything kept or being worked out for the differentiation taken.
  virtual void release() {}
  // Keeps the new differentiation.
  virtual void take(const Differentiation& latest) = 0;
  // Works out and shows what the tab shows of the differentiation taken.
  virtual void refresh() = 0;
  // What the tab shows has changed: it refreshes now, or once it is in front.
  void refreshWhenOnScreen();

 private:
  bool onScreen_ = true;
  bool stale_ = false;
  bool taken_ = false;
};

}  // namespace quorvel
