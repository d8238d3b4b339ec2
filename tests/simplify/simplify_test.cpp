// The simplified form of the engine's results and its LaTeX: a table of
// inputs with their expected forms (the cases students meet and a textbook's
// derivative table), the printers and the trigonometric rewrites on their
// own, and properties over the table and random inputs: every form reads
// back to the raw result's values and is never longer than it.
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculus.h"
#include "conversion.h"
#include "dao_engine.h"
#include "evaluator.h"
#include "functions.h"
#include "layout_ginac.h"
#include "reader.h"
#include "result_latex.h"
#include "simplify.h"
#include "trig_rewrites.h"
#include "window_budget.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Generous enough that no table case is cut off, even under a loaded machine.
constexpr auto kTestBudget = 10s;

std::string Derivative(const std::string& input) {
  DaoEngine engine;
  return engine.Differentiate(input);
}

struct Case {
  const char* input;
  const char* simplified;
  const char* latex;
};

class SimplifyTable : public testing::TestWithParam<Case> {};

TEST_P(SimplifyTable, GivesTheTextbookForm) {
  const Case& c = GetParam();
  const std::string raw = Derivative(c.input);
  SCOPED_TRACE(std::string(c.input) + " -> " + raw);
  const auto form = Simplify(raw, kTestBudget);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->text, c.simplified);
  EXPECT_EQ(form->latex, c.latex);
  EXPECT_TRUE(form->complete);
}

// What students meet: results that the engine leaves unsimplified.
INSTANTIATE_TEST_SUITE_P(
    Students, SimplifyTable,
    testing::Values(Case{"x^3/3", "x^2", R"(x^{2})"},
                    Case{"2/x^3", "-6/x^4", R"(-\frac{6}{x^{4}})"},
                    Case{"(x+1)/(x-1)", "-2/(x-1)^2", R"(-\frac{2}{\left(x-1\right)^{2}})"},
                    Case{"x*ln(x)", "ln(x)+1", R"(\ln x+1)"},
                    // x^(3/2) is shorter than x*sqrt(x) and reads as the power rule gives it.
                    Case{"1/sqrt(x)", "-1/(2*x^(3/2))", R"(-\frac{1}{2x^{3/2}})"},
                    Case{"sqrt(1-x^2/4)", "-x/(2*sqrt(4-x^2))", R"(-\frac{x}{2\sqrt{4-x^{2}}})"},
                    Case{"arctan(1/x)", "-1/(x^2+1)", R"(-\frac{1}{x^{2}+1})"},
                    Case{"ln(sin(x))", "cot(x)", R"(\cot x)"},
                    Case{"sin(x)*cos(x)", "cos(2*x)", R"(\cos\left(2x\right))"},
                    Case{"x^x", "x^x*(ln(x)+1)", R"(x^{x}\left(\ln x+1\right))"},
                    Case{"x^4/(1-x)^3", "x^3*(4-x)/(x-1)^4",
                         R"(\frac{x^{3}\left(4-x\right)}{\left(x-1\right)^{4}})"},
                    Case{"sin(x)^2+cos(x)^2", "0", "0"}, Case{"e^x", "e^x", "e^{x}"},
                    Case{"pi*sin(x)", "pi*cos(x)", R"(\pi\cos x)"},
                    Case{"a*x^3", "3*x^2*a", "3x^{2}a"}));

