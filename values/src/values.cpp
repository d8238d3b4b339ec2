// Values of typed texts, result texts and points, and the derivatives of
// higher order by repeated differentiation of the engine's results.
#include "values.h"

#include <algorithm>

#include "dao_engine.h"
#include "evaluator.h"
#include "reader.h"
#include "text_rules.h"

namespace quorvel {
namespace {

// Gives a value only when the reader produced a tree and the function is defined at x; the three
// public lookups differ just in which reader they pass here. For higher orders, each result text
// is rewritten into input the engine can read again, then differentiated, until enough texts exist
// or one comes back empty.
std::optional<double> TreeValue(const Reading& reading, double x) {
  if (!reading.tree) return std::nullopt;
  return ValueAt(*reading.tree, x);
}

// A result number in exponent form written out in full ("1E-07" becomes
// "0.0000001"): normalisation would read its "E" as the constant e.
std::string PlainDecimal(std::string_view mantissa, long exponent) {
  std::string digits;
  std::size_t point = mantissa.size();
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.') {
      point = i;
    } else {
      digits += mantissa[i];
    }
  }
  // Where the point falls among the digits once the exponent is applied. For "1" and -7 it is 1-7
  // = -6, giving "0.", six zeros and "1"; "1.5" and 3 give 4, so "15" is padded to "1500"; "12.5"
  // and -1 give 1, so "1.25".
  const long shifted = static_cast<long>(point) + exponent;
  if (shifted <= 0) return "0." + std::string(static_cast<std::size_t>(-shifted), '0') + digits;
  const auto at = static_cast<std::size_t>(shifted);
  if (at >= digits.size()) return digits + std::string(at - digits.size(), '0');
  return digits.substr(0, at) + "." + digits.substr(at);
}

std::string WithoutExponents(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A character right after a letter or another number character does not start a number, so
    // digits attached to a name are copied unchanged.
    const bool starts =
        StartsNumber(text[i]) && (i == 0 || !(IsLetter(text[i - 1]) || StartsNumber(text[i - 1])));
    if (!starts) {
      out += text[i++];
      continue;
    }
    const NumberSpan span = NumberAt(text, i);
    std::string_view exponent = text.substr(span.mantissaEnd, span.end - span.mantissaEnd);
    if (!exponent.empty()) exponent.remove_prefix(1);  // the "E"
    const bool negative = exponent.starts_with('-');
    if (exponent.starts_with('+') || negative) exponent.remove_prefix(1);
    // Exponents beyond a few hundred are not double values anyway.
    if (!exponent.empty() && exponent.size() <= 4) {
      const long value = std::stol(std::string(exponent));
      out += PlainDecimal(text.substr(i, span.mantissaEnd - i), negative ? -value : value);
      i = span.end;
    } else {
      // Without a usable exponent only the mantissa is consumed here. An exponent that is too long
      // is then copied by the following rounds, so the text stays as it was.
      out.append(text.substr(i, span.mantissaEnd - i));
      i = span.mantissaEnd;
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
  // The lambda holds the engine by reference, which is enough because it is used only during this
  // call.
  return HigherOrders([&engine](std::string_view typed) { return engine.Differentiate(typed); },
                      std::move(first), order);
}

std::vector<std::string> HigherOrders(const Differentiator& differentiate, std::string first,
                                      int order) {
  std::vector<std::string> texts;
  texts.push_back(std::move(first));
  // An empty text ends the loop but stays in the list as its last element, so callers can tell
  // that the engine gave up. An order of 1 or less returns just the first text, and 12 is cut to
  // kMaxOrder.
  while (static_cast<int>(texts.size()) < std::min(order, kMaxOrder) && !texts.back().empty())
    texts.push_back(differentiate(WithoutExponents(BracketNegativeNumbers(texts.back()))));
  return texts;
}

std::string MissingOrderText(const std::vector<std::string>& notices) {
  const auto noticed = [&notices](std::string_view notice) {
    return std::find(notices.begin(), notices.end(), notice) != notices.end();
  };
  // When both notices are present, the length of the order before is the reason reported.
  if (noticed(DaoEngine::kNoticeInputTooLong))
    return "（没有这一阶：上一阶导数超过引擎求导的上限 " +
           std::to_string(DaoEngine::kMaxInputLength) + " 个字符）";
  if (noticed(DaoEngine::kNoticeResultTooLong))
    return "（没有这一阶：求导途中的式子超过引擎的上限 " +
           std::to_string(DaoEngine::kMaxTextLength) + " 个字符）";
  return "（没有这一阶：引擎没有给出结果）";
}

std::string NoValueText(const Reading& reading) {
  if (!reading.warnings.empty()) return "无法求值：" + reading.warnings.front().message;
  // Reached without warnings, so depth is the only reason left; call this only for a reading that
  // has no tree.
  return "无法求值：运算嵌套超过 " + std::to_string(kMaxReadDepth) + " 层";
}

std::string ValueText(std::optional<double> value) {
  return value ? NumberText(*value) : std::string(kUndefinedText);
}

}  // namespace quorvel
