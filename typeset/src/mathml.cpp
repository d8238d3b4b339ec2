// MathML(Layout): numbers in <mn>, names in <mi> (function names upright),
// operators in <mo>, with U+2062 (invisible times) between factors side by
// side and U+2061 (function application) after a function's name.
#include "mathml.h"

#include "notation.h"

namespace quorvel::typeset {
namespace {

using Kind = notation::Layout::Kind;

// Declared ahead because Fence, Part and Call come back to it for nested parts. It appends exactly
// one element for a layout of any kind, and msup and mfrac rely on that, as both take two
// children.
void Write(const notation::Layout& l, std::string& out);

void Element(std::string_view tag, std::string_view text, std::string& out) {
  out.append("<").append(tag).append(">").append(text).append("</").append(tag).append(">");
}

// The outer mrow makes the brackets and what they hold a single child, so a bracketed base still
// counts as one of the two children of msup.
void Fence(const notation::Layout& inner, std::string& out) {
  out += "<mrow><mo fence=\"true\">(</mo>";
  Write(inner, out);
  out += "<mo fence=\"true\">)</mo></mrow>";
}

void Part(const notation::Layout& part, Place place, std::string& out) {
  if (Fenced(part, place))
    Fence(part, out);
  else
    Write(part, out);
}

void Atom(const std::string& text, std::string& out) {
  Element(IsNumber(text) ? "mn" : "mi", AtomText(text), out);
}

void Call(const notation::Layout& l, std::string& out) {
  if (l.text == "sqrt") {
    out += "<msqrt>";
    Write(l.parts[0], out);
    out += "</msqrt>";
    return;
  }
  // Tested before the general case, which would print exp as a name with brackets. The exponent
  // needs none, since it is raised.
  if (IsExp(l)) {
    out += "<msup><mi>e</mi>";
    Write(l.parts[0], out);
    out += "</msup>";
    return;
  }
  out.append("<mrow><mi mathvariant=\"normal\">").append(l.text).append("</mi><mo>\u2061</mo>");
  Fence(l.parts[0], out);
  out += "</mrow>";
}

void Write(const notation::Layout& l, std::string& out) {
  switch (l.kind) {
    case Kind::Atom:
      Atom(l.text, out);
      return;
    case Kind::Call:
      Call(l, out);
      return;
    case Kind::Power:
      out += "<msup>";
      Part(l.parts[0], Place::Base, out);
      Write(l.parts[1], out);
      out += "</msup>";
      return;
    case Kind::Quotient:
      out += "<mfrac>";
      Write(l.parts[0], out);
      Write(l.parts[1], out);
      out += "</mfrac>";
      return;
    case Kind::Product:
      out += "<mrow>";
      for (std::size_t i = 0; i < l.parts.size(); ++i) {
        if (i > 0) {
          // The sign depends on the factor that follows: 2 then 3 gets the visible dot, 2 then x
          // the invisible times.
          const std::string_view joint = Joint(l.parts[i]);
          Element("mo", joint.empty() ? "\u2062" : joint, out);
        }
        Part(l.parts[i], Place::Factor, out);
      }
      out += "</mrow>";
      return;
    case Kind::Sum:
      out += "<mrow>";
      for (std::size_t i = 0; i < l.parts.size(); ++i) {
        // minus runs parallel to parts and needs an entry for each. The first term gets a sign
        // just when it is negative, and a minus takes the place of the plus.
        if (l.minus[i])
          Element("mo", kMinus, out);
        else if (i > 0)
          Element("mo", "+", out);
        Part(l.parts[i], Place::Term, out);
      }
      out += "</mrow>";
      return;
    case Kind::Negative:
      out += "<mrow>";
      Element("mo", kMinus, out);
      Part(l.parts[0], Place::Term, out);
      out += "</mrow>";
      return;
  }
}

}  // namespace

std::string MathMl(const notation::Layout& layout, bool block) {
  std::string out = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"";
  out += block ? "block\">" : "inline\">";
  Write(layout, out);
  out += "</math>";
  return out;
}

std::optional<std::string> MathMlOfText(std::string_view text) {
  const std::optional<notation::Layout> layout = ReadLayout(text);
  if (!layout) return std::nullopt;
  return MathMl(*layout);
}

}  // namespace quorvel::typeset
