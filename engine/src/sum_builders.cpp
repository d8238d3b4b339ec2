// Sum and difference builders: SimpAdd and SimpSub.
#include <cmath>
#include <string>
#include <string_view>

#include "builders.h"
#include "join.h"
#include "operators.h"

namespace quorvel {

// A+B: numbers folded, a zero term dropped, a single number written last after
// a "+", a term added to itself doubled, a leading minus of B used as the sign.
std::string DaoEngine::SimpAdd(std::string_view A, std::string_view B) {
  return Sum(A, B, nullptr);
}

std::string DaoEngine::Sum(std::string_view A, std::string_view B, std::string* owner) {
  return Build("Simp+ [", A, B, [&](Frame& frame) { return SumOf(frame, owner); });
}

std::string DaoEngine::SumOf(Frame& frame, std::string* owner) {
  auto& [a, b, numericA, numericB, valueA, valueB] = frame;
  // A sum beyond the double range has no text of its own, so its two numbers
  // are joined like two different expressions.
  const double sum = valueA + valueB;
  if (numericA && numericB && std::isfinite(sum)) return NumberText(sum);
  if (numericA != numericB) {
    // From here on A holds the number, whichever side it came from.
    if (numericB) SwapStr(a.text, b.text);
    if ((numericA ? valueA : valueB) == 0) return JoinAfter(owner, b);
    b = AddBracketIfNecessary(b.text, OperCode::Add, false);
    return JoinAfter(owner, b, '+', a);
  }
  if (!numericA && a.text == b.text) {
    a = AddBracketIfNecessary(a.text, OperCode::Mul, false);
    return Join(a, "*2");
  }
  a = AddBracketIfNecessary(a.text, OperCode::Add, false);
  b = AddBracketIfNecessary(b.text, OperCode::Add, true);
  return b.text.starts_with('-') ? JoinAfter(owner, a, b) : JoinAfter(owner, a, '+', b);
}

// A-B: subtracting a negated term adds it, numbers folded, 0-B negated, a zero
// B dropped, a term less itself 0; operands are never reordered.
std::string DaoEngine::SimpSub(std::string_view A, std::string_view B) {
  return Difference(A, B, nullptr);
}

std::string DaoEngine::Difference(std::string_view A, std::string_view B, std::string* owner) {
  // An empty minuend is what a leading minus leaves on its left.
  if (A.empty()) A = "0";
  return Build("Simp- [", A, B, [&](Frame& frame) { return DifferenceOf(frame, owner); });
}

std::string DaoEngine::DifferenceOf(Frame& frame, std::string* owner) {
  auto& [a, b, numericA, numericB, valueA, valueB] = frame;
  // A difference beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const double difference = valueA - valueB;
  // The minus rule comes before every other test, so «-x» less «-x» is «-x+x».
  if (b.text.starts_with('-') && BindingOf(FindOper(b.text.substr(1)).code) != Binding::Loose)
    return Sum(a.text, b.text.substr(1), owner);
  if (numericA && numericB && std::isfinite(difference)) return NumberText(difference);
  if (numericA && !numericB && valueA == 0) {
    b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
    return Join('-', b);
  }
  if (numericB && !numericA && valueB == 0) return JoinAfter(owner, a);
  if (!numericA && !numericB && a.text == b.text) return "0";
  a = AddBracketIfNecessary(a.text, OperCode::Sub, false);
  b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
  return JoinAfter(owner, a, '-', b);
}

}  // namespace quorvel
