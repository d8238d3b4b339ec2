// PlotTab (图像): the details window's tab that draws f and f′ of the latest
// differentiation, with an optional third curve for a derivative of higher
// order, and saves or copies the picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "details_tab.h"
#include "plot_widget.h"

class QPushButton;

namespace quorvel {

// Makes the functions of x that texts stand for: NaN where undefined, an empty
// function when the text cannot be read. `typed` reads a text as the user
// typed it, `result` a text as the engine returned it.
struct CurveFactory {
  std::function<std::function<double(double)>(std::string_view)> typed;
  std::function<std::function<double(double)>(std::string_view)> result;
};

// The reader's: a text as typed is read as the engine reads it, a result as the
// engine wrote it, and the tree is compiled for the many values a plot needs.
CurveFactory readerCurves();

class PlotTab : public DetailsTab {
  Q_OBJECT

 public:
  explicit PlotTab(CurveFactory factory = readerCurves(), QWidget* parent = nullptr);

  QString title() const override;
  void showDifferentiation(const Differentiation& latest) override;
  // Adds the derivative of order n (2 or more), given as the engine wrote it, as a
  // third curve; order 0 takes it away again.
  void showOrder(int n, const std::string& text);

  PlotWidget* plot() const { return plot_; }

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

// The label of the derivative of order n: f(x), f′(x), f″(x), f‴(x), f⁽⁴⁾(x), ...
QString derivativeLabel(int n);

}  // namespace quorvel
