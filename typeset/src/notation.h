// What the box layout and the MathML printer decide alike: where brackets
// stand, how factors are joined and how a name is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layout.h"

namespace quorvel::typeset {

// Where a part stands in its parent, which decides whether it is fenced.
enum class Place {
  Term,      // of a sum, or after a leading minus
  Factor,    // of a product
  Base,      // of a power
  Detached,  // a fraction's numerator or denominator, an exponent, a root's content
};

// Whether a part in that place is shown in brackets. Stacking and raising
// group a part by themselves; elsewhere the text's precedence decides, and a
// power's base is bracketed unless it is a name, number or call, so that
// (x³)² stays apart from x^(3²).
bool Fenced(const notation::Layout& part, Place place);

// exp(u), which both show as a textbook prints it, and as LaTeX writes it: e to the u.
bool IsExp(const notation::Layout& l);

// The sign between a factor and the next: "·" before a number, which would
// otherwise run into the digits before it; nothing (side by side) elsewhere.
std::string_view Joint(const notation::Layout& next);

// How an atom is written: "π" for pi, and whether it is a number.
std::string AtomText(const std::string& text);
bool IsNumber(const std::string& text);

inline constexpr std::string_view kMinus = "\u2212";
inline constexpr std::string_view kTimes = "\u00b7";

// The layout of a text as written, without the length bound.
std::optional<notation::Layout> ReadLayout(std::string_view text);
// The same of a text as typed, normalised as the engine reads it.
std::optional<notation::Layout> ReadTypedLayout(std::string_view typed);

}  // namespace quorvel::typeset
