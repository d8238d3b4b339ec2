// Quotient and power builders: SimpDiv and SimpPow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "dao_engine.h"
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

// a/b, finite and not whole, reduced by the GCD of the nearest integers of a and
// b; left unfolded where those integers give GCD no common factor to form.
std::string ReducedFraction(double a, double b) {
  const std::optional<std::int32_t> M = Nearest32(a);
  const std::optional<std::int32_t> N = Nearest32(b);
  // GCD moves the smaller integer to N. When that is 0, or the pair is -1 and
  // the least integer, Euclid's steps have no remainder to form; GCD's guards
  // return a number all the same, but not a common factor to reduce by, so
  // these fractions stay unfolded.
  const bool reducible =
      M && N && std::min(*M, *N) != 0 &&
      !(std::min(*M, *N) == std::numeric_limits<std::int32_t>::min() && std::max(*M, *N) == -1);
  if (!reducible) return Join(DaoEngine::NumberText(a), '/', DaoEngine::NumberText(b));
  const std::int32_t g = DaoEngine::GCD(*M, *N);
  return Join(DaoEngine::NumberText(a / g), '/', DaoEngine::NumberText(b / g));
}

}  // namespace

// A/B: numbers folded, a numeric quotient that is not whole written as a reduced
// fraction, dividend 0 and divisors 1 and -1 simplified, a text over itself 1;
// a zero divisor is reported and the quotient written unfolded.
std::string DaoEngine::SimpDiv(std::string_view A, std::string_view B) {
  auto [a, b, numericA, numericB, valueA, valueB] = Strip(A, B);
  // A quotient beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const bool fold = numericA && numericB && (valueB == 0 || std::isfinite(valueA / valueB));

  std::string result;
  if (fold) {
    if (valueB == 0) {
      ShowNotice(std::string(kNoticeDivideByZero));
      result = Join(WrittenAnew(valueA, a.text), '/', NumberText(valueB));
    } else if (const double q = valueA / valueB; std::floor(q) == q) {
      result = NumberText(q);
    } else {
      result = ReducedFraction(valueA, valueB);
    }
  } else if (numericA && !numericB) {
    if (valueA == 0) {
      result = "0";
    } else {
      b = AddBracketIfNecessary(b.text, OperCode::Div, true);
      result = Join(a, '/', b);
    }
  } else if (numericB && !numericA) {
    if (valueB == 0) {
      ShowNotice(std::string(kNoticeDivideByZero));
      a = AddBracketIfNecessary(a.text, OperCode::Div, false);
      result = Join(a, '/', b);
    } else if (valueB == 1) {
      result = a.text;
    } else if (valueB == -1) {
      a = AddBracketIfNecessary(a.text, OperCode::Sub, true);
      result = Join('-', a);
    } else {
      a = AddBracketIfNecessary(a.text, OperCode::Div, false);
      result = Join(a, '/', b);
    }
  } else if (!numericA && a.text == b.text) {
    result = "1";
  } else {
    a = AddBracketIfNecessary(a.text, OperCode::Div, false);
    b = AddBracketIfNecessary(b.text, OperCode::Div, true);
    result = Join(a, '/', b);
  }
  Msg("Simp/ [", a, "],[", b, "]");
  return result;
}

// A^B: numbers folded, bases 0 and 1 and exponents 0 and 1 simplified, a
// negative numeric exponent turned into the reciprocal of a positive power.
std::string DaoEngine::SimpPow(std::string_view A, std::string_view B) {
  auto [a, b, numericA, numericB, valueA, valueB] = Strip(A, B);
  // A power with no finite double value has no text of its own, so its two
  // numbers are joined like two expressions.
  const double power = numericA && numericB ? std::pow(valueA, valueB) : 0;

  std::string result;
  if (numericA && numericB && std::isfinite(power)) {
    result = NumberText(power);
  } else if (numericA && !numericB) {
    if (valueA == 0) {
      result = "0";
    } else if (valueA == 1) {
      result = "1";
    } else {
      b = AddBracketIfNecessary(b.text, OperCode::Pow, true);
      result = Join(a, '^', b);
    }
  } else if (numericB && !numericA) {
    if (valueB == 0) {
      result = "1";
    } else if (valueB == 1) {
      result = a.text;
    } else if (valueB == -1) {
      a = AddBracketIfNecessary(a.text, OperCode::Div, true);
      result = Join("1/", a);
    } else if (valueB < 0) {
      // The right operand of "/" is bracketed for every operator that the base
      // of the "^" after it needs brackets for.
      a = AddBracketIfNecessary(a.text, OperCode::Div, true);
      // A negative exponent's text starts with its "-".
      result = Join("1/", a, '^', WrittenAnew(-valueB, b.text.substr(1)));
    } else {
      a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
      result = Join(a, '^', b);
    }
  } else {
    a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
    b = AddBracketIfNecessary(b.text, OperCode::Pow, true);
    result = Join(a, '^', b);
  }
  Msg("Simp^ [", a, "],[", b, "]");
  return result;
}

}  // namespace quorvel
