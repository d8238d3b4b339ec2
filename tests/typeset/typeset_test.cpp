// Typeset: the shapes of the boxes and the relations between them, with
// round font metrics, and the text that reading the boxes back gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "exp_as_power.h"
#include "expression_generator.h"
#include "fake_metrics.h"
#include "mathml.h"
#include "reader.h"
#include "typeset.h"

namespace {

using quorvel::notation::Layout;
using quorvel::testing::FakeMetrics;
using namespace quorvel::typeset;

const FakeMetrics kMetrics;
constexpr double kSlack = 1e-9;

Box Boxes(std::string_view text) {
  const std::optional<Layout> layout = LayoutOfText(text);
  EXPECT_TRUE(layout.has_value()) << text;
  return layout ? Typeset(*layout, kMetrics) : Box{};
}

// The tree of boxes in brief: glyphs as their text, operators in quotes,
// F(numerator,denominator), S(base,exponent), R(content), (content), rows in [].
std::string Shape(const Box& box) {
  std::string inner;
  for (const Placed& child : box.children) {
    if (!inner.empty() && box.kind != BoxKind::Row) inner += ",";
    inner += Shape(child.box);
  }
  switch (box.kind) {
    case BoxKind::Glyphs:
      return box.text;
    case BoxKind::Operator:
      return "'" + box.text + "'";
    case BoxKind::Row:
      return "[" + inner + "]";
    case BoxKind::Fraction:
      return "F(" + inner + ")";
    case BoxKind::Script:
      return "S(" + inner + ")";
    case BoxKind::Radical:
      return "R(" + inner + ")";
    case BoxKind::Fenced:
      return "(" + inner + ")";
  }
  return "?";
}

// Every box of a tree with its offset from the outer baseline.
void Walk(const Box& box, double x, double y,
          const std::function<void(const Box&, double, double)>& visit) {
  visit(box, x, y);
  for (const Placed& child : box.children) Walk(child.box, x + child.x, y + child.y, visit);
}

// What must hold of each box whatever it holds: its children inside it, and
// each kind's own relations.
void ExpectRelationsHold(const Box& box) {
  for (const Placed& c : box.children) {
    EXPECT_GE(c.x, -kSlack);
    EXPECT_LE(c.x + c.box.width, box.width + kSlack);
    EXPECT_LE(c.box.ascent - c.y, box.ascent + kSlack);
    EXPECT_LE(c.y + c.box.descent, box.descent + kSlack);
  }
  switch (box.kind) {
    case BoxKind::Fraction: {
      ASSERT_EQ(box.children.size(), 2u);
      ASSERT_EQ(box.rules.size(), 1u);
      const Rule& bar = box.rules[0];
      const Placed& numerator = box.children[0];
      const Placed& denominator = box.children[1];
      // Numerator above the bar above the denominator, with a gap between.
      EXPECT_LT(numerator.y + numerator.box.descent, bar.y - bar.thickness / 2);
      EXPECT_GT(denominator.y - denominator.box.ascent, bar.y + bar.thickness / 2);
      // The bar on the axis, under the whole of both, both centred on it.
      EXPECT_DOUBLE_EQ(bar.y, -kMetrics.AxisHeight(numerator.box.style.level));
      EXPECT_GE(bar.width, std::max(numerator.box.width, denominator.box.width));
      EXPECT_DOUBLE_EQ(numerator.x + numerator.box.width / 2, bar.x + bar.width / 2);
      EXPECT_DOUBLE_EQ(denominator.x + denominator.box.width / 2, bar.x + bar.width / 2);
      break;
    }
    case BoxKind::Script: {
      ASSERT_EQ(box.children.size(), 2u);
      const Placed& base = box.children[0];
      const Placed& exponent = box.children[1];
      // Raised, after the base, and no lower than the middle of the base's line.
      EXPECT_EQ(base.y, 0);
      EXPECT_LT(exponent.y, 0);
      EXPECT_GE(exponent.x, base.box.width - kSlack);
      EXPECT_GT(exponent.box.ascent - exponent.y, base.box.ascent * 0.9);
      break;
    }
    case BoxKind::Fenced: {
      ASSERT_EQ(box.children.size(), 1u);
      ASSERT_EQ(box.delimiters.size(), 2u);
      const Placed& content = box.children[0];
      for (const Delimiter& d : box.delimiters) {
        EXPECT_LE(d.top, content.y - content.box.ascent);
        EXPECT_GE(d.bottom, content.y + content.box.descent);
      }
      EXPECT_LE(box.delimiters[0].x + box.delimiters[0].width, content.x + kSlack);
      EXPECT_GE(box.delimiters[1].x, content.x + content.box.width - kSlack);
      break;
    }
    case BoxKind::Radical: {
      ASSERT_EQ(box.children.size(), 1u);
      ASSERT_EQ(box.rules.size(), 1u);
      const Placed& content = box.children[0];
      const Rule& bar = box.rules[0];
      EXPECT_LT(bar.y + bar.thickness / 2, content.y - content.box.ascent);
      EXPECT_LE(bar.x, content.x);
      EXPECT_GE(bar.x + bar.width, content.x + content.box.width);
      break;
    }
    case BoxKind::Glyphs:
      EXPECT_DOUBLE_EQ(box.width, kMetrics.Advance(box.text, box.style));
      break;
    default:
      break;
  }
  for (const Placed& c : box.children) ExpectRelationsHold(c.box);
}

TEST(Typeset, BoxesHaveTheShapeATextbookPrints) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"(x-1-(x+1))/(x-1)^2", "F([x'−'1'−'([x'+'1])],S(([x'−'1]),2))"},
      // Left-grouped powers keep their brackets: (x³)², not x to the 3².
      {"x^3^2", "S((S(x,3)),2)"},
      {"x^(3^2)", "S(x,S(3,2))"},
      {"sec(x)^2*tan(x)", "[S([sec(x)],2)''[tan(x)]]"},
      {"sqrt(x+1)/2", "F(R([x'+'1]),2)"},
      {"2*x*3", "[2''x'·'3]"},
      {"-sin(x)", "['−'[sin(x)]]"},
      {"-x+pi", "['−'x'+'π]"},
      {"x*(-2)", "[x''(['−'2])]"},
      {"((x+1)/x)^2", "S((F([x'+'1],x)),2)"},
      {"e^(x/2)", "S(e,F(x,2))"},
      {"exp(x/2)", "S(e,F(x,2))"},
      {"3*exp(x^2)", "[3''S(e,S(x,2))]"},
      {"exp(x)^2", "S((S(e,x)),2)"},
      {"1E-07*x", "[[1'·'S(10,['−'7])]''x]"},
      {"(x+1)*(x-1)", "[([x'+'1])''([x'−'1])]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Box box = Boxes(c.text);
    EXPECT_EQ(Shape(box), c.shape);
    ExpectRelationsHold(box);
  }
}

