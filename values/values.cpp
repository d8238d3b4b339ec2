// Values of typed texts, result texts and points, and the derivatives of
// higher order by repeated differentiation of the engine's results.
#include "values.h"

#include <algorithm>

#include "evaluator.h"
#include "reader.h"

namespace quorvel {
namespace {

// Shared last step of the typed, result and point values, which differ only in the reader that
// parses the text. A reading without a tree gives nullopt before anything is dereferenced.
std::optional<double> TreeValue(const Reading& reading, double x) {
  if (!reading.tree) return std::nullopt;
  return ValueAt(*reading.tree, x);
}

// A result number in exponent form written out in full ("1E-07" becomes
// "0.0000001"): normalisation would read its "E" as the constant e.
std::string PlainDecimal(std::string_view mantissa, long exponent) {
  std::string digits;
  // Without a point in the mantissa, the point counts as standing after its last digit.
  std::size_t point = mantissa.size();
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') {
      point = i;
    } else {
      digits += mantissa[i];
    }
  }
  // Where the point falls among the digits once the exponent has moved it: "1.25" with exponent 1
  // gives digits "125" and position 2, hence "12.5"; with exponent 3, position 4 pads to "1250".
  const long shifted = static_cast<long>(point) + exponent;
  if (shifted <= 0) return "0." + std::string(static_cast<std::size_t>(-shifted), '0') + digits;
  const auto at = static_cast<std::size_t>(shifted);
  if (at >= digits.size()) return digits + std::string(at - digits.size(), '0');
  return digits.substr(0, at) + "." + digits.substr(at);
}

std::string WithoutExponents(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A number starts only where no letter, digit or point precedes it, so the 2 of "x2E3" is
    // copied as it stands.
    const bool starts = (DaoEngine::IsNum(text[i]) || text[i] == '.') &&
                        (i == 0 || !(DaoEngine::IsLetter(text[i - 1]) ||
                                     DaoEngine::IsNum(text[i - 1]) || text[i - 1] == '.'));
    if (!starts) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (DaoEngine::IsNum(text[end]) || text[end] == '.')) ++end;
    std::size_t k = end;
    if (k < text.size() && (text[k] == 'E' || text[k] == 'e')) ++k;
    // In "2-3" this is true as well, but without an E the exponent branch below is not taken, so
    // the minus stays in the text as an operator.
    const bool negative = k < text.size() && text[k] == '-';
    if (k > end && k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    const std::size_t digits = k;
    while (k < text.size() && DaoEngine::IsNum(text[k])) ++k;
    // Exponents beyond a few hundred are not double values anyway.
    if (k > end && k > digits && k - digits <= 4) {
      const long exponent = std::stol(std::string(text.substr(digits, k - digits)));
      out += PlainDecimal(text.substr(i, end - i), negative ? -exponent : exponent);
      i = k;
    } else {
      // Only the mantissa is copied here; an E with no digits after it, as in "2E+x", is then
      // copied by the next rounds as ordinary text.
      out.append(text.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

}  // namespace

std::optional<double> InputValueAt(std::string_view typed, double x) {
  return TreeValue(Read(typed), x);
}

std::optional<double> ResultValueAt(std::string_view result, double x) {
  return TreeValue(ReadResult(result), x);
}

std::optional<double> PointValue(std::string_view point) { return TreeValue(ReadPoint(point), 0); }

std::vector<std::string> HigherOrders(DaoEngine& engine, std::string first, int order) {
  return HigherOrders([&engine](std::string_view typed) { return engine.Differentiate(typed); },
                      std::move(first), order);
}

// The first text is kept whatever the order. An empty result ends the loop but stays as the last
// element, which is how a caller sees that an order is missing. The texts are stored as
// differentiate returned them; only the copy passed back in is rewritten.
std::vector<std::string> HigherOrders(const Differentiator& differentiate, std::string first,
                                      int order) {
  std::vector<std::string> texts;
  texts.push_back(std::move(first));
  while (static_cast<int>(texts.size()) < std::min(order, kMaxOrder) && !texts.back().empty())
    texts.push_back(differentiate(WithoutExponents(BracketNegativeNumbers(texts.back()))));
  return texts;
}

std::string MissingOrderText(const std::vector<std::string>& notices) {
  // Matches whole notice texts, so the notices must be those of the differentiation that gave
  // nothing.
  const auto noticed = [&notices](std::string_view notice) {
    return std::find(notices.begin(), notices.end(), notice) != notices.end();
  };
  if (noticed(DaoEngine::kNoticeInputTooLong))
    return "（没有这一阶：上一阶导数超过引擎求导的上限 " +
           std::to_string(DaoEngine::kMaxInputLength) + " 个字符）";
  if (noticed(DaoEngine::kNoticeResultTooLong))
    return "（没有这一阶：求导途中的式子超过引擎的上限 " +
           std::to_string(DaoEngine::kMaxTextLength) + " 个字符）";
  return "（没有这一阶：引擎没有给出结果）";
}

std::string NoValueText(const Reading& reading) {
  // Only the first warning is quoted; with none, the nesting limit is named as the reason.
  if (!reading.warnings.empty()) return "无法求值：" + reading.warnings.front().message;
  return "无法求值：运算嵌套超过 " + std::to_string(kMaxReadDepth) + " 层";
}

std::string ValueText(std::optional<double> value) {
  return value ? DaoEngine::NumberText(*value) : std::string(kUndefinedText);
}

}  // namespace quorvel