// A textbook's table of derivatives and its rules.
INSTANTIATE_TEST_SUITE_P(
    Textbook, SimplifyTable,
    testing::Values(
        Case{"x^5", "5*x^4", "5x^{4}"}, Case{"sqrt(x)", "1/(2*sqrt(x))", R"(\frac{1}{2\sqrt{x}})"},
        Case{"1/x", "-1/x^2", R"(-\frac{1}{x^{2}})"}, Case{"exp(x)", "exp(x)", "e^{x}"},
        Case{"2^x", "2^x*ln(2)", R"(2^{x}\ln 2)"}, Case{"ln(x)", "1/x", R"(\frac{1}{x})"},
        // 1/(x*ln(10)) is two characters longer than the raw result, which stays.
        Case{"lg(x)", "1/ln(10)/x", R"(\frac{\frac{1}{\ln 10}}{x})"},
        Case{"sin(x)", "cos(x)", R"(\cos x)"}, Case{"cos(x)", "-sin(x)", R"(-\sin x)"},
        Case{"tan(x)", "sec(x)^2", R"(\sec^{2} x)"}, Case{"cot(x)", "-csc(x)^2", R"(-\csc^{2} x)"},
        Case{"sec(x)", "sec(x)*tan(x)", R"(\sec x \tan x)"},
        Case{"csc(x)", "-csc(x)*cot(x)", R"(-\csc x \cot x)"},
        Case{"arcsin(x)", "1/sqrt(1-x^2)", R"(\frac{1}{\sqrt{1-x^{2}}})"},
        Case{"arccos(x)", "-1/sqrt(1-x^2)", R"(-\frac{1}{\sqrt{1-x^{2}}})"},
        Case{"arctan(x)", "1/(x^2+1)", R"(\frac{1}{x^{2}+1})"},
        Case{"arccot(x)", "-1/(x^2+1)", R"(-\frac{1}{x^{2}+1})"},
        Case{"x^2*exp(x)", "x*(x+2)*exp(x)", R"(x\left(x+2\right)e^{x})"},
        Case{"x*exp(x)", "(x+1)*exp(x)", R"(\left(x+1\right)e^{x})"},
        // Divided term by term: two characters shorter than the quotient rule's form.
        Case{"sin(x)/x", "cos(x)/x-sin(x)/x^2", R"(\frac{\cos x}{x}-\frac{\sin x}{x^{2}})"},
        Case{"sin(x^2)", "2*x*cos(x^2)", R"(2x\cos\left(x^{2}\right))"},
        Case{"(2x+1)^5", "10*(2*x+1)^4", R"(10\left(2x+1\right)^{4})"},
        // exp(-u) is 1/exp(u) to normal(), and one character shorter so.
        Case{"exp(-x^2)", "-2*x/exp(x^2)", R"(-\frac{2x}{e^{x^{2}}})"},
        Case{"ln(x^2+1)", "2*x/(x^2+1)", R"(\frac{2x}{x^{2}+1})"},
        Case{"x/(x^2+1)", "(1-x^2)/(x^2+1)^2", R"(\frac{1-x^{2}}{\left(x^{2}+1\right)^{2}})"},
        Case{"ln(cos(x))", "-tan(x)", R"(-\tan x)"},
        Case{"cos(x)^2", "-sin(2*x)", R"(-\sin\left(2x\right))"},
        Case{"x^(2/3)", "2/(3*x^(1/3))", R"(\frac{2}{3x^{1/3}})"},
        // 5*x^(3/2)/2 would be longer than the raw result with its decimals.
        Case{"x^2.5", "2.5*x^1.5", "2.5x^{1.5}"}));

// Decimals typed stay decimals, in the engine's digits; a fraction that no
// decimal writes exactly stays a fraction, unless it came from a long decimal.
INSTANTIATE_TEST_SUITE_P(
    Decimals, SimplifyTable,
    testing::Values(Case{"1.5sin(x)", "1.5*cos(x)", R"(1.5\cos x)"},
                    Case{"0.1x^3+0.25x", "0.3*x^2+0.25", "0.3x^{2}+0.25"},
                    Case{"2*3.141592653589793*sqrt(x)^3/3", "3.14159265358979*sqrt(x)",
                         R"(3.14159265358979\sqrt{x})"},
                    Case{"0.5x^(1/3)", "1/(6*x^(2/3))", R"(\frac{1}{6x^{2/3}})"},
                    Case{"x^1.5", "1.5*x^0.5", "1.5x^{0.5}"},
                    Case{"(0.5x+1)^2", "0.5*x+1", "0.5x+1"}));

// Inverse pairs cancel where the raw result is defined; e^-u is 1/e^u, so
// that it cancels against e^u; a result written with e^ keeps e^.
INSTANTIATE_TEST_SUITE_P(
    Exponentials, SimplifyTable,
    testing::Values(Case{"exp(2ln(x))", "2*x", "2x"}, Case{"10^lg(x)", "1", "1"},
                    Case{"e^(2ln(x))", "2*x", "2x"}, Case{"lg(10^x)", "1", "1"},
                    Case{"exp(ln(x)/2)", "1/(2*sqrt(x))", R"(\frac{1}{2\sqrt{x}})"},
                    Case{"exp(x+ln(x))", "(x+1)*exp(x)", R"(\left(x+1\right)e^{x})"},
                    Case{"1/(1+e^(-x))", "e^x/(e^x+1)^2",
                         R"(\frac{e^{x}}{\left(e^{x}+1\right)^{2}})"},
                    Case{"x*e^(-x^2)", "(1-2*x^2)/e^(x^2)", R"(\frac{1-2x^{2}}{e^{x^{2}}})"},
                    Case{"e^(x^2)", "2*x*e^(x^2)", "2xe^{x^{2}}"},
                    Case{"3^(2x)", "2*9^x*ln(3)", R"(2\cdot 9^{x}\ln 3)"}));

