// Typeset and Draw: boxes built bottom-up, each child placed relative to its
// parent, so that every layout node is visited once; Draw adds the offsets up
// on the way down.
#include <algorithm>
#include <cmath>
#include <utility>

#include "notation.h"
#include "typeset.h"

namespace quorvel::typeset {
namespace {

using Kind = notation::Layout::Kind;

class Typesetter {
 public:
  explicit Typesetter(const FontMetrics& metrics) : m_(metrics) {}

  Box Build(const notation::Layout& l, int level) {
    switch (l.kind) {
      case Kind::Atom:
        return Atom(l.text, level);
      case Kind::Call:
        return Call(l, level);
      case Kind::Power:
        return Power(l, level);
      case Kind::Quotient:
        return Fraction(l, level);
      case Kind::Product:
      case Kind::Sum:
      case Kind::Negative:
        return Row(l, level);
    }
    return Empty(BoxKind::Row, level);
  }

 private:
  static Box Empty(BoxKind kind, int level) {
    Box box;
    box.kind = kind;
    box.style.level = level;
    return box;
  }

  // The space on each side of a "+" or "−" between terms.
  double Space(int level) const { return (m_.Ascent(level) + m_.Descent(level)) * 0.2; }

  Box Glyphs(std::string text, Shape shape, int level) const {
    Box box = Empty(BoxKind::Glyphs, level);
    box.style = Style{shape, level};
    box.width = m_.Advance(text, box.style);
    box.ascent = m_.Ascent(level);
    box.descent = m_.Descent(level);
    box.text = std::move(text);
    return box;
  }

  Box Atom(const std::string& text, int level) const {
    return Glyphs(AtomText(text), IsNumber(text) ? Shape::Upright : Shape::Italic, level);
  }

  // An operator with `space` on each side; an empty one is only the space.
  Box Operator(std::string_view text, int level, double space) const {
    Box box = Empty(BoxKind::Operator, level);
    box.text = std::string(text);
    box.style = Style{Shape::Upright, level};
    box.ascent = m_.Ascent(level);
    box.descent = m_.Descent(level);
    box.width = 2 * space;
    if (!text.empty()) {
      Box glyph = Glyphs(std::string(text), Shape::Upright, level);
      box.width += glyph.width;
      box.children.push_back(Placed{space, 0, std::move(glyph)});
    }
    return box;
  }

  static void Append(Box& row, Box child) {
    row.ascent = std::max(row.ascent, child.ascent);
    row.descent = std::max(row.descent, child.descent);
    const double x = row.width;
    row.width += child.width;
    row.children.push_back(Placed{x, 0, std::move(child)});
  }

  // Each kind is built out of line: a nesting thousands deep then takes only
  // the frames of the kinds it passes through, not of all of them each level.
  [[gnu::noinline]] Box Row(const notation::Layout& l, int level) {
    Box row = Empty(BoxKind::Row, level);
    if (l.kind == Kind::Negative) {
      Append(row, Operator(kMinus, level, 0));
      Append(row, Part(l.parts[0], Place::Term, level));
      return row;
    }
    const bool sum = l.kind == Kind::Sum;
    for (std::size_t i = 0; i < l.parts.size(); ++i) {
      if (sum && (l.minus[i] || i > 0))
        Append(row, Operator(l.minus[i] ? kMinus : "+", level, i > 0 ? Space(level) : 0));
      else if (i > 0)
        Append(row,
               Operator(Joint(l.parts[i]), level, JointSpace(l.parts[i - 1], l.parts[i], level)));
      Append(row, Part(l.parts[i], sum ? Place::Term : Place::Factor, level));
    }
    return row;
  }

  // A number and what follows it stand side by side, as in 2x; other factors
  // a thin space apart, and a "·" with that space on each side.
  double JointSpace(const notation::Layout& before, const notation::Layout& next, int level) const {
    const bool number = before.kind == Kind::Atom && IsNumber(before.text);
    return number && Joint(next).empty() ? 0 : Space(level) / 2;
  }

  [[gnu::noinline]] Box Power(const notation::Layout& l, int level) {
    return Script(Part(l.parts[0], Place::Base, level),
                  Build(l.parts[1], std::min(level + 1, kDeepestLevel)), level);
  }

  [[gnu::noinline]] Box Fraction(const notation::Layout& l, int level) {
    return Stack(Build(l.parts[0], level), Build(l.parts[1], level), level);
  }

  Box Part(const notation::Layout& part, Place place, int level) {
    Box inner = Build(part, level);
    return Fenced(part, place) ? Fence(std::move(inner), level) : inner;
  }

  // Brackets from the top of the content to its bottom, at least as tall as
  // the font's own, a little wider as they grow.
  Box Fence(Box content, int level) const {
    const Style style{Shape::Upright, level};
    const double top = -std::max(content.ascent, m_.Ascent(level));
    const double bottom = std::max(content.descent, m_.Descent(level));
    const double grown = (bottom - top) / (m_.Ascent(level) + m_.Descent(level));
    const double openWidth = m_.Advance("(", style) * std::min(2.0, std::sqrt(grown));
    const double closeWidth = m_.Advance(")", style) * std::min(2.0, std::sqrt(grown));
    Box box = Empty(BoxKind::Fenced, level);
    box.ascent = -top;
    box.descent = bottom;
    box.width = openWidth + content.width + closeWidth;
    box.delimiters.push_back(Delimiter{DelimiterKind::Open, 0, top, bottom, openWidth});
    box.delimiters.push_back(
        Delimiter{DelimiterKind::Close, openWidth + content.width, top, bottom, closeWidth});
    box.children.push_back(Placed{openWidth, 0, std::move(content)});
    return box;
  }

