// DetailsTab: the work of a tab behind another, or in a closed window, waits
// until it is on screen.
#include "details_tab.h"

namespace quorvel {

void DetailsTab::showDifferentiation(const Differentiation& latest) {
  release();
  take(latest);
  taken_ = true;
  refreshWhenOnScreen();
}

void DetailsTab::putAway() {
  onScreen_ = false;
  if (!taken_) return;
  release();
  stale_ = true;
}

void DetailsTab::setOnScreen(bool onScreen) {
  onScreen_ = onScreen;
  if (onScreen_ && stale_) refreshWhenOnScreen();
}

void DetailsTab::refreshWhenOnScreen() {
  stale_ = !onScreen_;
  if (onScreen_) refresh();
}

}  // namespace quorvel