TEST(Typeset, ExponentsAreSmallerFunctionNamesUprightAndXItalic) {
  const Box box = Boxes("sin(x)^x^2");
  std::vector<std::pair<std::string, Style>> glyphs;
  Walk(box, 0, 0, [&](const Box& b, double, double) {
    if (b.kind == BoxKind::Glyphs) glyphs.emplace_back(b.text, b.style);
  });
  const std::vector<std::pair<std::string, Style>> expected = {
      {"sin", {Shape::Upright, 0}},
      {"x", {Shape::Italic, 0}},
      {"x", {Shape::Italic, 1}},
      // Deeper exponents stop shrinking at the last level.
      {"2", {Shape::Upright, 1}},
  };
  EXPECT_EQ(glyphs, expected);
  const Box deep = Boxes("x^(x^(x^(x^2)))");
  int deepest = 0;
  Walk(deep, 0, 0,
       [&](const Box& b, double, double) { deepest = std::max(deepest, b.style.level); });
  EXPECT_EQ(deepest, kDeepestLevel);
}

// What stands taller makes the boxes around it taller: brackets, radicals,
// fractions stacked in fractions, exponents over tall bases.
TEST(Typeset, BracketsAndBarsGrowWithWhatTheyHold) {
  const auto height = [](const Box& b) { return b.ascent + b.descent; };
  const auto delimiterHeight = [](const Box& b) {
    double tallest = 0;
    Walk(b, 0, 0, [&](const Box& inner, double, double) {
      for (const Delimiter& d : inner.delimiters) tallest = std::max(tallest, d.bottom - d.top);
    });
    return tallest;
  };
  const struct {
    const char* small;
    const char* tall;
  } pairs[] = {
      {"(x+1)^2", "(x/2+1)^2"}, {"sin(x)", "sin(x/2)"},           {"sqrt(x)", "sqrt(x/2)"},
      {"sqrt(x)", "sqrt(x^2)"}, {"(x/(x+1))^2", "(x/(x/2+1))^2"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.small) + " / " + p.tall);
    const Box small = Boxes(p.small);
    const Box tall = Boxes(p.tall);
    EXPECT_GT(delimiterHeight(tall), delimiterHeight(small));
    EXPECT_GT(height(tall), height(small));
  }
  // A fraction in a numerator stands higher than a plain numerator.
  EXPECT_GT(Boxes("(x/2)/3").ascent, Boxes("x/3").ascent);
  // An exponent over a fraction stands higher than over x.
  const auto exponentTop = [](const Box& b) {
    const Placed& e = b.children.at(1);
    return e.box.ascent - e.y;
  };
  EXPECT_GT(exponentTop(Boxes("(x/2)^3")), exponentTop(Boxes("x^3")));
}

