// The curves of a differentiation, in three fixed colours, and their labels.
#include "plot_curves.h"

#include <limits>

#include "evaluator.h"
#include "reader.h"

namespace quorvel {
namespace {

const QColor kFunctionColour(31, 119, 180);
const QColor kDerivativeColour(214, 39, 40);
const QColor kHigherOrderColour(44, 160, 44);

using TextReader = std::function<std::function<double(double)>(std::string_view)>;

// A function that is undefined everywhere, for a text that cannot be read.
double nowhere(double) { return std::numeric_limits<double>::quiet_NaN(); }

Curve makeCurve(int order, const std::string& text, const QColor& colour, const TextReader& read) {
  std::function<double(double)> f = read ? read(text) : nullptr;
  return {derivativeLabel(order), QString::fromStdString(text), colour, f ? std::move(f) : nowhere};
}

// The compiled tree of a reading, or no function when the text is not well formed.
std::function<double(double)> compiled(const Reading& reading) {
  if (!reading.tree) return nullptr;
  return CompiledExpression(*reading.tree);
}

QString superscript(int n) {
  static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
  QString text;
  for (QChar c : QString::number(n)) text += digits[c.digitValue()];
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

QString derivativeLabel(int n) {
  switch (n) {
    case 0:
      return QStringLiteral("f(x)");
    case 1:
      return QStringLiteral("f′(x)");
    case 2:
      return QStringLiteral("f″(x)");
    case 3:
      return QStringLiteral("f‴(x)");
    default:
      return QStringLiteral("f⁽") + superscript(n) + QStringLiteral("⁾(x)");
  }
}

}  // namespace quorvel
