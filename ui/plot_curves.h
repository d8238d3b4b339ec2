// The curves of a differentiation: f of the text as typed, f′ of the result,
// and a derivative of higher order, each made into a function of x by a
// CurveFactory (the reader's, or a stand-in in the tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plot_model.h"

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

// f(x) of the input and f′(x) of the result and, for an order of 2 or more, the
// derivative of that order; a text that cannot be read gives a curve drawn nowhere.
std::vector<Curve> differentiationCurves(const CurveFactory& factory, const std::string& input,
                                         const std::string& result, int order = 0,
                                         const std::string& orderText = {});

// The label of the derivative of order n: f(x), f′(x), f″(x), f‴(x), f⁽⁴⁾(x), ...
QString derivativeLabel(int n);

}  // namespace quorvel