TEST(Typeset, TheDrawingPlacesEveryGlyphAndBarWhereItsBoxIs) {
  const Box box = Boxes("1/(x+2)");
  const Drawing drawing = Draw(box);
  ASSERT_EQ(drawing.rules.size(), 1u);
  ASSERT_EQ(drawing.delimiters.size(), 0u);
  std::vector<std::string> texts;
  for (const GlyphRun& g : drawing.glyphs) texts.push_back(g.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "x", "+", "2"}));
  const Rule& bar = drawing.rules[0];
  EXPECT_LT(drawing.glyphs[0].y, bar.y);
  for (std::size_t i = 1; i < drawing.glyphs.size(); ++i) {
    EXPECT_GT(drawing.glyphs[i].y, bar.y);
    EXPECT_DOUBLE_EQ(drawing.glyphs[i].y, drawing.glyphs[1].y);
    EXPECT_GT(drawing.glyphs[i].x, drawing.glyphs[i - 1].x - (i == 1 ? 10 : 0));
  }
  EXPECT_DOUBLE_EQ(drawing.width, box.width);
  // A number and x side by side; a function a thin space after x.
  const Drawing product = Draw(Boxes("2*x*sin(x)"));
  ASSERT_GE(product.glyphs.size(), 3u);
  EXPECT_DOUBLE_EQ(product.glyphs[1].x, kMetrics.Advance("2", {}));
  EXPECT_GT(product.glyphs[2].x, product.glyphs[1].x + kMetrics.Advance("x", {Shape::Italic, 0}));
  // Fenced: the brackets' positions are the outer box's, offsets added up.
  const Drawing fenced = Draw(Boxes("2*(x+1)"));
  ASSERT_EQ(fenced.delimiters.size(), 2u);
  EXPECT_GT(fenced.delimiters[0].x, 0);
  EXPECT_LT(fenced.delimiters[0].x, fenced.glyphs[1].x);
  EXPECT_GT(fenced.delimiters[1].x, fenced.glyphs.back().x);
}

TEST(Typeset, TextsPastTheBoundAreNotLaidOut) {
  // Shallow enough for the reader: terms of a few characters, the last a
  // number that fills the text up to the bound.
  std::string text = "x";
  while (text.size() + 20 <= kMaxTypesetLength) text += "+sin(x)";
  text += "+" + std::string(kMaxTypesetLength - text.size() - 1, '1');
  ASSERT_EQ(text.size(), kMaxTypesetLength);
  EXPECT_TRUE(LayoutOfText(text).has_value());
  EXPECT_FALSE(LayoutOfText(text + "1").has_value());
  EXPECT_FALSE(LayoutOfText("abs(x)+?").has_value());
  EXPECT_FALSE(LayoutOfText("").has_value());
  EXPECT_EQ(TooLongToTypeset(5000),
            "这个式子太长，不排版：它有 5000 个字符，超过排版的上限 4096 个字符。");
}

