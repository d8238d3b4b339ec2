// Product builder: SimpMul.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "builders.h"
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
  std::string merged;  // the text of a merged coefficient, which A then shows
  return Build("Simp* [", A, B, [&](Frame& frame) { return ProductOf(frame, owner, merged); });
}

std::string DaoEngine::ProductOf(Frame& frame, std::string* owner, std::string& merged) {
  auto& [a, b, numericA, numericB, valueA, valueB] = frame;
  // A product beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const double product = valueA * valueB;
  if (numericA && numericB && std::isfinite(product)) return NumberText(product);
  if (numericA != numericB) {
    // From here on A holds the number, the coefficient, whichever side it came from.
    if (numericB) SwapStr(a.text, b.text);
    const double coefficient = numericA ? valueA : valueB;
    if (coefficient == 0) return "0";
    if (coefficient == 1) return JoinAfter(owner, b);
    if (coefficient == -1) {
      b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
      return Join('-', b);
    }
    // B's operator decides both its brackets and whether its leading factor
    // joins the coefficient, so B is scanned once for both.
    const OperCode top = FindOper(b.text).code;
    b.bracketed = NeedsBracket(top, OperCode::Mul, true);
    // A bracketed B starts with "(", so no number stands before its first "*".
    const std::size_t star = b.bracketed ? std::string_view::npos : b.text.find('*');
    const std::string_view factor = b.text.substr(0, star);
    if (star != std::string_view::npos && IsNumericText(factor) &&
        BindingOf(top) == Binding::Middle) {
      // A merged coefficient beyond the double range would have no text.
      const double value = coefficient * NumberValue(factor);
      if (std::isfinite(value)) {
        merged = NumberText(value);
        a.text = merged;
        b.text = b.text.substr(star + 1);
      }
    }
    return Join(a, '*', b);
  }
  if (!numericA && a.text == b.text) {
    a = AddBracketIfNecessary(a.text, OperCode::Pow, false);
    return Join(a, "^2");
  }
  a = AddBracketIfNecessary(a.text, OperCode::Mul, false);
  b = AddBracketIfNecessary(b.text, OperCode::Mul, true);
  return JoinAfter(owner, a, '*', b);
}

}  // namespace quorvel
