// The sampling of each curve of the plot into unbroken polylines, for a view
// drawn at a number of pixels.
#pragma once

#include <functional>
#include <vector>

#include "plot_curves.h"
#include "plot_view.h"

namespace quorvel {

// A curve as drawn: the pieces between the places where it is undefined or jumps.
using Polyline = std::vector<PlotPoint>;
using SampledCurve = std::vector<Polyline>;

// The result of one sampling, in the plane's coordinates: it can be drawn under
// any later view until a fresher one arrives.
struct PlotFrame {
  CurveSet curves;
  PlotView view;  // the view it was sampled for
  std::vector<SampledCurve> sampled;
};

// The pieces of y = f(x) across the view drawn at `pixels`, and a margin beyond
// its left and right edges so that a pan shows curve before the next sampling.
// Returns early, with what it has, once `stop` is requested.
SampledCurve sampleCurve(const std::function<double(double)>& f, const PlotView& view,
                         PlotSize pixels, StopToken stop = {});

// Samples every curve for a view.
PlotFrame sampleFrame(const CurveSet& curves, const PlotView& view, PlotSize pixels,
                      StopToken stop = {});

}  // namespace quorvel
