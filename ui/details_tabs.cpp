// The list of the details window's tabs.
#include "check_tab.h"
#include "details_window.h"
#include "values_tab.h"

namespace quorvel {

std::vector<std::unique_ptr<DetailsTab>> MakeDetailsTabs() {
  std::vector<std::unique_ptr<DetailsTab>> tabs;
  tabs.push_back(std::make_unique<ValuesTab>());
  tabs.push_back(std::make_unique<CheckTab>());
  return tabs;
}

}  // namespace quorvel
