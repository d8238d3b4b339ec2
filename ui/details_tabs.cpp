// The list of the details window's tabs.
#include "details_window.h"
#include "simplify_tab.h"

namespace quorvel {

std::vector<std::unique_ptr<DetailsTab>> MakeDetailsTabs() {
  std::vector<std::unique_ptr<DetailsTab>> tabs;
  tabs.push_back(std::make_unique<SimplifyTab>());
  return tabs;
}

}  // namespace quorvel
