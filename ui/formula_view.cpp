// FormulaView: glyph runs in the level's font, rules as filled bars, brackets
// and radical signs as strokes stretched over the height they are given.
#include "formula_view.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSvgGenerator>

#include "layout.h"
#include "mathml.h"
#include "texts.h"

namespace quorvel {
namespace {

// Space around a drawing, in pixels.
constexpr double kMargin = 4;
// Sizes of the levels against level 0, as textbooks set scripts and scripts of scripts.
constexpr double kLevelScale[] = {1.0, 0.71, 0.5};

// Advances kept per font, a few formulas' worth of distinct runs.
constexpr std::size_t kAdvancesKept = 2048;

const char kUnreadable[] = "这个式子还读不出来，不排版。";

// STIX's upright and italic faces are made for mathematics; any of its families will do.
QString MathFamily() {
  const QStringList families = QFontDatabase::families();
  // The first family installed wins. An empty name tells FormulaFonts to keep the base font's
  // family.
  for (const char* name : {"STIX Two Math", "STIX", "STIXGeneral"})
    if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
  return {};
}

// Fonts lie two to a level, upright then italic, the order in which the FormulaFonts constructor
// adds them: level 1 italic is 1 * 2 + 1 = 3. Levels outside the range are clamped, so a deeper
// script takes the deepest level's font rather than reading past the end.
std::size_t Index(typeset::Style style) {
  return static_cast<std::size_t>(std::clamp(style.level, 0, typeset::kDeepestLevel)) * 2 +
         (style.shape == typeset::Shape::Italic ? 1 : 0);
}

std::size_t Level(int level) { return Index({typeset::Shape::Upright, level}); }

void PaintDelimiter(QPainter& painter, const typeset::Delimiter& d) {
  const double mid = (d.top + d.bottom) / 2;
  const double h = d.bottom - d.top;
  QPainterPath path;
  switch (d.kind) {
    case typeset::DelimiterKind::Open:
      path.moveTo(d.x + 0.8 * d.width, d.top);
      // The curve goes halfway to its control point: with a width of 10 the ends stand at 8 and
      // the bulge reaches 4.25, not 0.5.
      path.quadTo(d.x + 0.05 * d.width, mid, d.x + 0.8 * d.width, d.bottom);
      break;
    case typeset::DelimiterKind::Close:
      path.moveTo(d.x + 0.2 * d.width, d.top);
      path.quadTo(d.x + 0.95 * d.width, mid, d.x + 0.2 * d.width, d.bottom);
      break;
    case typeset::DelimiterKind::Radical:
      path.moveTo(d.x, d.top + 0.62 * h);
      path.lineTo(d.x + 0.22 * d.width, d.top + 0.55 * h);
      path.lineTo(d.x + 0.5 * d.width, d.bottom);
      path.lineTo(d.x + d.width, d.top);
      break;
  }
  painter.drawPath(path);
}

std::optional<notation::Layout> LayoutOf(const std::string& text, Source source) {
  return source == Source::Typed ? typeset::LayoutOfTyped(text) : typeset::LayoutOfText(text);
}

}  // namespace

FormulaFonts::FormulaFonts(const QFont& base, const QPaintDevice* device) {
  QFont level0 = base;
  const QString family = MathFamily();
  if (!family.isEmpty()) level0.setFamily(family);
  // A font sized in pixels reports -1 points, so 10 stands in. A base of 10 points gives 13 at
  // level 0 and about 9.2 at level 1.
  const double size = (base.pointSizeF() > 0 ? base.pointSizeF() : 10) * 1.3;
  for (double scale : kLevelScale) {
    for (bool italic : {false, true}) {
      QFont font = level0;
      font.setPointSizeF(size * scale);
      font.setItalic(italic);
      fonts_.push_back(font);
      metrics_.emplace_back(font, device);
    }
    // Fraction bars stand on the middle of the minus sign.
    const QRectF minus = metrics_.back().tightBoundingRect(QStringLiteral("−"));
    // The rectangle is relative to the baseline with y downwards, so the centre of the minus sign
    // is negative and is negated to give a height. back() is the level's italic font here, the
    // last one added. An empty box falls back to half the x-height.
    axis_.push_back(minus.isEmpty() ? metrics_.back().xHeight() / 2 : -minus.center().y());
  }
  advances_.resize(fonts_.size());
}

const QFont& FormulaFonts::font(typeset::Style style) const { return fonts_[Index(style)]; }

double FormulaFonts::Advance(std::string_view text, typeset::Style style) const {
  const std::size_t font = Index(style);
  // A long session meets ever new numbers: the cache starts again rather than grow.
  if (advances_[font].size() >= kAdvancesKept) advances_[font].clear();
  auto [at, added] = advances_[font].try_emplace(std::string(text), 0.0);
  if (added) at->second = metrics_[font].horizontalAdvance(QString::fromUtf8(text));
  return at->second;
}

double FormulaFonts::Ascent(int level) const { return metrics_[Level(level)].ascent(); }

double FormulaFonts::Descent(int level) const { return metrics_[Level(level)].descent(); }

// axis_ has one entry a level, the fonts two, hence the halving: level 2 has font 4 and axis 2.
double FormulaFonts::AxisHeight(int level) const { return axis_[Level(level) / 2]; }

double FormulaFonts::RuleThickness(int level) const {
  return std::max(metrics_[Level(level)].lineWidth(), 1.0);
}

Formula LayOutFormula(const std::string& text, Source source, const typeset::FontMetrics& metrics) {
  // An empty text leaves with neither drawing nor line; any other gets one of the two.
  Formula formula{text, source, std::nullopt, {}};
  if (text.empty()) return formula;
  if (text.size() > typeset::kMaxTypesetLength) {
    formula.plainLine = typeset::TooLongToTypeset(text.size());
  } else if (const std::optional<notation::Layout> layout = LayoutOf(text, source)) {
    formula.drawing = typeset::Draw(typeset::Typeset(*layout, metrics));
  } else {
    formula.plainLine = kUnreadable;
  }
  return formula;
}

void PaintDrawing(QPainter& painter, const typeset::Drawing& drawing, const FormulaFonts& fonts,
                  double left, double right) {
  painter.setRenderHint(QPainter::Antialiasing);
  // No glyph is wider than twice the line height of level 0: a run is out of
  // view by its start and its length.
  const double em = 2 * (fonts.Ascent(0) + fonts.Descent(0));
  // text.size() counts UTF-8 bytes, never fewer than the characters, so the estimated end errs to
  // the right. With em 32, a run of 3 bytes at x 0 is taken to end at 96. A range whose right is
  // not beyond its left turns the test off.
  const auto outOfView = [&](const typeset::GlyphRun& run) {
    return right > left &&
           (run.x > right || run.x + em * static_cast<double>(run.text.size()) < left);
  };
  for (const typeset::GlyphRun& run : drawing.glyphs) {
    if (outOfView(run)) continue;
    painter.setFont(fonts.font(run.style));
    painter.drawText(QPointF(run.x, run.y), QString::fromUtf8(run.text));
  }
  // Taken from the caller's pen before that pen is replaced below, so glyphs, bars and strokes
  // share a colour.
  const QColor ink = painter.pen().color();
  // rule.y is the middle of the bar: thickness 2 at y -5 fills from -6 to -4.
  for (const typeset::Rule& rule : drawing.rules)
    painter.fillRect(QRectF(rule.x, rule.y - rule.thickness / 2, rule.width, rule.thickness), ink);
  QPen pen(ink, fonts.RuleThickness(0));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  // drawPath would otherwise fill the open curves with whatever brush the painter holds.
  painter.setBrush(Qt::NoBrush);
  for (const typeset::Delimiter& delimiter : drawing.delimiters) PaintDelimiter(painter, delimiter);
}

// The widget inside the scroll area: as large as the drawing, or as the line.
class FormulaView::Canvas : public QWidget {
 public:
  explicit Canvas(const FormulaView& view) : QWidget(nullptr), view_(view) {}

