// The list of the details window's tabs.
#include "details_window.h"

namespace quorvel {

std::vector<std::unique_ptr<DetailsTab>> MakeDetailsTabs() {
  std::vector<std::unique_ptr<DetailsTab>> tabs;
  return tabs;
}

}  // namespace quorvel
