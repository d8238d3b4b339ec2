// The curves of the plot: one function of x each, with its label and colour,
// and those of a differentiation (f of the text as typed, f′ of the result,
// and a derivative of higher order), each made into a function of x by a
// CurveFactory (the reader's, or a stand-in in the tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// One function of x to draw. f returns NaN (or an infinity) where the function
// is undefined; it is called from a worker thread and the event thread at once,
// so it must not share state.
struct Curve {
  std::string label;  // "f(x)", "f′(x)", ...
  std::string text;   // the expression, exactly as the engine wrote it
  Rgb colour;
  std::function<double(double)> f;
};

using CurveSet = std::shared_ptr<const std::vector<Curve>>;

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
std::string derivativeLabel(int n);

}  // namespace quorvel
