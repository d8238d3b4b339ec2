// DetailsTab: the work of a tab behind another waits until it comes in front.
#include "details_tab.h"

namespace quorvel {

void DetailsTab::showDifferentiation(const Differentiation& latest) {
  take(latest);
  refreshWhenOnScreen();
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