// Rational forms divided term by term, multiplied out, or split into a
// polynomial and a proper fraction, where that is shorter.
INSTANTIATE_TEST_SUITE_P(
    Rational, SimplifyTable,
    testing::Values(
        Case{"(5x^2-3x+1)/x", "5-1/x^2", R"(5-\frac{1}{x^{2}})"},
        Case{"(x+1/x)^2", "2*x-2/x^3", R"(2x-\frac{2}{x^{3}})"},
        Case{"(sqrt(x)+1)^2", "1/sqrt(x)+1", R"(\frac{1}{\sqrt{x}}+1)"},
        Case{"(x^2+1)^2/x", "3*x^2-1/x^2+2", R"(3x^{2}-\frac{1}{x^{2}}+2)"},
        Case{"(x^2+3x)/(x+1)", "2/(x+1)^2+1", R"(\frac{2}{\left(x+1\right)^{2}}+1)"},
        Case{"(sqrt(x)+x)^2", "2*x+3*sqrt(x)+1", R"(2x+3\sqrt{x}+1)"},
        Case{"ln(1+sqrt(x))", "1/(2*(x+sqrt(x)))", R"(\frac{1}{2\left(x+\sqrt{x}\right)})"},
        Case{"1/sqrt(1-x^2)", "x/(1-x^2)^(3/2)", R"(\frac{x}{\left(1-x^{2}\right)^{3/2}})"}));

// The identities of sin and cos: Pythagorean in every form, double and half
// angles, products as sums, and back to tan, cot, sec and csc.
INSTANTIATE_TEST_SUITE_P(
    Trigonometric, SimplifyTable,
    testing::Values(Case{"arctan(tan(x))", "1", "1"},
                    Case{"ln(sec(x)+tan(x))", "sec(x)", R"(\sec x)"},
                    Case{"(sin(x)+cos(x))^2", "2*cos(2*x)", R"(2\cos\left(2x\right))"},
                    Case{"cos(x)^4-sin(x)^4", "-2*sin(2*x)", R"(-2\sin\left(2x\right))"},
                    Case{"ln(tan(x/2))", "csc(x)", R"(\csc x)"},
                    Case{"sin(5x)cos(3x)", "4*cos(8*x)+cos(2*x)",
                         R"(4\cos\left(8x\right)+\cos\left(2x\right))"},
                    Case{"sin(x)^2/(1+cos(x))", "sin(x)", R"(\sin x)"},
                    Case{"sin(2x)/cos(x)", "2*cos(x)", R"(2\cos x)"},
                    Case{"tan(x)-x", "tan(x)^2", R"(\tan^{2} x)"},
                    Case{"ln((1-cos(x))/(1+cos(x)))", "2*csc(x)", R"(2\csc x)"},
                    Case{"sin(x)^4+cos(x)^4", "-sin(4*x)", R"(-\sin\left(4x\right))"},
                    Case{"x^2/sin(x)", "x*(2-x*cot(x))*csc(x)", R"(x\left(2-x\cot x\right)\csc x)"},
                    Case{"sin(2x)/(1+cos(2x))", "sec(x)^2", R"(\sec^{2} x)"},
                    Case{"sec(x)^2-tan(x)^2", "0", "0"}));

TEST(Simplify, MarksARawResultThatStays) {
  const auto shorter = Simplify("9*x^2/9", kTestBudget);
  ASSERT_TRUE(shorter.has_value());
  EXPECT_FALSE(shorter->unchanged);
  const auto same = Simplify("2.5*x^1.5", kTestBudget);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->unchanged);
  EXPECT_EQ(same->text, "2.5*x^1.5");
}

