// The curves of a differentiation, in three fixed colours, and their labels.
#include "plot_curves.h"

#include <limits>

#include "evaluator.h"
#include "reader.h"

namespace quorvel {
namespace {

constexpr Rgb kFunctionColour{31, 119, 180};
constexpr Rgb kDerivativeColour{214, 39, 40};
constexpr Rgb kHigherOrderColour{44, 160, 44};

using TextReader = std::function<std::function<double(double)>(std::string_view)>;

// A function that is undefined everywhere, for a text that cannot be read.
double nowhere(double) { return std::numeric_limits<double>::quiet_NaN(); }

Curve makeCurve(int order, const std::string& text, Rgb colour, const TextReader& read) {
  std::function<double(double)> f = read ? read(text) : nullptr;
  return {derivativeLabel(order), text, colour, f ? std::move(f) : nowhere};
}

// The compiled tree of a reading, or no function when the text is not well formed.
std::function<double(double)> compiled(const Reading& reading) {
  if (!reading.tree) return nullptr;
  return CompiledExpression(*reading.tree);
}

std::string superscript(int n) {
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text;
  for (char c : std::to_string(n)) text += kDigits[c - '0'];
  return text;
}

}  // namespace

CurveFactory readerCurves() {
  return {[](std::string_view typed) { return compiled(Read(typed)); },
          [](std::string_view result) { return compiled(ReadResult(result)); }};
}

std::vector<Curve> differentiationCurves(const CurveFactory& factory, const std::string& input,
                                         const std::string& result, int order,
                                         const std::string& orderText) {
  std::vector<Curve> curves{makeCurve(0, input, kFunctionColour, factory.typed),
                            makeCurve(1, result, kDerivativeColour, factory.result)};
  if (order >= 2) curves.push_back(makeCurve(order, orderText, kHigherOrderColour, factory.result));
  return curves;
}

std::string derivativeLabel(int n) {
  switch (n) {
    case 0:
      return "f(x)";
    case 1:
      return "f′(x)";
    case 2:
      return "f″(x)";
    case 3:
      return "f‴(x)";
    default:
      return "f⁽" + superscript(n) + "⁾(x)";
  }
}

}  // namespace quorvel
