// Fuzzes the simplified forms with any bytes, taken both as a result of the
// engine and as a typed text whose derivative is simplified: no crash, and
// every form is no longer than its result and reads back. Each result and form
// is typeset too, and so is the text read as typed: finite boxes that hold
// their glyphs, and MathML of each result and form that has a layout.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dao_engine.h"
#include "mathml.h"
#include "reader.h"
#include "simplify.h"
#include "typeset.h"
#include "window_budget.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Every character as wide as its bytes, as a painter's metrics might give.
class Metrics : public quorvel::typeset::FontMetrics {
 public:
  double Advance(std::string_view text, quorvel::typeset::Style style) const override {
    return static_cast<double>(text.size()) / (1 + style.level);
  }
  double Ascent(int level) const override { return 0.8 / (1 + level); }
  double Descent(int level) const override { return 0.2 / (1 + level); }
  double AxisHeight(int level) const override { return 0.25 / (1 + level); }
  double RuleThickness(int level) const override { return 0.05 / (1 + level); }
};

void CheckTypeset(std::string_view text, bool typed = false) {
  const auto layout =
      typed ? quorvel::typeset::LayoutOfTyped(text) : quorvel::typeset::LayoutOfText(text);
  if (!layout) return;
  Require(typed || quorvel::typeset::MathMlOfText(text).has_value());
  const quorvel::typeset::Drawing drawing =
      quorvel::typeset::Draw(quorvel::typeset::Typeset(*layout, Metrics()));
  Require(std::isfinite(drawing.width) && drawing.width > 0);
  for (const quorvel::typeset::GlyphRun& glyph : drawing.glyphs)
    Require(glyph.x >= 0 && glyph.x < drawing.width && -glyph.y <= drawing.ascent + 1e-9 &&
            glyph.y <= drawing.descent + 1e-9);
}

void CheckForm(std::string_view result) {
  CheckTypeset(result);
  const auto form = quorvel::Simplify(result, quorvel::kWindowBudget);
  if (!form) return;
  CheckTypeset(form->text);
  Require(form->text.size() <= result.size());
  Require(form->unchanged || quorvel::ReadResult(form->text).tree.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // As the window shows the input box and the answer, read as typed.
  CheckTypeset(text, true);
  CheckForm(text);
  static quorvel::DaoEngine engine;
  CheckForm(engine.Differentiate(text));
  return 0;
}
