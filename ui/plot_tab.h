// PlotTab (图像): the details window's tab that draws f and f′ of the latest
// differentiation, with an optional third curve for a derivative of higher
// order, and saves or copies the picture.
#pragma once

#include <optional>
#include <string>

#include "details_tab.h"
#include "plot_curves.h"
#include "plot_widget.h"

class QPushButton;

namespace quorvel {

class PlotTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit PlotTab(CurveFactory factory = readerCurves(), QWidget* parent = nullptr);

  QString title() const override;
  // Adds the derivative of order n (2 or more), given as the engine wrote it, as a
  // third curve; order 0 takes it away again.
  void showOrder(int n, const std::string& text);

  PlotWidget* plot() const { return plot_; }

 protected:
  void release() override;
  void take(const Differentiation& latest) override;
  void refresh() override;

 private:
  void rebuildCurves();
  void savePicture();

  CurveFactory factory_;
  PlotWidget* plot_;
  QPushButton* save_;
  QPushButton* copy_;
  std::optional<Differentiation> latest_;
  int order_ = 0;
  std::string orderText_;
};

}  // namespace quorvel
