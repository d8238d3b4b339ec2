// Evaluate and CompiledExpression: values by the meanings of the engine's
// function table, and undefined wherever the function is not defined or not
// real.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "evaluator.h"
#include "expression_generator.h"
#include "reader.h"

namespace {

using quorvel::CompiledExpression;
using quorvel::Evaluate;
using quorvel::Read;

// Returns NaN for a text that cannot be read, so the missing tree is not dereferenced. The
// recorded EXPECT_TRUE failure still fails the test then, even where NaN is the value the caller
// hopes for.
double ValueOf(const std::string& typed, double x) {
  const quorvel::Reading reading = Read(typed);
  EXPECT_TRUE(reading.tree.has_value()) << typed;
  return reading.tree ? Evaluate(*reading.tree, x) : std::nan("");
}

// The cases also pin down grouping and branches. x^2^3 at 2 is (2^2)^3 = 64, where right grouping
// would give 2^8 = 256, and -x^2 at 3 negates after squaring. (-8)^(1/3) is undefined although -2
// is a real cube root. arccot(-1) is 3π/4, so its values run on through π/2 at 0; arctan(1/x)
// would give -π/4.
TEST(Evaluate, FunctionsMeanWhatTheirDerivativesSay) {
  const double pi = std::numbers::pi;
  const struct {
    const char* typed;
    double x;
    double value;
  } cases[] = {
      {"x^2^3", 2, 64},
      {"-x^2", 3, -9},
      {"2x^3", 2, 16},
      {"3x/2", 1, 1.5},
      {"x^(-1)", 4, 0.25},
      {"x^(1/2)", 9, 3},
      {"(-8)^(1/3)", 0, std::nan("")},
      {"(-2)^3", 0, -8},
      {"x^2.5", 4, 32},
      {"e^x", 1, std::numbers::e},
      {"exp(x)", 0, 1},
      {"ln(x)", std::numbers::e, 1},
      {"lg(x)", 1000, 3},
      {"log(x)", 0.01, -2},
      {"sqrt(x)", 2, std::numbers::sqrt2},
      {"sin(x)", pi / 2, 1},
      {"cos(x)", 0, 1},
      {"tan(x)", pi / 4, 1},
      {"cot(x)", pi / 4, 1},
      {"sec(x)", 0, 1},
      {"csc(x)", pi / 2, 1},
      {"arcsin(x)", 1, pi / 2},
      {"arccos(x)", -1, pi},
      {"arctan(x)", 1, pi / 4},
      {"arccot(x)", 1, pi / 4},
      {"arccot(x)", 0, pi / 2},
      {"arccot(x)", -1, 3 * pi / 4},
      {"2.5x", 2, 5},
      {".5x", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const double v = ValueOf(c.typed, c.x);
    // NaN is unequal to everything, itself included, so it needs its own test.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      // The tolerance is relative above 1 and absolute below: 6.4e-13 for 64, but 1e-14 for 0.25.
      EXPECT_NEAR(v, c.value, 1e-14 * std::max(1.0, std::abs(c.value)));
    }
  }
}

// Undefined covers more than poles and logarithms: a*x has a letter without a value, exp(1000)
// overflows a double, and x^x at -0.5 is not real. The double nearest π/2 is not exactly the pole,
// so a plain tan would return a huge finite number there; Evaluate has to recognise a pole within
// rounding.
TEST(Evaluate, UndefinedWhereNotDefinedOrNotReal) {
  const double pi = std::numbers::pi;
  const struct {
    const char* typed;
    double x;
  } cases[] = {
      {"ln(x)", -1},      {"ln(x)", 0},        {"lg(x)", -2},      {"1/x", 0},
      {"1/(x-x)", 3},     {"sqrt(x)", -1},     {"arcsin(x)", 1.5}, {"arccos(x)", -2},
      {"tan(x)", pi / 2}, {"tan(x)", -pi / 2}, {"sec(x)", pi / 2}, {"cot(x)", 0},
      {"cot(x)", pi},     {"csc(x)", 2 * pi},  {"x^0.5", -4},      {"x^(-1)", 0},
      {"a*x", 1},         {"exp(x)", 1000},    {"x^x", -0.5},      {"ln(ln(x))", 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(std::isnan(ValueOf(c.typed, c.x))) << ValueOf(c.typed, c.x);
    // ValueAt reports the same points as an empty optional instead of NaN.
    EXPECT_FALSE(quorvel::ValueAt(*Read(c.typed).tree, c.x).has_value());
  }
  // Near a pole, but not at it within rounding, tan is large and defined.
  EXPECT_GT(ValueOf("tan(x)", pi / 2 - 1e-9), 1e8);
}

// Evaluate is the reference; each line of the table is read once, and both evaluators work from
// that same tree.
TEST(CompiledExpression, GivesTheValuesOfEvaluate) {
  std::ifstream in(QUORVEL_BENCH_TABLE);
  for (std::string line; std::getline(in, line);) {
    SCOPED_TRACE(line);
    const quorvel::Reading reading = Read(line);
    ASSERT_TRUE(reading.tree.has_value());
    const CompiledExpression compiled(*reading.tree);
    // Negative points and zero take functions such as ln and sqrt out of their domains, so
    // undefined results are compared too.
    for (double x : {-2.5, -1.0, -0.3, 0.0, 0.4, 1.0, 1.7, 3.2}) {
      const double expected = Evaluate(*reading.tree, x);
      const double got = compiled(x);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << x;
      } else {
        // Equality is exact on purpose: compiling may not change even the last bit of a value.
        EXPECT_EQ(got, expected) << x;
      }
    }
  }
}

// The fixed seed repeats the same expressions on each run of a build, so a failing text shown by
// the trace can be reproduced.
TEST(CompiledExpression, GivesTheValuesOfEvaluateForRandomExpressions) {
  // Repeated and constant subexpressions are shared or folded when compiled.
  ExpressionGenerator generator(7);
  for (int i = 0; i < 1000; ++i) {
    const std::string text = generator.Next(5);
    SCOPED_TRACE(text);
    const quorvel::Reading reading = Read(text);
    ASSERT_TRUE(reading.tree.has_value());
    const CompiledExpression compiled(*reading.tree);
    for (double x : {-2.0, -0.5, 0.3, 1.0, 2.7}) {
      const double expected = Evaluate(*reading.tree, x);
      const double got = compiled(x);
      // ASSERT ends the test at the first mismatch, instead of reporting up to 5000 of them.
      if (std::isnan(expected))
        ASSERT_TRUE(std::isnan(got)) << x;
      else
        ASSERT_EQ(got, expected) << x;
    }
  }
}

TEST(CompiledExpression, DeepTreesUseMoreThanTheLocalRegisters) {
  // Right-nested sums keep every left operand on the stack.
  std::string text = "x";
  // Each pass wraps the text once more from outside, so 200 passes leave 201 x's, the innermost
  // 200 brackets deep.
  for (int i = 0; i < 200; ++i) text = "x+(" + text + ")";
  const quorvel::Reading reading = Read(text);
  ASSERT_TRUE(reading.tree.has_value());
  // At 1 the sum counts the x's, and small whole numbers add without rounding, so the comparison
  // can be exact.
  EXPECT_EQ(CompiledExpression(*reading.tree)(1.0), 201);
}

}  // namespace
