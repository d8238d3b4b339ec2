// The list of the details window's tabs.
#include "check_tab.h"
#include "details_window.h"
#include "plot_tab.h"
#include "practice_tab.h"
#include "simplify_tab.h"
#include "steps_tab.h"
#include "values_tab.h"

namespace quorvel {

std::vector<std::unique_ptr<DetailsTab>> MakeDetailsTabs() {
  std::vector<std::unique_ptr<DetailsTab>> tabs;
  tabs.push_back(std::make_unique<SimplifyTab>());
  tabs.push_back(std::make_unique<StepsTab>());
  auto values = std::make_unique<ValuesTab>();
  auto plot = std::make_unique<PlotTab>();
  // The order picked in 求值 is drawn as the plot's third curve.
  QObject::connect(values.get(), &ValuesTab::orderChosen, plot.get(), &PlotTab::showOrder);
  tabs.push_back(std::move(values));
  tabs.push_back(std::move(plot));
  tabs.push_back(std::make_unique<CheckTab>());
  tabs.push_back(std::make_unique<PracticeTab>());
  return tabs;
}

}  // namespace quorvel
