// paintPlot: the picture of a sampled plot (grid, axes and their numbers, the
// curves, the legend and the crosshair), the same on a widget, an image and an SVG.
#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "plot_qt.h"

class QPainter;

namespace quorvel {

// Paints the frame's curves as seen through `view` onto an area of `size`
// pixels at the painter's origin; with `crosshairX`, a crosshair at that x and
// the value of every curve there.
void paintPlot(QPainter& painter, QSize size, const PlotView& view, const PlotFrame& frame,
               std::optional<double> crosshairX = std::nullopt);

// The picture as an image of `scale` device pixels to a pixel, and as an SVG document.
QImage plotImage(QSize size, const PlotView& view, const PlotFrame& frame, int scale = 1);
QByteArray plotSvg(QSize size, const PlotView& view, const PlotFrame& frame);

}  // namespace quorvel
