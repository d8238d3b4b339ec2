// The plot's plain values as Qt's: points, sizes, colours and texts, for the
// widget and its painter.
#pragma once

#include <string>

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>

#include "plot_sampler.h"
#include "plot_view.h"

namespace quorvel {

inline PlotPoint plotPoint(QPointF p) { return {p.x(), p.y()}; }
inline QPointF qPoint(PlotPoint p) { return {p.x, p.y}; }
inline PlotSize plotSize(QSize size) { return {size.width(), size.height()}; }
inline QColor qColour(Rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }
inline QString qText(const std::string& text) { return QString::fromStdString(text); }

// The plane's point under a pixel of a plot of the given size, and back.
inline QPointF toPlane(const PlotView& view, QSize pixels, QPointF pixel) {
  return qPoint(toPlane(view, plotSize(pixels), plotPoint(pixel)));
}
inline QPointF toPixel(const PlotView& view, QSize pixels, QPointF point) {
  return qPoint(toPixel(view, plotSize(pixels), plotPoint(point)));
}

}  // namespace quorvel
