// MathMl: quorvel-cli --mathml of every row of the benchmark table is
// well-formed MathML that a small reader here reads back to the layout of the
// text it stands for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../cli/in_process.h"
#include "exp_as_power.h"
#include "layout.h"
#include "mathml.h"
#include "reader.h"

namespace {

using quorvel::notation::Layout;
using Kind = Layout::Kind;

// Holds either text or children, not both; the reader refuses an element that mixes them.
struct Element {
  std::string tag;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<Element> children;
};

// A reader of the XML that MathMl writes: elements, attributes in double
// quotes and text; anything else, or a tag closed out of turn, fails the test.
class XmlReader {
 public:
  // Keeps a view, not a copy, so the XML must outlive the reader. The elements it returns own
  // their strings.
  explicit XmlReader(std::string_view xml) : xml_(xml) {}

  // The root must use up the whole input: anything after its closing tag, even a space, is
  // refused.
  std::optional<Element> Document() {
    std::optional<Element> root = Next();
    if (!root || i_ != xml_.size()) return std::nullopt;
    return root;
  }

 private:
  // Reads one element by recursive descent: opening tag, attributes, content, closing tag. A
  // failure at any depth passes up as nullopt, so no partial tree is returned. Self-closing tags
  // are refused, since '>' must follow the name or the last attribute.
  std::optional<Element> Next() {
    if (!Take('<')) return std::nullopt;
    Element e;
    e.tag = Name();
    while (Take(' ')) {
      const std::string name = Name();
      if (name.empty() || !Take('=') || !Take('"')) return std::nullopt;
      const std::size_t end = xml_.find('"', i_);
      if (end == std::string_view::npos) return std::nullopt;
      e.attributes[name] = std::string(xml_.substr(i_, end - i_));
      i_ = end + 1;
    }
    if (e.tag.empty() || !Take('>')) return std::nullopt;
    // Stops in front of a closing tag without consuming it, so that the name can be compared
    // below.
    while (i_ < xml_.size() && !xml_.substr(i_).starts_with("</")) {
      if (xml_[i_] == '<') {
        std::optional<Element> child = Next();
        if (!child) return std::nullopt;
        e.children.push_back(std::move(*child));
      } else {
        // Entities are not decoded, so an ampersand in text is refused, as is a stray '>'.
        if (xml_[i_] == '&' || xml_[i_] == '>') return std::nullopt;
        // Copies byte by byte, which keeps characters of several bytes, such as π, intact.
        e.text.push_back(xml_[i_++]);
      }
    }
    // The || operators run from left to right, so these calls consume the closing tag in order.
    if (!Take('<') || !Take('/') || Name() != e.tag || !Take('>')) return std::nullopt;
    if (!e.text.empty() && !e.children.empty()) return std::nullopt;
    return e;
  }

  std::string Name() {
    std::string name;
    while (i_ < xml_.size() && (std::isalnum(static_cast<unsigned char>(xml_[i_])) != 0))
      name.push_back(xml_[i_++]);
    return name;
  }

  // Moves on only when the character matches; a failed Take leaves the position alone, so callers
  // can use it to probe.
  bool Take(char c) {
    if (i_ >= xml_.size() || xml_[i_] != c) return false;
    ++i_;
    return true;
  }

