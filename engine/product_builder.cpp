// Product builder: SimpMul.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "dao_engine.h"
#include "join.h"
#include "operators.h"

namespace quorvel {

// A*B: numbers folded, factors 0, 1 and -1 simplified, any other number written
// first as a coefficient that takes in one numeric leading factor of the other
// operand, a factor times itself squared.
std::string DaoEngine::SimpMul(std::string_view A, std::string_view B) {
  return Product(A, B, nullptr);
}

std::string DaoEngine::Product(std::string_view A, std::string_view B, std::string* owner) {
  auto [a, b, numericA, numericB, valueA, valueB] = Strip(A, B);
  // A product beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const double product = valueA * valueB;
  std::string merged;  // the text of a merged coefficient, which A then shows

  std::string result;
  if (numericA && numericB && std::isfinite(product)) {
    result = NumberText(product);
  } else if (numericA != numericB) {
    // From here on A holds the number, the coefficient, whichever side it came from.
    if (numericB) SwapStr(a.text, b.text);
    const double coefficient = numericA ? valueA : valueB;
    if (coefficient == 0) {
      result = "0";
    } else if (coefficient == 1) {
      result = JoinAfter(owner, b);
    } else if (coefficient == -1) {
      b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
      result = Join('-', b);
    } else {
      b = AddBracketIfNecessary(b.text, OperCode::Mul, true);
      // A bracketed B starts with "(", so no number stands before its first "*".
      const std::size_t star = b.bracketed ? std::string_view::npos : b.text.find('*');
      const std::string_view factor = b.text.substr(0, star);
      // The cheap test first: B is scanned only behind a numeric leading factor.
      if (star != std::string_view::npos && IsNumericText(factor) &&
          BindingOf(FindOper(b.text).code) == Binding::Middle) {
        // A merged coefficient beyond the double range would have no text.
        const double value = coefficient * NumberValue(factor);
        if (std::isfinite(value)) {
          merged = NumberText(value);
          a.text = merged;
          b.text = b.text.substr(star + 1);
        }
      }
      result = Join(a, '*', b);
    }
  } else if (!numericA && a.text == b.text) {
    a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
    result = Join(a, "^2");
  } else {
    a = AddBracketIfNecessary(a.text, OperCode::Mul, false);
    b = AddBracketIfNecessary(b.text, OperCode::Mul, true);
    result = JoinAfter(owner, a, '*', b);
  }
  Msg("Simp* [", a, "],[", b, "]");
  return result;
}

}  // namespace quorvel
