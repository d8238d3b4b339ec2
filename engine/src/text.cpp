// Text primitives: numeric conventions (IsNumericText, SplitNumber,
// NumberValue, NumberText), GCD, the trace and notice hooks and the handlers' setters.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "builders.h"
#include "deep_stack.h"
#include "join.h"
#include "number_chars.h"
#include "step_recorder.h"
#include "text_rules.h"

namespace quorvel {

std::string Operand::str() const { return Join(*this); }

// number := [+|-] digits-with-at-most-one-point [(E|e) [+|-] digits]
bool IsNumericText(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsNum(s[i])) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != 'E' && s[i] != 'e') return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!IsNum(s[i])) return false;
  }
  return true;
}

bool SplitNumber(std::string_view s, NumberParts& parts) {
  if (!IsNumericText(s)) return false;
  parts.negative = s[0] == '-';
  const std::size_t first = parts.negative || s[0] == '+' ? 1 : 0;
  const std::size_t e = std::min(s.find_first_of("Ee"), s.size());
  parts.mantissa = s.substr(first, e - first);
  parts.exponent = e < s.size() ? s.substr(e + 1) : std::string_view();
  return true;
}

namespace {

// Decimal exponent of the leading digit of a numeric text, used only to tell an
// overflow from an underflow when from_chars reports a value out of range.
long LeadingExponent(std::string_view s) {
  long exponent = 0;
  const std::size_t e = s.find_first_of("Ee");
  if (e != std::string_view::npos) {
    std::string_view digits = s.substr(e + 1);
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    // Exponents too long for a long are far out of range either way.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc{})
      exponent = digits.starts_with('-') ? -100000 : 100000;
    s = s.substr(0, e);
  }
  long position = -1;  // exponent of the digit just before the point
  bool beforePoint = true;
  for (char c : s) {
    if (c == '.') {
      beforePoint = false;
    } else if (IsNum(c)) {
      if (c != '0') return exponent + position;
      if (!beforePoint) --position;
    }
  }
  return exponent;
}

}  // namespace

double NumberValue(std::string_view s) {
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  // Whole numbers of up to 15 digits, the engine's everyday numbers, are exact
  // as doubles and read without the general parser.
  if (s.size() <= 15) {
    std::int64_t whole = 0;
    std::size_t digits = 0;
    while (digits < s.size() && IsNum(s[digits])) whole = whole * 10 + (s[digits++] - '0');
    if (digits == s.size()) return static_cast<double>(negative ? -whole : whole);
  }
  const ReadNumber number = ReadDouble(s);
  double value = number.value;
  if (number.outOfRange) {
    value = LeadingExponent(s) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::string NumberText(double d) {
  if (d == 0) return "0";  // negative zero included
  std::array<char, 32> buf{};
  // Whole numbers below 1E+15 are their own shortest text.
  if (std::abs(d) < 1e15 && std::floor(d) == d) {
    const auto end =
        std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::int64_t>(d));
    return std::string(buf.data(), end.ptr);
  }
  const char* const written = WriteScientific(buf.data(), buf.data() + buf.size(), d, 14);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(written - buf.data()));

  const std::size_t e = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;  // the 15 significant digits, trailing zeros dropped
  for (char c : sci.substr(0, e)) {
    if (IsNum(c)) digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::string_view exp = sci.substr(e + 1);
  if (exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);

  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out.append(digits).append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole).append(".").append(digits, whole);
    }
  }
  return out;
}

// IsNumericText and NumberValue in one reading for the texts the builders
// meet most: one that cannot start a number, one whose first digits are
// followed by anything but a point, an exponent or more digits ("2*x"), and a
// whole number of up to 15 digits. Any other text takes both.
bool DaoEngine::NumericValue(std::string_view s, double& value) {
  if (s.empty() || !(IsNum(s[0]) || s[0] == '+' || s[0] == '-' || s[0] == '.')) return false;
  const bool negative = s[0] == '-';
  const std::size_t first = s[0] == '+' || s[0] == '-' ? 1 : 0;
  std::int64_t whole = 0;
  std::size_t i = first;
  while (i < s.size() && i - first < 15 && IsNum(s[i])) whole = whole * 10 + (s[i++] - '0');
  if (i == s.size()) {
    if (i == first) return false;  // a sign alone
    value = static_cast<double>(negative ? -whole : whole);
    return true;
  }
  // Only a point, an exponent or more digits may follow the first digits.
  if (!IsNum(s[i]) && s[i] != '.' && s[i] != 'E' && s[i] != 'e') return false;
  if (!IsNumericText(s)) return false;
  value = NumberValue(s);
  return true;
}

DaoEngine::Frame DaoEngine::Strip(std::string_view A, std::string_view B) {
  Frame frame{Operand{RemoveOuterBracket(A)}, Operand{RemoveOuterBracket(B)}};
  frame.numericA = NumericValue(frame.a.text, frame.valueA);
  frame.numericB = NumericValue(frame.b.text, frame.valueB);
  return frame;
}

// Euclid with truncating remainders, so the result may carry a sign. A zero
// divisor ends the loop instead of dividing, and a divisor of -1 has remainder 0
// without the overflowing division of the least 32-bit integer.
std::int32_t DaoEngine::GCD(std::int32_t M, std::int32_t N) {
  if (M < N) SwapLong(M, N);
  while (N != 0) {
    const std::int32_t r = N == -1 ? 0 : M % N;
    M = N;
    N = r;
  }
  return M;
}

// On the deep stack the handlers' calls are handed to the caller's thread: a
// notice waits there until its handler returns, a trace line need not.
void DaoEngine::EmitLine(std::initializer_list<Operand> pieces) {
  const std::size_t indent = Depth > 0 ? static_cast<std::size_t>(Depth) : 0;
  std::size_t size = indent;
  for (const Operand& piece : pieces) size += piece.size();
  std::string line;
  line.reserve(size);
  line.append(indent, ' ');
  for (const Operand& piece : pieces) detail::AppendPiece(line, piece);
  if (relay_) {
    relay_->RunOnCaller([this, line = std::move(line)] { traceSink_(line); }, false);
  } else {
    traceSink_(line);
  }
}

void DaoEngine::ShowNotice(const std::string& text) {
  if (steps_) steps_->Notice(text);
  if (!noticeHandler_) return;
  if (relay_) {
    relay_->RunOnCaller([&] { noticeHandler_(text); }, true);
  } else {
    noticeHandler_(text);
  }
}

void DaoEngine::RefuseWhileBusy() const {
  if (busy_) throw ReentrantCall();
}

void DaoEngine::SetTraceSink(TraceSink sink) {
  RefuseWhileBusy();
  traceSink_ = std::move(sink);
}

void DaoEngine::SetNoticeHandler(NoticeHandler handler) {
  RefuseWhileBusy();
  noticeHandler_ = std::move(handler);
}

}  // namespace quorvel
