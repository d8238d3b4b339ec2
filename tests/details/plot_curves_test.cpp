// The curves' labels, colours and functions as the reader makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot_curves.h"

namespace {

TEST(PlotCurves, DerivativeLabels) {
  const std::vector<std::pair<int, std::string>> cases{
      {0, "f(x)"}, {1, "f′(x)"}, {2, "f″(x)"}, {3, "f‴(x)"}, {4, "f⁽⁴⁾(x)"}, {10, "f⁽¹⁰⁾(x)"},
  };
  for (const auto& [n, label] : cases) EXPECT_EQ(quorvel::derivativeLabel(n), label) << n;
}

TEST(PlotCurves, ReadTheTypedTextAndTheResults) {
  const std::vector<quorvel::Curve> curves =
      quorvel::differentiationCurves(quorvel::readerCurves(), "2x^3", "6*x^2", 3, "12");
  ASSERT_EQ(curves.size(), std::size_t{3});
  EXPECT_EQ(curves[0].label, "f(x)");
  EXPECT_EQ(curves[2].label, "f‴(x)");
  EXPECT_EQ(curves[1].text, "6*x^2");
  EXPECT_EQ(curves[0].f(2), 16.0);  // 2x as typed is 2*x
  EXPECT_EQ(curves[1].f(2), 24.0);
  EXPECT_EQ(curves[2].f(-7), 12.0);
  EXPECT_EQ(curves[0].colour, (quorvel::Rgb{31, 119, 180}));
  EXPECT_EQ(curves[1].colour, (quorvel::Rgb{214, 39, 40}));
  EXPECT_EQ(curves[2].colour, (quorvel::Rgb{44, 160, 44}));
  // A text that cannot be read is a curve drawn nowhere, and no third curve below order 2.
  const std::vector<quorvel::Curve> unread =
      quorvel::differentiationCurves(quorvel::readerCurves(), "sin(x)(", "cos(x)*", 1, "x");
  ASSERT_EQ(unread.size(), std::size_t{2});
  EXPECT_TRUE(std::isnan(unread[0].f(1)));
  EXPECT_TRUE(std::isnan(unread[1].f(1)));
}

}  // namespace