  QSize sizeHint() const override {
    const Formula& formula = view_.formula_;
    if (formula.drawing)
      return QSize(static_cast<int>(std::ceil(formula.drawing->width + 2 * kMargin)),
                   static_cast<int>(std::ceil(formula.drawing->ascent + formula.drawing->descent +
                                              2 * kMargin)));
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(view_.plainLine()) + 2 * static_cast<int>(kMargin),
                 metrics.height() + 2 * static_cast<int>(kMargin));
  }

  // What the view paints and copies as a picture, on any device.
  void render(QPainter& painter, const QRect& exposed = {}) const {
    const Formula& formula = view_.formula_;
    if (formula.drawing) {
      // Moves the origin to the left end of the baseline, from which the drawing's coordinates are
      // counted.
      painter.translate(kMargin, kMargin + formula.drawing->ascent);
      // exposed is in canvas coordinates, hence the margin taken off. The default QRect has left 0
      // and right -1, which become -4 and -5: an empty range, so copied pictures are painted
      // whole.
      PaintDrawing(painter, *formula.drawing, *view_.fonts_, exposed.left() - kMargin,
                   exposed.right() - kMargin);
    } else {
      painter.setFont(font());
      painter.drawText(QRectF(kMargin, kMargin, width(), height()), Qt::AlignLeft | Qt::AlignTop,
                       view_.plainLine());
    }
  }

