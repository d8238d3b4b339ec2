// Font metrics of round numbers: every character half an em wide, italic as
// wide as upright, each size level 0.7 of the one above.
#pragma once

#include <string_view>

#include "font_metrics.h"

namespace quorvel::testing {

class FakeMetrics : public typeset::FontMetrics {
 public:
  static double Size(int level) { return level == 0 ? 10 : level == 1 ? 7 : 4.9; }
  double Advance(std::string_view text, typeset::Style style) const override {
    double characters = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    return characters * Size(style.level) / 2;
  }
  double Ascent(int level) const override { return 0.75 * Size(level); }
  double Descent(int level) const override { return 0.25 * Size(level); }
  double AxisHeight(int level) const override { return 0.25 * Size(level); }
  double RuleThickness(int level) const override { return 0.05 * Size(level); }
};

}  // namespace quorvel::testing