  std::string_view xml_;
  std::size_t i_ = 0;
};

bool IsMo(const Element& e, std::string_view text) { return e.tag == "mo" && e.text == text; }
bool IsFence(const Element& e) {
  return e.tag == "mrow" && e.children.size() == 3 && e.children[0].attributes.contains("fence") &&
         IsMo(e.children[0], "(") && IsMo(e.children[2], ")");
}

// The layout that a MathML element stands for; an element MathMl does not
// write fails the test.
Layout LayoutOf(const Element& e) {
  Layout l;
  // An mi with mathvariant is a function name, not an atom; it is read below as part of a call.
  if (e.tag == "mn" || (e.tag == "mi" && !e.attributes.contains("mathvariant"))) {
    l.text = e.text == "π" ? "pi" : e.text;
    return l;
  }
  if (e.tag == "msqrt" && e.children.size() == 1) {
    l.kind = Kind::Call;
    l.text = "sqrt";
    l.parts.push_back(LayoutOf(e.children[0]));
    return l;
  }
  if ((e.tag == "mfrac" || e.tag == "msup") && e.children.size() == 2) {
    l.kind = e.tag == "mfrac" ? Kind::Quotient : Kind::Power;
    for (const Element& c : e.children) l.parts.push_back(LayoutOf(c));
    return l;
  }
  if (e.tag != "mrow" || e.children.empty()) {
    ADD_FAILURE() << "unexpected <" << e.tag << ">";
    return l;
  }
  // Brackets only group, so the layout is that of their content. This must precede the operator
  // checks, which would otherwise take the bracket signs for operands.
  if (IsFence(e)) return LayoutOf(e.children[1]);
  const std::vector<Element>& c = e.children;
  // A call is a name, the invisible function application U+2061 and a fence; the argument is taken
  // from inside that fence.
  if (c.size() == 3 && c[0].attributes.contains("mathvariant") && IsMo(c[1], "\u2061") &&
      IsFence(c[2])) {
    l.kind = Kind::Call;
    l.text = c[0].text;
    l.parts.push_back(LayoutOf(c[2].children[1]));
    return l;
  }
  // A minus with a single operand is a negation. With more operands, as in −x+π, it is the sign of
  // a sum's first term.
  if (c.size() == 2 && IsMo(c[0], "−")) {
    l.kind = Kind::Negative;
    l.parts.push_back(LayoutOf(c[1]));
    return l;
  }
  const bool sum = IsMo(c[0], "−") || (c.size() > 1 && (IsMo(c[1], "+") || IsMo(c[1], "−")));
  l.kind = sum ? Kind::Sum : Kind::Product;
  // The sign waiting for the next operand. For −x+π it is true when x is read and false when π is,
  // so minus becomes {true, false}.
  bool minus = false;
  for (const Element& child : c) {
    // An operator that does not belong to the chosen kind is not skipped: it goes to LayoutOf as
    // an operand and fails there.
    if (child.tag == "mo" && (sum ? child.text == "+" || child.text == "−"
                                  : child.text == "\u2062" || child.text == "·")) {
      minus = child.text == "−";
      continue;
    }
    l.parts.push_back(LayoutOf(child));
    // A product records no signs, so its minus stays empty, and ExpectSame compares that as well.
    if (sum) l.minus.push_back(minus);
    minus = false;
  }
  return l;
}

void ExpectSame(const Layout& read, const Layout& meant) {
  EXPECT_EQ(read.kind, meant.kind);
  EXPECT_EQ(read.text, meant.text);
  EXPECT_EQ(read.minus, meant.minus);
  // Must stop on unequal sizes, because the loop below indexes both lists.
  ASSERT_EQ(read.parts.size(), meant.parts.size());
  for (std::size_t i = 0; i < read.parts.size(); ++i) ExpectSame(read.parts[i], meant.parts[i]);
}

// The MathML's layout is the layout of the tree the reader makes of the text.
void ExpectReadsBackAs(const std::string& mathml, const std::string& text) {
  SCOPED_TRACE(text);
  std::optional<Element> math = XmlReader(mathml).Document();
  ASSERT_TRUE(math.has_value()) << mathml;
  EXPECT_EQ(math->tag, "math");
  // Indexing the map gives an empty string for an absent attribute, so its absence shows as a
  // mismatch.
  EXPECT_EQ(math->attributes["xmlns"], "http://www.w3.org/1998/Math/MathML");
  EXPECT_EQ(math->attributes["display"], "block");
  ASSERT_EQ(math->children.size(), 1u);
  const quorvel::Reading reading = quorvel::ReadResult(text);
  ASSERT_TRUE(reading.tree.has_value());
  // MathMl writes exp(u) as the power e^u, so the expected layout is changed in the same way
  // before the comparison.
  ExpectSame(LayoutOf(math->children[0]), ExpAsPower(quorvel::notation::LayoutOf(*reading.tree)));
}

TEST(MathMl, EveryTableRowsMathMlReadsBackToItsResultAndItsSimplifiedForm) {
  std::ifstream in(QUORVEL_BENCH_TABLE);
  int rows = 0;
  for (std::string line; std::getline(in, line); ++rows) {
    SCOPED_TRACE(line);
    using quorvel::testing::RunInProcess;
    // The "--" ends the options, so a row that starts with a minus is still taken as an
    // expression.
    const auto raw = nlohmann::json::parse(RunInProcess({"--json", "--mathml", "--", line}).out);
    const std::string result = raw["result"];
    if (quorvel::ReadResult(result).tree) {
      ExpectReadsBackAs(raw["mathml"], result);
    } else {
      EXPECT_TRUE(raw["mathml"].is_null());
    }
    // With --simplify the MathML stands for the simplified form, and is null when there is none.
    const auto simplified =
        nlohmann::json::parse(RunInProcess({"--json", "--simplify", "--mathml", "--", line}).out);
    if (simplified["simplified"].is_string())
      ExpectReadsBackAs(simplified["mathml"], simplified["simplified"]);
    else
      EXPECT_TRUE(simplified["mathml"].is_null());
  }
  // Guards against a missing or shortened table, with which the loop would pass having checked
  // little or nothing.
  EXPECT_GE(rows, 50);
}

// Compares the exact markup, which reading back cannot do, since the reader drops fences and
// treats both product signs alike. 2*sqrt(x) gets the invisible U+2062, while x*3 gets a visible
// dot.
TEST(MathMl, WritesFencesUprightNamesAndInvisibleOperators) {
  const struct {
    const char* text;
    const char* mathml;
  } cases[] = {
      {"x^3^2",
       "<msup><mrow><mo fence=\"true\">(</mo><msup><mi>x</mi><mn>3</mn></msup><mo "
       "fence=\"true\">)</mo></mrow><mn>2</mn></msup>"},
      {"2*sqrt(x)", "<mrow><mn>2</mn><mo>\u2062</mo><msqrt><mi>x</mi></msqrt></mrow>"},
      {"x*3", "<mrow><mi>x</mi><mo>·</mo><mn>3</mn></mrow>"},
      {"ln(pi)",
       "<mrow><mi mathvariant=\"normal\">ln</mi><mo>\u2061</mo><mrow><mo "
       "fence=\"true\">(</mo><mi>π</"
       "mi><mo fence=\"true\">)</mo></mrow></mrow>"},
      {"-x/2", "<mrow><mo>−</mo><mfrac><mi>x</mi><mn>2</mn></mfrac></mrow>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> mathml = quorvel::typeset::MathMlOfText(c.text);
    ASSERT_TRUE(mathml.has_value());
    EXPECT_EQ(*mathml, std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\" "
                                   "display=\"block\">") +
                           c.mathml + "</math>");
  }
  // Neither an unknown derivative, written ?, nor a malformed text gets any MathML.
  EXPECT_FALSE(quorvel::typeset::MathMlOfText("sin(x)+?").has_value());
  EXPECT_FALSE(quorvel::typeset::MathMlOfText("x+*2").has_value());
}

}  // namespace
