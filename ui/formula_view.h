// FormulaView: a form of the input language as a textbook prints it, drawn
// from the typeset library's boxes with QPainter in a math font (STIX when
// installed, else the window's own). A text that cannot be read, or that is
// past the typesetting bound, is shown as one plain line that says so. Its
// context menu copies the form as LaTeX, as MathML and as a picture. Layout
// runs on the event thread: bounded by the typesetting bound, it takes about
// a millisecond at most, and the picture keeps up with every key.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollArea>

#include "font_metrics.h"
#include "typeset.h"

class QPaintDevice;
class QPainter;

namespace quorvel {

// The fonts of the three size levels, upright and italic, and what the
// typesetter asks of them, over QFontMetricsF.
class FormulaFonts : public typeset::FontMetrics {
 public:
  // Level 0 a little larger than `base`, in the math font when there is one;
  // measured for `device` (a page of a PDF), or for the screen.
  explicit FormulaFonts(const QFont& base, const QPaintDevice* device = nullptr);

  const QFont& font(typeset::Style style) const;
  double Advance(std::string_view text, typeset::Style style) const override;
  double Ascent(int level) const override;
  double Descent(int level) const override;
  double AxisHeight(int level) const override;
  double RuleThickness(int level) const override;

 private:
  std::vector<QFont> fonts_;  // level * 2 + (italic ? 1 : 0)
  std::vector<QFontMetricsF> metrics_;
  // Advances measured, by font: a formula repeats x, its digits and its names,
  // and measuring shapes the text each time. Used on the event thread only.
  mutable std::vector<std::unordered_map<std::string, double>> advances_;
  std::vector<double> axis_;
};

// How a text is read: as the engine writes results and forms, or as typed.
enum class Source { Result, Typed };

// What a view shows of a text: its drawing, or the line that says why there is none.
struct Formula {
  std::string text;
  Source source = Source::Result;
  std::optional<typeset::Drawing> drawing;
  std::string plainLine;
};

// Reads and typesets `text`; an empty text gives neither drawing nor line.
Formula LayOutFormula(const std::string& text, Source source, const typeset::FontMetrics& metrics);

// Paints a formula's drawing with its left baseline end at the painter's origin;
// of its glyph runs only those that reach into [left, right], when right > left.
void PaintDrawing(QPainter& painter, const typeset::Drawing& drawing, const FormulaFonts& fonts,
                  double left = 0, double right = 0);

class FormulaView : public QScrollArea {
  Q_OBJECT

 public:
  explicit FormulaView(QWidget* parent = nullptr);
  ~FormulaView() override;

  // Shows `text` typeset; an empty text clears the view.
  void setText(const std::string& text, Source source = Source::Result);
  const Formula& formula() const { return formula_; }
  // The plain line shown in place of a drawing, or empty.
  QString plainLine() const { return QString::fromStdString(formula_.plainLine); }

  // The formula as the view paints it, at `scale` times its size, on white.
  QImage picture(double scale = 2) const;
  QByteArray svg() const;

  void copyLatex() const;
  void copyMathMl() const;
  // PNG and SVG, for programs that paste either.
  void copyPicture() const;

 private:
  class Canvas;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // As tall as the formula, and the scroll bar when it is wider than the view.
  void fitHeight();

  std::unique_ptr<FormulaFonts> fonts_;
  Formula formula_;
  Canvas* canvas_;
};

}  // namespace quorvel