TEST(Simplify, ReadsNegativeNumbersAfterAnOperatorAsTheEngineMeansThem) {
  const auto form = Simplify("x/-2+x/2", kTestBudget);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->text, "0");
}

TEST(Simplify, GivesNoFormForResultsThatCannotBeRead) {
  for (const char* result : {"", "?", "2*?", "x+", "(x", "sin()", "x^^^2", "x*-sin(x)", "x--x"}) {
    SCOPED_TRACE(result);
    EXPECT_FALSE(Simplify(result, kTestBudget).has_value());
    EXPECT_FALSE(ResultLatex(result).has_value());
  }
}

std::string SumOfX(std::size_t terms) {
  std::string sum = "x";
  for (std::size_t i = 1; i < terms; ++i) sum += "+x";
  return sum;
}

// Every result that is not searched says why, with the bound it passed; every
// result that is searched says nothing.
TEST(SimplifyWithReason, NamesTheReasonWhereItDoesNotSearch) {
  const std::string deep =
      "这个结果太长，无法化简：它的运算嵌套超过化简的上限 1000 层（一连串相加的项，每项算一层）。";
  const struct {
    std::string result;
    bool hasForm;
    std::string skipped;
  } cases[] = {
      {"", false, "这个结果无法化简：它是空的。"},
      {"?", false, "这个结果无法化简：它含有引擎不认识的函数（“?”）。"},
      {"2*?^2", false, "这个结果无法化简：它含有引擎不认识的函数（“?”）。"},
      {"x^*/x", false, "这个结果无法化简：它不是一个完整的式子。"},
      {"cos(x)*", false, "这个结果无法化简：它不是一个完整的式子。"},
      {"x--x", false, "这个结果无法化简：它不是一个完整的式子。"},
      // Deeper than the bound here, and deeper than the reader builds at all.
      {SumOfX(1001), false, deep},
      {SumOfX(2500), false, deep},
      {SumOfX(32769), true,
       "这个结果太长，不做化简：它有 65537 个字符，超过化简的上限 65536 个字符。"},
      {SumOfX(1000), true, ""},
      {"9*x^2/9", true, ""},
      {"2.5*x^1.5", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.substr(0, 40));
    const Simplification simplification = SimplifyWithReason(c.result, kTestBudget);
    EXPECT_EQ(simplification.form.has_value(), c.hasForm);
    EXPECT_EQ(simplification.skipped, c.skipped);
    EXPECT_EQ(Simplify(c.result, kTestBudget).has_value(), c.hasForm);
  }
}

// Poles are refused before GiNaC meets them (it would throw from inside and
// leak); huge whole powers, e to a huge multiple among them, and powers whose
// exponent is a fraction with a huge numerator are never expanded; exact
// powers of numbers with more digits than anybody reads are never computed.
TEST(Simplify, LeavesPolesAndHugePowersToTheRawResult) {
  for (const char* result :
       {"1/0", "x/(x-x)", "0^(-1)", "0^x", "ln(0)*x", "(x-x)^(-2)*x", "0.5^((3^(7))^(2))",
        "2^(10^100)*x", "x*(3/2)^(-99999)", "(x/2)^37333333333333333", "((x/2)^4000)^4000",
        "(sqrt(2)*x)^100000", "(133*x/23-2)^37333333333333333",
        "(-1/((22*x^5*g-a^5*p+e^33316424*x)^2+1))*(110*x^4*g+e^33316424)*"
        "e^3331122",
        "25*x^4*e-(-1/((3^733*x^33333.333*e-3*x)^2+1))*(33333.333*x^33332.333*3^733*e-3)"}) {
    SCOPED_TRACE(result);
    const auto form = Simplify(result, kTestBudget);
    ASSERT_TRUE(form.has_value());
    EXPECT_TRUE(form->unchanged);
    EXPECT_EQ(form->text, result);
  }
  // A number in a sum of exponents, which expand() would raise the base to, and
  // a sum to a sum, whose exponents expand() multiplies out; a huge power of a
  // double angle, which halving would raise 2 to; huge powers of sin and cos,
  // which the Pythagorean identity would multiply out.
  for (const char* input :
       {"(x+1)^(x+13+1)^(x+13", "022222222222^(222222222-22222^x",
        "88^z^x800000000922013x88x^(-19^(-18)",
        "x/211sin(tan(2x)111000000000010251582892485420log(2822^x", "exp(100000000000*ln(3)+x)",
        "10^(x+10^9)*10^(-x)", "cos(2x)^1000*sin(x)", "sin(x)^1000/(1+cos(x))"}) {
    SCOPED_TRACE(input);
    const auto form = Simplify(Derivative(input), kTestBudget);
    ASSERT_TRUE(form.has_value());
    EXPECT_TRUE(form->complete);
  }
  const auto huge = Simplify("x^100000000000000000000*x/(x/(x+1))", kTestBudget);
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(huge->complete);
  EXPECT_EQ(huge->text, "x^100000000000000000000*(x+1)");
}

