// Sum and difference builders: SimpAdd and SimpSub.
#include <cmath>
#include <string>
#include <string_view>

#include "dao_engine.h"
#include "join.h"
#include "operators.h"

namespace quorvel {

// A+B: numbers folded, a zero term dropped, a single number written last after
// a "+", a term added to itself doubled, a leading minus of B used as the sign.
std::string DaoEngine::SimpAdd(std::string_view A, std::string_view B) {
  return Sum(A, B, nullptr);
}

std::string DaoEngine::Sum(std::string_view A, std::string_view B, std::string* owner) {
  auto [a, b, numericA, numericB, valueA, valueB] = Strip(A, B);
  // A sum beyond the double range has no text of its own, so its two numbers
  // are joined like two different expressions.
  const double sum = valueA + valueB;

  std::string result;
  if (numericA && numericB && std::isfinite(sum)) {
    result = NumberText(sum);
  } else if (numericA != numericB) {
    // From here on A holds the number, whichever side it came from.
    if (numericB) SwapStr(a.text, b.text);
    if ((numericA ? valueA : valueB) == 0) {
      result = JoinAfter(owner, b);
    } else {
      b = AddBracketIfNecessary(b.text, OperCode::Add, false);
      result = JoinAfter(owner, b, '+', a);
    }
  } else if (!numericA && a.text == b.text) {
    a = AddBracketIfNecessary(a.text, OperCode::Mul, false);
    result = Join(a, "*2");
  } else {
    a = AddBracketIfNecessary(a.text, OperCode::Add, false);
    b = AddBracketIfNecessary(b.text, OperCode::Add, true);
    result = b.text.starts_with('-') ? JoinAfter(owner, a, b) : JoinAfter(owner, a, '+', b);
  }
  Msg("Simp+ [", a, "],[", b, "]");
  return result;
}

// A-B: subtracting a negated term adds it, numbers folded, 0-B negated, a zero
// B dropped, a term less itself 0; operands are never reordered.
std::string DaoEngine::SimpSub(std::string_view A, std::string_view B) {
  return Difference(A, B, nullptr);
}

std::string DaoEngine::Difference(std::string_view A, std::string_view B, std::string* owner) {
  // An empty minuend is what a leading minus leaves on its left.
  if (A.empty()) A = "0";
  auto [a, b, numericA, numericB, valueA, valueB] = Strip(A, B);
  // A difference beyond the double range has no text of its own, so its two
  // numbers are joined like two different expressions.
  const double difference = valueA - valueB;

  std::string result;
  // The minus rule comes before every other test, so «-x» less «-x» is «-x+x».
  if (b.text.starts_with('-') && BindingOf(FindOper(b.text.substr(1)).code) != Binding::Loose) {
    result = Sum(a.text, b.text.substr(1), owner);
  } else if (numericA && numericB && std::isfinite(difference)) {
    result = NumberText(difference);
  } else if (numericA && !numericB && valueA == 0) {
    b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
    result = Join('-', b);
  } else if (numericB && !numericA && valueB == 0) {
    result = JoinAfter(owner, a);
  } else if (!numericA && !numericB && a.text == b.text) {
    result = "0";
  } else {
    a = AddBracketIfNecessary(a.text, OperCode::Sub, false);
    b = AddBracketIfNecessary(b.text, OperCode::Sub, true);
    result = JoinAfter(owner, a, '-', b);
  }
  Msg("Simp- [", a, "],[", b, "]");
  return result;
}

}  // namespace quorvel