 private:
  // A long formula is painted only where the scroll area shows it.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    render(painter, event->rect());
  }

  const FormulaView& view_;
};

FormulaView::FormulaView(QWidget* parent)
    : QScrollArea(parent),
      fonts_(std::make_unique<FormulaFonts>(font())),
      canvas_(new Canvas(*this)) {
  setObjectName(QStringLiteral("formula"));
  setWidget(canvas_);
  // The canvas keeps the size setText gives it; fitted to the view instead, a long formula could
  // not scroll.
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setText({});
}

FormulaView::~FormulaView() = default;

void FormulaView::setText(const std::string& text, Source source) {
  // The canvas's sizeHint reads formula_, and fitHeight reads the canvas's size, so the steps
  // below keep this order.
  formula_ = LayOutFormula(text, source, *fonts_);
  // A screen reader reads the text the picture shows, or the line shown in its place.
  setAccessibleName(formula_.drawing ? QString::fromStdString(text) : plainLine());
  canvas_->resize(canvas_->sizeHint());
  fitHeight();
  // A new formula of the same size brings no resize, and so no repaint by itself.
  canvas_->update();
}

// The scroll bar takes its room from the view: a canvas 500 wide and 40 high in a view 300 wide
// gets 40 plus the bar's height, so the bar does not cover the formula.
void FormulaView::fitHeight() {
  const bool scrolls = canvas_->width() > width();
  setFixedHeight(canvas_->height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
}

void FormulaView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // A new width can make the bar appear or go. Setting the height may bring another resize, which
  // settles because fitHeight does not look at the view's own height.
  fitHeight();
}

QImage FormulaView::picture(double scale) const {
  const QSize size = canvas_->sizeHint();
  // At scale 2 a canvas of 100 by 40 gets 200 by 80 pixels; the ratio set next lets render go on
  // in canvas units.
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  canvas_->render(painter);
  return image;
}

QByteArray FormulaView::svg() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  const QSize size = canvas_->sizeHint();
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  QPainter painter(&generator);
  painter.setPen(Qt::black);
  canvas_->render(painter);
  // The generator completes the SVG when painting ends, so this must come before bytes is
  // returned.
  painter.end();
  return bytes;
}

// Reads the text again, as formula_ keeps the drawing and not its layout. Without a layout the
// clipboard stays as it was.
void FormulaView::copyLatex() const {
  if (const std::optional<notation::Layout> layout = LayoutOf(formula_.text, formula_.source))
    QGuiApplication::clipboard()->setText(QString::fromStdString(notation::Latex(*layout)));
}

void FormulaView::copyMathMl() const {
  const std::optional<notation::Layout> layout = LayoutOf(formula_.text, formula_.source);
  if (!layout) return;
  // Made after the early return, as nothing would own it until the clipboard takes it over.
  auto* data = new QMimeData;
  const QByteArray bytes = QByteArray::fromStdString(typeset::MathMl(*layout));
  data->setText(QString::fromUtf8(bytes));
  // Office programs paste this one as an equation.
  data->setData(QStringLiteral("application/mathml+xml"), bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

void FormulaView::copyPicture() const {
  auto* data = new QMimeData;
  data->setImageData(picture());
  // Offered beside the pixel image, so that the program pasting can take the form it supports.
  data->setData(QStringLiteral("image/svg+xml"), svg());
  QGuiApplication::clipboard()->setMimeData(data);
}

void FormulaView::contextMenuEvent(QContextMenuEvent* event) {
  if (!formula_.drawing) return;
  QMenu menu(this);
  menu.addAction(QString::fromUtf8(texts::kCopyLatex), this, &FormulaView::copyLatex);
  menu.addAction(QString::fromUtf8(texts::kCopyMathMl), this, &FormulaView::copyMathMl);
  menu.addAction(QString::fromUtf8(texts::kCopyPicture), this, &FormulaView::copyPicture);
  menu.exec(event->globalPos());
}

}  // namespace quorvel