// A search cut off before its first candidate still shows a form: the raw result.
TEST(Simplify, ShowsTheRawResultWhenCutOffAtOnce) {
  const auto form = Simplify("9*x^2/9", std::chrono::nanoseconds(0));
  ASSERT_TRUE(form.has_value());
  EXPECT_FALSE(form->complete);
  EXPECT_TRUE(form->unchanged);
  EXPECT_EQ(form->text, "9*x^2/9");
}

TEST(Simplify, LeavesAResultTooLongToReadAsItIs) {
  std::string sum = "x";
  while (sum.size() <= 65536) sum += "+x";
  const auto form = Simplify(sum, kWindowBudget);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->text, sum);
  EXPECT_TRUE(form->unchanged);
  EXPECT_FALSE(form->complete);
}

// The printers on GiNaC expressions made directly.
struct Printed {
  GiNaC::ex e;
  const char* text;
  const char* latex;
};

TEST(Printers, WriteTheInputLanguageAndLatex) {
  using namespace GiNaC;
  using simplify::X;
  const ex x = X();
  const ex a = simplify::ConstantNamed("a");
  const ex b = simplify::ConstantNamed("b");
  const Printed cases[] = {
      {-6 * pow(x, -4), "-6/x^4", R"(-\frac{6}{x^{4}})"},
      {cos(x) / 2, "cos(x)/2", R"(\frac{\cos x}{2})"},
      {3 * x / 2, "3*x/2", R"(\frac{3x}{2})"},
      {1 - pow(x, 2), "1-x^2", "1-x^{2}"},
      {log(x) + 1 + pow(x, 3) + 1 / x, "x^3+ln(x)+1/x+1", R"(x^{3}+\ln x+\frac{1}{x}+1)"},
      {sqrt(x), "sqrt(x)", R"(\sqrt{x})"},
      {pow(x, numeric(-1, 2)), "1/sqrt(x)", R"(\frac{1}{\sqrt{x}})"},
      {pow(pow(x, a), b), "(x^a)^b", "\\left(x^{a}\\right)^{b}"},
      {pow(2, pow(x, 2)), "2^(x^2)", "2^{x^{2}}"},
      {pow(-2, x), "(-2)^x", "\\left(-2\\right)^{x}"},
      {pow(x, -x), "1/x^x", R"(\frac{1}{x^{x}})"},
      {-(x - 1) * (x + 1) * sin(x), "(1-x)*(x+1)*sin(x)",
       R"(\left(1-x\right)\left(x+1\right)\sin x)"},
      {-pow(1 - x, 3), "(x-1)^3", "\\left(x-1\\right)^{3}"},
      {exp(x) * sin(x) * x * a, "x*a*exp(x)*sin(x)", R"(xae^{x}\sin x)"},
      {pow(sin(x), 2) * cos(x) * 3, "3*sin(x)^2*cos(x)", R"(3\sin^{2} x \cos x)"},
      {exp(ex(1)) * Pi, "pi*e", R"(\pi e)"},
      {Pi * x, "x*pi", R"(x\pi)"},
      {simplify::lg(x) + simplify::arccot(x + 1), "arccot(x+1)+lg(x)",
       R"(\operatorname{arccot}\left(x+1\right)+\lg x)"},
  };
  for (const Printed& c : cases) {
    SCOPED_TRACE(c.text);
    const simplify::Layout layout = simplify::LayoutOf(c.e);
    EXPECT_EQ(notation::Text(layout), c.text);
    EXPECT_EQ(notation::Latex(layout), c.latex);
  }
}

