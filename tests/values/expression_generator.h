// Random well-formed expressions of the input language: sums, differences,
// products, quotients, powers with numeric and symbolic exponents and bases,
// and all fifteen functions, nested.
#pragma once

#include <array>
#include <random>
#include <string>
#include <string_view>

// Next starts a recursion in which Expression draws a form and builds its parts one level
// shallower, until Leaf ends each branch. All draws come from the one random_, so a text depends
// on the seed and on every call made before it.
class ExpressionGenerator {
 public:
  explicit ExpressionGenerator(unsigned seed) : random_(seed) {}

  // depth bounds the nesting and must not be negative: only 0 forces a leaf, and with 1.2 parts
  // per expression on average the recursion might otherwise never end.
  std::string Next(int depth = 4) { return Expression(depth); }

 private:
  // The size must match the list: a surplus element would be an empty name that From could pick.
  static constexpr std::array<std::string_view, 15> kFunctions = {
      "sin", "cos", "tan",  "cot",    "sec",    "csc",    "ln",    "lg",
      "log", "exp", "sqrt", "arcsin", "arccos", "arctan", "arccot"};
  static constexpr std::array<std::string_view, 10> kExponents = {
      "2", "3", "4", "1.5", "0.5", "(-1)", "(-2)", "(1/2)", "(2/3)", "(-1/3)"};
  static constexpr std::array<std::string_view, 5> kBases = {"2", "3", "0.5", "10", "e"};
  static constexpr std::array<std::string_view, 8> kNumbers = {"1", "2",   "3",   "5",
                                                               "7", "0.5", "2.5", "(-3)"};

  // Both bounds are inclusive, hence n - 1; n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <typename List>
  std::string From(const List& list) {
    return std::string(list[static_cast<std::size_t>(Pick(static_cast<int>(list.size())))]);
  }

  std::string Leaf() { return Pick(3) == 0 ? From(kNumbers) : "x"; }
  // Brackets keep an operand whole whatever operator stands next to it.
  std::string Operand(int depth) { return "(" + Expression(depth) + ")"; }

  std::string Expression(int depth) {
    // One draw in five ends a branch early, so depths vary within one text.
    if (depth == 0 || Pick(5) == 0) return Leaf();
    const int d = depth - 1;
    switch (Pick(10)) {
      case 0:
        return Operand(d) + "+" + Operand(d);
      case 1:
        return Operand(d) + "-" + Operand(d);
      case 2:
        return Operand(d) + "*" + Operand(d);
      case 3:
        return Operand(d) + "/" + Operand(d);
      case 4:
        return Operand(d) + "^" + From(kExponents);
      case 5:
        return Operand(d) + "^" + Operand(d);
      case 6:
        return From(kBases) + "^" + Operand(d);
      // Draws 7 to 9 land here, making three forms in ten a function call.
      default:
        return From(kFunctions) + "(" + Expression(d) + ")";
    }
  }

  std::mt19937 random_;
};