// A typed text is read as the engine reads it: its layout is that of the text
// the engine would write for it; what it cannot read, or is past the bound, has none.
TEST(Typeset, TypedTextsAreLaidOutAsTheEngineReadsThem) {
  const struct {
    std::string_view typed;
    std::string_view written;
  } cases[] = {
      {"2x", "2*x"},
      {"x^2(x+1)", "x^2*(x+1)"},
      {"  (x+1) / (x-1) ", "(x+1)/(x-1)"},
      {"(x+1)(x-1)", "(x+1)*(x-1)"},
  };
  for (const auto& c : cases) {
    const std::optional<Layout> typed = LayoutOfTyped(c.typed);
    ASSERT_TRUE(typed.has_value()) << c.typed;
    EXPECT_EQ(Shape(Typeset(*typed, kMetrics)), Shape(Boxes(c.written))) << c.typed;
  }
  for (const std::string_view unreadable : {"2x+", "sin(", "", ")x("})
    EXPECT_FALSE(LayoutOfTyped(unreadable).has_value()) << unreadable;
  EXPECT_FALSE(LayoutOfTyped(std::string(kMaxTypesetLength + 1, '1')).has_value());
  EXPECT_TRUE(LayoutOfTyped(std::string(kMaxTypesetLength, '1')).has_value());
}

// The text of boxes read back in order, bracketed as the text printer brackets:
// a fence is a bracket, a fraction's parts and an exponent get brackets
// where the text's precedence needs them.
struct Read {
  std::string text;
  int precedence;
};

std::string Bracketed(const Read& r, int loosest) {
  return r.precedence <= loosest ? "(" + r.text + ")" : r.text;
}

Read ReadBack(const Box& box) {
  switch (box.kind) {
    case BoxKind::Glyphs:
      return {box.text == "π" ? "pi" : box.text, 4};
    case BoxKind::Operator:
      return {box.text == "+" ? "+" : box.text == "−" ? "-" : "*", 0};
    case BoxKind::Fenced:
      return {"(" + ReadBack(box.children.at(0).box).text + ")", 4};
    case BoxKind::Radical:
      return {"sqrt(" + ReadBack(box.children.at(0).box).text + ")", 4};
    case BoxKind::Script:
      return {ReadBack(box.children.at(0).box).text + "^" +
                  Bracketed(ReadBack(box.children.at(1).box), 3),
              3};
    case BoxKind::Fraction:
      return {Bracketed(ReadBack(box.children.at(0).box), 1) + "/" +
                  Bracketed(ReadBack(box.children.at(1).box), 2),
              2};
    case BoxKind::Row: {
      Read row{"", 4};
      for (const Placed& child : box.children) {
        const Read part = ReadBack(child.box);
        if (child.box.kind == BoxKind::Operator)
          row.precedence = std::min(row.precedence, part.text == "*" ? 2 : 1);
        row.text += part.text;
      }
      return row;
    }
  }
  return {"?", 0};
}

TEST(Typeset, BoxesReadBackToThePrintersTextOverRandomExpressionsAndTheirDerivatives) {
  ExpressionGenerator generator(20261226);
  quorvel::DaoEngine engine;
  int laidOut = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string expression = generator.Next();
    for (const std::string& text : {expression, engine.Differentiate(expression)}) {
      const std::optional<Layout> layout = LayoutOfText(text);
      if (!layout) continue;
      ++laidOut;
      SCOPED_TRACE(text);
      const Box box = Typeset(*layout, kMetrics);
      EXPECT_EQ(ReadBack(box).text, quorvel::notation::Text(ExpAsPower(*layout)));
      ExpectRelationsHold(box);
    }
  }
  EXPECT_GT(laidOut, 700);
}

}  // namespace
