// What the typesetter asks of a font: a painter answers from its own fonts
// (Qt's QFontMetricsF in the window), the tests from fixed numbers.
#pragma once

#include <string_view>

namespace quorvel::typeset {

enum class Shape { Upright, Italic };

// Size level 0 is the text's own size, 1 an exponent's, 2 an exponent's
// exponent and everything deeper.
inline constexpr int kDeepestLevel = 2;

struct Style {
  Shape shape = Shape::Upright;
  int level = 0;
  bool operator==(const Style&) const = default;
};

// Lengths in one unit of the painter's choice, all positive.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double Advance(std::string_view text, Style style) const = 0;
  // Above and below the baseline, for any glyph of the level.
  virtual double Ascent(int level) const = 0;
  virtual double Descent(int level) const = 0;
  // Height of the middle of a minus sign above the baseline: where fraction
  // bars stand.
  virtual double AxisHeight(int level) const = 0;
  virtual double RuleThickness(int level) const = 0;
};

}  // namespace quorvel::typeset
