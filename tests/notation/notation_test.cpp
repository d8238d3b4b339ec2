// The LaTeX of results as the engine wrote them, which needs no GiNaC, and
// the texts that are not read at all.
#include <gtest/gtest.h>

#include "layout.h"
#include "result_latex.h"

namespace quorvel {
namespace {

// Nothing is simplified on the way: in "9*x^2/9" both nines stay. Powers group from the left, so
// "x^3^2" becomes the square of a bracketed x^3.
TEST(ResultLatex, WritesTheRawResultAsItStands) {
  const struct {
    const char* result;
    const char* latex;
  } cases[] = {
      {"9*x^2/9", R"(\frac{9x^{2}}{9})"},
      {"(-6*x^2)/x^3^2", R"(\frac{-6x^{2}}{\left(x^{3}\right)^{2}})"},
      {"ln(x)+1/x*x", R"(\ln x+\frac{1}{x}x)"},
      {"1/x*(-1/x)", R"(\frac{1}{x}\left(-\frac{1}{x}\right))"},
      {"cos(x)*x^2+2*x*sin(x)", R"(\cos x\cdot x^{2}+2x\sin x)"},
      {"x-(x+1)", R"(x-\left(x+1\right))"},
      {"1E-07*x", R"(1\cdot 10^{-7}x)"},
      {"sqrt(x)^2*exp(x)", R"(\left(\sqrt{x}\right)^{2}e^{x})"},
      {"arccot(x)*lg(x)*log(x)", R"(\operatorname{arccot} x \lg x \log x)"},
      {"sin(x)^2*pi", R"(\sin^{2} x\cdot \pi)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const auto latex = ResultLatex(c.result);
    // An assertion that ends the test, because the next check dereferences the optional.
    ASSERT_TRUE(latex.has_value());
    EXPECT_EQ(*latex, c.latex);
  }
}

TEST(ResultLatex, ReadsNoTextWithAnOperatorAfterAnOperator) {
  // After an operator a minus is read only in front of a number: "x/-2" passes and "x/-x" does
  // not. At the start of a text, or after a bracket, it may stand before any term.
  const struct {
    const char* result;
    bool read;
  } cases[] = {
      {"x/-2", true},  {"x*-2.5", true}, {"x^-1", true}, {"x+*2", false},    {"x--x", false},
      {"x/-x", false}, {"", false},      {"x+", false},  {"x*(-1/x)", true}, {"-x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(ResultLatex(c.result).has_value(), c.read);
  }
}

TEST(Notation, RefusesATreeWithAMissingOperand) {
  // A sum needs two operands and this one is given a single argument.
  Node sum{NodeKind::Add, "+", {}, 2, 1};
  sum.args.push_back(Node{NodeKind::Variable, "x", {}, 1, 1});
  // LayoutOf reports the bad tree by throwing, whereas LatexOf answers the same tree with an empty
  // optional.
  EXPECT_THROW(notation::LayoutOf(sum), notation::Unsupported);
  EXPECT_FALSE(notation::LatexOf(sum).has_value());
}

}  // namespace
}  // namespace quorvel
