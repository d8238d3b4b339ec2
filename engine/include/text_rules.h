// How the engine reads the characters of a text, for the libraries that read
// its texts too: the character classes, how a number is written, found, told
// apart, read and written, which function names it knows, the standard form
// of a typed text and how deep the recursion over it may go. None of these
// needs an engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "operators.h"

namespace quorvel {

constexpr bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsNum(char c) { return c >= '0' && c <= '9'; }
// Whether a number may start with c: a digit, or the point of ".5".
constexpr bool StartsNumber(char c) { return IsNum(c) || c == '.'; }

// Where a number written from s[begin] on ends: its mantissa, the digits and
// points that follow one another, at mantissaEnd; and the exponent after it,
// "E" or "e", an optional sign and at least one digit, at end, which is
// mantissaEnd when no exponent follows. Any number of points is taken, so that
// "1.2.3" is found as one number and then told to be none (IsNumericText).
struct NumberSpan {
  std::size_t mantissaEnd = 0;
  std::size_t end = 0;
};

constexpr NumberSpan NumberAt(std::string_view s, std::size_t begin) {
  std::size_t i = begin;
  while (i < s.size() && StartsNumber(s[i])) ++i;
  NumberSpan span{i, i};
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t k = i + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && IsNum(s[k])) {
      while (k < s.size() && IsNum(s[k])) ++k;
      span.end = k;
    }
  }
  return span;
}

// Whether the whole of s is one number,
//   number := [+|-] digits-with-at-most-one-point [(E|e) [+|-] digits].
bool IsNumericText(std::string_view s);

// The parts of a text that IsNumericText: whether it is negative, its mantissa
// and its exponent's sign and digits (empty for none).
struct NumberParts {
  bool negative = false;
  std::string_view mantissa;
  std::string_view exponent;
};
// Whether s is one number; then its parts, which are left alone otherwise.
bool SplitNumber(std::string_view s, NumberParts& parts);

// The double a text that IsNumericText denotes: infinite beyond the range of
// a double, 0 below it.
double NumberValue(std::string_view s);
// The shortest text of d at 15 significant digits; exponent form below 1E-04
// and from 1E+15 on.
std::string NumberText(double d);

// Whether f is the name of one of the functions the engine differentiates.
bool IsKnownFunction(std::string_view f);

// The standard form of a typed text: spaces removed, A-Z lowered, omitted "*"
// and "^" written out, open brackets closed at the end.
std::string StandardForm(std::string_view typed);

// How deep the recursion over a standard form may go: every level of it
// takes one operator or one "(".
std::size_t DepthBound(std::string_view standard);

}  // namespace quorvel
