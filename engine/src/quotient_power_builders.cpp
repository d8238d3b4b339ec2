// Quotient and power builders: SimpDiv and SimpPow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "builders.h"
#include "join.h"

namespace quorvel {

namespace {

// A computed value's text; a value beyond the double range has none, so the
// operand it came from is written as it stands.
std::string WrittenAnew(double value, std::string_view ownText) {
  return std::isfinite(value) ? DaoEngine::NumberText(value) : std::string(ownText);
}

// The 32-bit integer nearest to a finite value, halfway cases to the even one
// (the default rounding mode); none outside the 32-bit range.
std::optional<std::int32_t> Nearest32(double value) {
  const double nearest = std::nearbyint(value);
  if (nearest < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      nearest > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(nearest);
}

}  // namespace

// a/b, finite and not whole, reduced by the GCD of the nearest integers of a and
// b; left unfolded where those integers give GCD no common factor to form.
std::string DaoEngine::ReducedFraction(double a, double b) {
  const std::optional<std::int32_t> M = Nearest32(a);
  const std::optional<std::int32_t> N = Nearest32(b);
  // GCD moves the smaller integer to N. When that is 0, or the pair is -1 and
  // the least integer, Euclid's steps have no remainder to form; GCD's guards
  // return a number all the same, but not a common factor to reduce by, so
  // these fractions stay unfolded.
  const bool reducible =
      M && N && std::min(*M, *N) != 0 &&
      !(std::min(*M, *N) == std::numeric_limits<std::int32_t>::min() && std::max(*M, *N) == -1);
  if (!reducible) return Join(NumberText(a), '/', NumberText(b));
  const std::int32_t g = GCD(*M, *N);
  return Join(NumberText(a / g), '/', NumberText(b / g));
}

// A/B: numbers folded, a numeric quotient that is not whole written as a reduced
// fraction, dividend 0 and divisors 1 and -1 simplified, a text over itself 1;
// a zero divisor is reported and the quotient written unfolded.
std::string DaoEngine::SimpDiv(std::string_view A, std::string_view B) {
  return Build("Simp/ [", A, B, [this](Frame& frame) { return QuotientOf(frame); });
}

std::string DaoEngine::QuotientOf(Frame& frame) {
  auto& [a, b, numericA, numericB, valueA, valueB] = frame;
  // A quotient beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const bool fold = numericA && numericB && (valueB == 0 || std::isfinite(valueA / valueB));
  if (fold) {
    if (valueB == 0) {
      ShowNotice(std::string(kNoticeDivideByZero));
      return Join(WrittenAnew(valueA, a.text), '/', NumberText(valueB));
    }
    if (const double q = valueA / valueB; std::floor(q) == q) return NumberText(q);
    return ReducedFraction(valueA, valueB);
  }
  if (numericA && !numericB) {
    if (valueA == 0) return "0";
    b = AddBracketIfNecessary(b.text, OperCode::Div, true);
    return Join(a, '/', b);
  }
  if (numericB && !numericA) {
    if (valueB == 0) {
      ShowNotice(std::string(kNoticeDivideByZero));
      a = AddBracketIfNecessary(a.text, OperCode::Div, false);
      return Join(a, '/', b);
    }
    if (valueB == 1) return std::string(a.text);
    if (valueB == -1) {
      a = AddBracketIfNecessary(a.text, OperCode::Sub, true);
      return Join('-', a);
    }
    a = AddBracketIfNecessary(a.text, OperCode::Div, false);
    return Join(a, '/', b);
  }
  if (!numericA && a.text == b.text) return "1";
  a = AddBracketIfNecessary(a.text, OperCode::Div, false);
  b = AddBracketIfNecessary(b.text, OperCode::Div, true);
  return Join(a, '/', b);
}

// A^B: numbers folded, bases 0 and 1 and exponents 0 and 1 simplified, a
// negative numeric exponent turned into the reciprocal of a positive power.
std::string DaoEngine::SimpPow(std::string_view A, std::string_view B) {
  return Build("Simp^ [", A, B, [this](Frame& frame) { return PowerOf(frame); });
}

std::string DaoEngine::PowerOf(Frame& frame) {
  auto& [a, b, numericA, numericB, valueA, valueB] = frame;
  // A power with no finite double value has no text of its own, so its two
  // numbers are joined like two expressions.
  const double power = numericA && numericB ? std::pow(valueA, valueB) : 0;
  if (numericA && numericB && std::isfinite(power)) return NumberText(power);
  if (numericA && !numericB) {
    if (valueA == 0) return "0";
    if (valueA == 1) return "1";
    b = AddBracketIfNecessary(b.text, OperCode::Pow, true);
    return Join(a, '^', b);
  }
  if (numericB && !numericA) {
    if (valueB == 0) return "1";
    if (valueB == 1) return std::string(a.text);
    if (valueB == -1) {
      a = AddBracketIfNecessary(a.text, OperCode::Div, true);
      return Join("1/", a);
    }
    if (valueB < 0) {
      // The right operand of "/" is bracketed for every operator that the base
      // of the "^" after it needs brackets for.
      a = AddBracketIfNecessary(a.text, OperCode::Div, true);
      // A negative exponent's text starts with its "-".
      return Join("1/", a, '^', WrittenAnew(-valueB, b.text.substr(1)));
    }
    a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
    return Join(a, '^', b);
  }
  a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
  b = AddBracketIfNecessary(b.text, OperCode::Pow, true);
  return Join(a, '^', b);
}

}  // namespace quorvel
