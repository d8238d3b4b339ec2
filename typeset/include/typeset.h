// Typeset: a form as a student reads it in a textbook, in boxes for a painter.
// Stacked fractions with a bar, raised and smaller exponents, radicals with a
// bar over their content, brackets as tall as what they enclose, function
// names upright and x italic, exp(u) as e to the u; a power of a power keeps
// its brackets, so x^3^2 (left-grouped) is shown as (x³)².
//
// Coordinates: x grows to the right from a box's left edge, y grows downwards
// from its baseline, so what stands above the baseline has a negative y.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font_metrics.h"
#include "layout.h"

namespace quorvel::typeset {

// Past this many characters a text is shown as plain text: its picture would
// be many screens wide, and would then take longer to lay out and paint than
// reading the text takes.
inline constexpr std::size_t kMaxTypesetLength = 4096;
// The sentence that says why a text of `length` characters is not typeset.
std::string TooLongToTypeset(std::size_t length);

struct Box;

// A box at its place in its parent: the left end of its baseline.
struct Placed;

enum class BoxKind {
  Glyphs,    // text in style: a number, x, a constant, a function's name
  Operator,  // text: "+", "−", "·", or empty between factors written side by side
  Row,       // children side by side on one baseline
  Fraction,  // children: numerator, denominator; rule: the bar
  Script,    // children: base, exponent (raised, one level smaller)
  Radical,   // children: content; delimiter: the sign; rule: the bar over the content
  Fenced,    // children: content; delimiters: the two brackets
};

enum class DelimiterKind { Open, Close, Radical };

// A bar: its left end, the y of its middle, its length and thickness.
struct Rule {
  double x = 0;
  double y = 0;
  double width = 0;
  double thickness = 0;
};

// A bracket or radical sign drawn to fill [x, x + width] × [top, bottom].
struct Delimiter {
  DelimiterKind kind = DelimiterKind::Open;
  double x = 0;
  double top = 0;
  double bottom = 0;
  double width = 0;
};

struct Box {
  BoxKind kind = BoxKind::Glyphs;
  double width = 0;
  double ascent = 0;   // above the baseline
  double descent = 0;  // below it
  std::string text;    // Glyphs and Operator, in UTF-8
  Style style;         // the shape of Glyphs; the size level of every box
  std::vector<Placed> children;
  std::vector<Rule> rules;
  std::vector<Delimiter> delimiters;
};

struct Placed {
  double x = 0;
  double y = 0;
  Box box;
};

// The boxes of a layout; time and memory linear in its size.
Box Typeset(const notation::Layout& layout, const FontMetrics& metrics);

// What a painter draws, every position relative to the outer box's baseline.
struct GlyphRun {
  double x = 0;
  double y = 0;  // baseline
  std::string text;
  Style style;
};
struct Drawing {
  double width = 0;
  double ascent = 0;
  double descent = 0;
  std::vector<GlyphRun> glyphs;
  std::vector<Rule> rules;
  std::vector<Delimiter> delimiters;
};
Drawing Draw(const Box& box);

// The layout of a text of the input language as written (a result or a
// simplified form); none when it cannot be read or is longer than
// kMaxTypesetLength.
std::optional<notation::Layout> LayoutOfText(std::string_view text);
// The layout of a text as the student typed it, read as the engine reads it
// (2x is 2·x, (x+1)(x-1) a product); none when it cannot be read or is longer than
// kMaxTypesetLength.
std::optional<notation::Layout> LayoutOfTyped(std::string_view typed);

}  // namespace quorvel::typeset
