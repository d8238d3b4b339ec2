/*
 * Reads a text into a layout and settles how its parts are written: bracketed or not, and joined
 * by a dot or by nothing. Reading gives no layout when the text has no tree or the tree holds
 * something unsupported. The dot depends on the bracket rule, since a factor in brackets cannot
 * run into the digits before it.
 */
#include "notation.h"

#include <optional>

#include "reader.h"

namespace quorvel::typeset {
namespace {

using notation::Precedence;
using Kind = notation::Layout::Kind;

// Follows the leftmost part down until an atom or a bracket settles it: 2^x starts with a digit,
// (2^x)^3 does not, since its base is fenced.
bool StartsWithDigit(const notation::Layout& l) {
  switch (l.kind) {
    case Kind::Atom:
      return IsNumber(l.text);
    case Kind::Power:
      return !Fenced(l.parts[0], Place::Base) && StartsWithDigit(l.parts[0]);
    case Kind::Product:
      return !Fenced(l.parts[0], Place::Factor) && StartsWithDigit(l.parts[0]);
    default:
      return false;
  }
}

}  // namespace

bool Fenced(const notation::Layout& part, Place place) {
  switch (place) {
    case Place::Term:
    case Place::Factor:
      return Precedence(part) <= 1;
    case Place::Base:
      // exp(u) is shown as the power e^u, which a power's base brackets.
      return Precedence(part) <= 3 || IsExp(part);
    case Place::Detached:
      return false;
  }
  return false;
}

bool IsExp(const notation::Layout& l) { return l.kind == Kind::Call && l.text == "exp"; }

std::string_view Joint(const notation::Layout& next) {
  return !Fenced(next, Place::Factor) && StartsWithDigit(next) ? kTimes : std::string_view();
}

// The first character decides, so .5 counts as a number and x2 does not.
bool IsNumber(const std::string& text) {
  return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}

std::string AtomText(const std::string& text) { return text == "pi" ? "\u03c0" : text; }

namespace {

std::optional<notation::Layout> LayoutOfReading(const Reading& reading) {
  if (!reading.tree) return std::nullopt;
  try {
    return notation::LayoutOf(*reading.tree);
  } catch (const notation::Unsupported&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<notation::Layout> ReadLayout(std::string_view text) {
  return LayoutOfReading(ReadResult(text));
}

std::optional<notation::Layout> ReadTypedLayout(std::string_view typed) {
  return LayoutOfReading(Read(typed));
}

}  // namespace quorvel::typeset