  [[gnu::noinline]] Box Call(const notation::Layout& l, int level) {
    if (l.text == "sqrt") return Radical(Build(l.parts[0], level), level);
    if (IsExp(l))
      return Script(Atom("e", level), Build(l.parts[0], std::min(level + 1, kDeepestLevel)), level);
    Box row = Empty(BoxKind::Row, level);
    Append(row, Glyphs(l.text, Shape::Upright, level));
    Append(row, Fence(Build(l.parts[0], level), level));
    return row;
  }

  // The exponent's baseline is raised so that its middle stands level with
  // the top of a base of one line, and with its top near the top of a tall one.
  Box Script(Box base, Box exponent, int level) const {
    const double raise = std::max(m_.Ascent(level) * 0.5, base.ascent - exponent.ascent * 0.7);
    Box box = Empty(BoxKind::Script, level);
    box.width = base.width + exponent.width;
    box.ascent = std::max(base.ascent, raise + exponent.ascent);
    box.descent = std::max(base.descent, exponent.descent - raise);
    const double x = base.width;
    box.children.push_back(Placed{0, 0, std::move(base)});
    box.children.push_back(Placed{x, -raise, std::move(exponent)});
    return box;
  }

  // The bar on the axis, a gap of two rules above and below it, both parts
  // centred over a bar a little wider than the wider of them.
  Box Stack(Box numerator, Box denominator, int level) const {
    const double thickness = m_.RuleThickness(level);
    const double gap = 2 * thickness;
    const double pad = m_.Ascent(level) * 0.1;
    const double axis = m_.AxisHeight(level);
    const double width = std::max(numerator.width, denominator.width) + 2 * pad;
    const double numeratorY = -axis - thickness / 2 - gap - numerator.descent;
    const double denominatorY = -axis + thickness / 2 + gap + denominator.ascent;
    Box box = Empty(BoxKind::Fraction, level);
    box.width = width;
    box.ascent = numerator.ascent - numeratorY;
    box.descent = denominatorY + denominator.descent;
    box.rules.push_back(Rule{0, -axis, width, thickness});
    const double numeratorX = (width - numerator.width) / 2;
    const double denominatorX = (width - denominator.width) / 2;
    box.children.push_back(Placed{numeratorX, numeratorY, std::move(numerator)});
    box.children.push_back(Placed{denominatorX, denominatorY, std::move(denominator)});
    return box;
  }

  // The sign from the bar down to the content's bottom; the bar two rules
  // above the content, over all of it.
  Box Radical(Box content, int level) const {
    const double thickness = m_.RuleThickness(level);
    const double gap = 2 * thickness;
    const double sign = m_.Advance("\u221a", Style{Shape::Upright, level});
    const double top = -std::max(content.ascent, m_.Ascent(level)) - gap - thickness;
    Box box = Empty(BoxKind::Radical, level);
    box.width = sign + content.width + gap;
    box.ascent = -top;
    box.descent = std::max(content.descent, m_.Descent(level));
    box.delimiters.push_back(Delimiter{DelimiterKind::Radical, 0, top, box.descent, sign});
    box.rules.push_back(Rule{sign, top + thickness / 2, content.width + gap, thickness});
    box.children.push_back(Placed{sign, 0, std::move(content)});
    return box;
  }

  const FontMetrics& m_;
};

void DrawInto(const Box& box, double x, double y, Drawing& out) {
  if (box.kind == BoxKind::Glyphs) out.glyphs.push_back(GlyphRun{x, y, box.text, box.style});
  for (const Rule& r : box.rules) out.rules.push_back(Rule{x + r.x, y + r.y, r.width, r.thickness});
  for (const Delimiter& d : box.delimiters)
    out.delimiters.push_back(Delimiter{d.kind, x + d.x, y + d.top, y + d.bottom, d.width});
  for (const Placed& child : box.children) DrawInto(child.box, x + child.x, y + child.y, out);
}

}  // namespace

std::string TooLongToTypeset(std::size_t length) {
  return "这个式子太长，不排版：它有 " + std::to_string(length) + " 个字符，超过排版的上限 " +
         std::to_string(kMaxTypesetLength) + " 个字符。";
}

Box Typeset(const notation::Layout& layout, const FontMetrics& metrics) {
  return Typesetter(metrics).Build(layout, 0);
}

Drawing Draw(const Box& box) {
  Drawing drawing{box.width, box.ascent, box.descent, {}, {}, {}};
  DrawInto(box, 0, 0, drawing);
  return drawing;
}

std::optional<notation::Layout> LayoutOfText(std::string_view text) {
  if (text.size() > kMaxTypesetLength) return std::nullopt;
  return ReadLayout(text);
}

std::optional<notation::Layout> LayoutOfTyped(std::string_view typed) {
  if (typed.size() > kMaxTypesetLength) return std::nullopt;
  return ReadTypedLayout(typed);
}

}  // namespace quorvel::typeset
