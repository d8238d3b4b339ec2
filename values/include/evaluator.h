// Values of a tree of the input language at a real x, in double precision,
// with the meanings of the engine's function table. A value is undefined (NaN,
// or no value from ValueAt) where the function is not defined or not real:
// the logarithm of a number that is not positive, division by zero, the
// square root of a negative number, arcsin and arccos outside [-1, 1], tan,
// cot, sec and csc at a pole, a power of a negative base to a non-integer
// exponent, a constant other than e and pi, and anything that is not finite.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "expression.h"

namespace quorvel {

// The value at x; NaN where undefined.
double Evaluate(const Node& tree, double x);
// The same, as no value where undefined.
std::optional<double> ValueAt(const Node& tree, double x);

// One step of Evaluate: a function of the table, or the operator of an Add,
// Sub, Mul, Div or Pow node, at its operands' values; NaN where undefined.
double FunctionValue(std::string_view name, double v);
double OperatorValue(NodeKind kind, double a, double b);
// Whether that step's value v underflowed: below the normal doubles from
// operands that are not 0 (b is 0 for a function). Rounding bounds that hold
// for every other step do not hold there.
bool Underflowed(const Node& node, double v, double a, double b);

// A tree compiled to a flat program, for many points: the same values as
// Evaluate, several times faster. Each subexpression that occurs more than
// once is computed once, and those without x only when compiling.
class CompiledExpression {
 public:
  explicit CompiledExpression(const Node& tree);
  double operator()(double x) const;  // NaN where undefined

 private:
  // One operation of a register machine: its result goes to the register of
  // the step's own index; a and b are the registers of its operands.
  struct Step {
    std::uint8_t op;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    double number = 0;
  };
  struct Compiler;
  std::vector<Step> steps_;
  std::uint32_t result_ = 0;  // the register that holds the value
};

}  // namespace quorvel