TEST(Printers, RefuseWhatTheInputLanguageCannotWrite) {
  using namespace GiNaC;
  const ex x = simplify::X();
  for (const ex& e : {ex(abs(x)), ex(sinh(x)), ex(I * x), ex(numeric(0.5) * x)}) {
    EXPECT_THROW(simplify::LayoutOf(e), simplify::Unsupported);
  }
}

// The table of trigonometric rewrites.
TEST(TrigRewrite, RewritesTheTableAndNothingElse) {
  using namespace GiNaC;
  const ex x = simplify::X();
  const ex u = 2 * x + 1;
  const struct {
    ex e;
    const char* rewritten;
  } cases[] = {
      {cos(x) / sin(x), "cot(x)"},
      {sin(u) / cos(u), "tan(2*x+1)"},
      {2 * sin(x) * cos(x), "sin(2*x)"},
      {x * sin(x) * cos(x), "x*sin(2*x)/2"},
      {pow(cos(x), 2) - pow(sin(x), 2), "cos(2*x)"},
      {3 * x * pow(sin(x), 2) - 3 * x * pow(cos(x), 2), "-3*x*cos(2*x)"},
      {pow(sin(u), 2) + pow(cos(u), 2), "1"},
      {x + pow(sin(x), 2) + pow(cos(x), 2), "x+1"},
      {1 / pow(cos(x), 2), "sec(x)^2"},
      {-1 / pow(sin(x), 2), "-csc(x)^2"},
      {pow(sin(x), 3) / cos(x), "sin(x)^2*tan(x)"},
      {log(cos(x) / sin(x) + 1), "ln(cot(x)+1)"},
      // Nothing in the table: left as it is.
      {pow(sin(x), 2) + pow(cos(2 * x), 2), "cos(2*x)^2+sin(x)^2"},
      {sin(x) + cos(x), "cos(x)+sin(x)"},
      {sin(x) * cos(2 * x), "sin(x)*cos(2*x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewritten);
    EXPECT_EQ(notation::Text(simplify::LayoutOf(simplify::TrigRewrite(c.e))), c.rewritten);
  }
}

TEST(TrigRewrite, CancelsReciprocalFunctionsThroughSinAndCos) {
  using namespace GiNaC;
  const ex x = simplify::X();
  EXPECT_EQ(notation::Text(simplify::LayoutOf(
                simplify::TrigRewrite(simplify::InSinCos(simplify::sec(x) * cos(x))))),
            "1");
  EXPECT_EQ(notation::Text(simplify::LayoutOf(
                simplify::TrigRewrite(simplify::InSinCos(simplify::cot(x) * tan(x) * x)))),
            "x");
}

// The engine's own functions: values, derivatives, and arccot's meaning.
TEST(Functions, KeepTheEnginesMeanings) {
  using namespace GiNaC;
  const symbol& x = simplify::X();
  const auto value = [](const ex& e) { return ex_to<numeric>(evalf(e)).to_double(); };
  const auto same = [](const ex& a, const ex& b) { return a.is_equal(b); };
  EXPECT_NEAR(value(simplify::arccot(ex(1))), M_PI / 4, 1e-12);
  EXPECT_NEAR(value(simplify::arccot(ex(-1))), 3 * M_PI / 4, 1e-12);  // continuous, in (0, pi)
  EXPECT_TRUE(same(simplify::arccot(ex(0)), Pi / 2));
  EXPECT_NEAR(value(simplify::lg(ex(1000))), 3, 1e-12);
  EXPECT_TRUE(same(simplify::lg(ex(10)), 1));
  EXPECT_NEAR(value(simplify::sec(ex(1))), 1 / std::cos(1.0), 1e-12);
  EXPECT_NEAR(value(simplify::csc(ex(1))), 1 / std::sin(1.0), 1e-12);
  EXPECT_NEAR(value(simplify::cot(ex(1))), 1 / std::tan(1.0), 1e-12);
  EXPECT_TRUE(same(ex(simplify::arccot(x)).diff(x), -1 / (1 + pow(x, 2))));
  EXPECT_TRUE(same(ex(simplify::sec(x)).diff(x), simplify::sec(x) * tan(x)));
  EXPECT_TRUE(same(ex(simplify::csc(x)).diff(x), -simplify::csc(x) * simplify::cot(x)));
  EXPECT_TRUE(same(ex(simplify::cot(x)).diff(x), -pow(simplify::csc(x), 2)));
  EXPECT_TRUE(same(ex(simplify::lg(x)).diff(x), 1 / (x * log(ex(10)))));
}

TEST(ExactNumber, ReadsTheEnginesNumbersExactly) {
  EXPECT_EQ(simplify::ExactNumber("2.5"), GiNaC::numeric(5, 2));
  EXPECT_EQ(simplify::ExactNumber("-.25"), GiNaC::numeric(-1, 4));
  EXPECT_EQ(simplify::ExactNumber("1E-07"), GiNaC::numeric(1, 10000000));
  EXPECT_EQ(simplify::ExactNumber("3e+2"), GiNaC::numeric(300));
  for (const char* text : {"", ".", "1e", "1e+", "2x", "1E999"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(simplify::ExactNumber(text), simplify::Unsupported);
  }
}

Node Tree(const char* text) {
  Reading reading = ReadResult(text);
  EXPECT_TRUE(reading.tree.has_value()) << text;
  return reading.tree ? std::move(*reading.tree) : Node{};
}

// The answer check's exact step: a - b as a number, by the automatic form,
// the inverse pairs, and the identities of sin and cos with angles halved.
TEST(ConstantDifference, FindsTheNumberOrNone) {
  struct Row {
    const char* a;
    const char* b;
    std::optional<double> difference;
  };
  const Row rows[] = {
      {"x+1", "x", 1},
      {"2*x", "x+x", 0},
      {"ln(exp(x))", "x-3", 3},
      {"sin(x)^2", "-cos(x)^2", 1},
      {"cos(x)^2-sin(x)^2", "cos(2*x)", 0},
      {"sin(2*x)", "2*sin(x)*cos(x)", 0},
      {"1-cos(x)", "2*sin(x/2)^2", 0},
      {"x^2", "x", std::nullopt},
      {"sin(x)", "cos(x)", std::nullopt},
      // A numerator that is a number over a denominator that is not.
      {"1/cos(x)^2", "0", std::nullopt},
      {"sec(x)^2", "0", std::nullopt},
      {"1/cos(x)^2", "tan(x)^2", 1},
      {"(sin(x)^2+cos(x)^2)/sin(x)", "0", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " - (" + row.b + ")");
    EXPECT_EQ(simplify::ConstantDifference(Tree(row.a), Tree(row.b)), row.difference);
  }
  // A tree that GiNaC cannot take: a function of no table.
  Node unknown{NodeKind::Call, "f", {Tree("x")}};
  EXPECT_EQ(simplify::ConstantDifference(unknown, Tree("x")), std::nullopt);
}

// The derivatives of the hint of a left-out chain factor: by x, and of a link
// of a chain by its own inner function.
TEST(DerivativeText, DifferentiatesByXAndByAnInnerFunction) {
  EXPECT_EQ(simplify::DerivativeText(Tree("x^3")), "3*x^2");
  EXPECT_EQ(simplify::DerivativeText(Tree("sin(x^2)")), "2*x*cos(x^2)");
  struct Row {
    const char* outer;
    const char* inner;
    std::optional<std::string> derivative;
  };
  const Row rows[] = {
      {"cos(x^2)", "x^2", "-sin(x^2)"},
      {"sqrt(sin(x))", "sin(x)", "1/(2*sqrt(sin(x)))"},
      {"ln(x^2+1)", "x^2+1", "1/(x^2+1)"},
      {"sin(x)", "x^2", std::nullopt},      // does not hold the inner function
      {"x*cos(x^2)", "x^2", std::nullopt},  // holds x outside it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.outer) + " by " + row.inner);
    EXPECT_EQ(simplify::DerivativeTextBy(Tree(row.outer), Tree(row.inner)), row.derivative);
  }
  Node unknown{NodeKind::Call, "f", {Tree("x^2")}};
  EXPECT_EQ(simplify::DerivativeText(unknown), std::nullopt);
  EXPECT_EQ(simplify::DerivativeTextBy(unknown, Tree("x^2")), std::nullopt);
}

// The property: a form reads back to the raw result's values, at points of
// its own, and is never longer than the raw result.
void ExpectFaithful(const std::string& raw, const SimplifiedForm& form) {
  SCOPED_TRACE(raw + " -> " + form.text);
  EXPECT_LE(form.text.size(), raw.size());
  EXPECT_FALSE(form.latex.empty());
  const Reading rawReading = ReadResult(raw);
  const Reading formReading = ReadResult(form.text);
  ASSERT_TRUE(rawReading.tree.has_value());
  ASSERT_TRUE(formReading.tree.has_value());
  const CompiledExpression f(*rawReading.tree);
  const CompiledExpression g(*formReading.tree);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> point(-5, 5);
  for (int i = 0; i < 40; ++i) {
    const double x = point(random);
    const double a = f(x);
    // A raw result that loses its digits to rounding near x says nothing there.
    if (!std::isfinite(a) || std::abs(a - f(x * (1 + 1e-10))) > 1e-7 * std::max(1.0, std::abs(a)))
      continue;
    const double b = g(x);
    EXPECT_TRUE(std::isfinite(b)) << "at x = " << x;
    EXPECT_NEAR(a, b, 1e-6 * std::max({1.0, std::abs(a), std::abs(b)})) << "at x = " << x;
  }
}

TEST(SimplifyProperty, HoldsOverTheExpressionTable) {
  std::ifstream in(QUORVEL_BENCH_TABLE);
  std::vector<std::string> table;
  for (std::string line; std::getline(in, line);) table.push_back(line);
  ASSERT_FALSE(table.empty());
  for (const std::string& input : table) {
    const std::string raw = Derivative(input);
    const auto form = Simplify(raw, kTestBudget);
    ASSERT_TRUE(form.has_value()) << input;
    ExpectFaithful(raw, *form);
  }
}

// Random well-formed expressions: sums, products, quotients, numeric and
// symbolic powers and all fifteen functions, nested.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string Expression(int depth) {
    if (depth == 0 || Pick(4) == 0) return Leaf();
    static const char* const kFunctions[] = {"sin",  "cos",    "tan",    "cot",    "sec",
                                             "csc",  "ln",     "lg",     "log",    "exp",
                                             "sqrt", "arcsin", "arccos", "arctan", "arccot"};
    switch (Pick(7)) {
      case 0:
        return Expression(depth - 1) + "+" + Expression(depth - 1);
      case 1:
        return Expression(depth - 1) + "-(" + Expression(depth - 1) + ")";
      case 2:
        return "(" + Expression(depth - 1) + ")*(" + Expression(depth - 1) + ")";
      case 3:
        return "(" + Expression(depth - 1) + ")/(" + Expression(depth - 1) + ")";
      case 4:
        return "(" + Expression(depth - 1) + ")^" + std::to_string(Pick(5) + 1);
      case 5:
        return "(" + Expression(depth - 1) + ")^(" + Expression(depth - 1) + ")";
      default:
        return std::string(kFunctions[Pick(15)]) + "(" + Expression(depth - 1) + ")";
    }
  }

 private:
  std::string Leaf() {
    static const char* const kLeaves[] = {"x", "x", "x", "2", "3", "1/2", "x^2", "2*x"};
    return kLeaves[Pick(8)];
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::mt19937 random_;
};

TEST(SimplifyProperty, HoldsOverRandomExpressions) {
  Generator generator(20261222);
  for (int i = 0; i < 300; ++i) {
    const std::string input = generator.Expression(3);
    const std::string raw = Derivative(input);
    SCOPED_TRACE(input);
    const auto form = Simplify(raw, kTestBudget);
    if (!form) continue;  // a result the engine left malformed
    ExpectFaithful(raw, *form);
  }
}

// Inputs made to be expensive, under the window's budget: the search is cut
// off or finishes, and what it shows is faithful either way.
TEST(SimplifyBudget, ShowsAFaithfulFormForExpensiveInputs) {
  std::string product = "x";
  for (int i = 1; i < 200; ++i) product += "*x";
  std::string nested;
  for (int i = 0; i < 15; ++i) nested += "sin(cos(";
  nested += "x" + std::string(30, ')');
  for (const std::string& input : {product, nested, std::string("(x^2+1)^100/(x-1)^50")}) {
    const std::string raw = Derivative(input);
    const auto form = Simplify(raw, kWindowBudget);
    ASSERT_TRUE(form.has_value()) << input;
    ExpectFaithful(raw, *form);
  }
}

}  // namespace
}  // namespace quorvel
