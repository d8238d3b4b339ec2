// The plot's picture, painted back to front: paper, grid, axes, curves, the
// axes' numbers, the legend, and the crosshair with its values.
#include "plot_painter.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgGenerator>

#include "texts.h"

namespace quorvel {
namespace {

// How many heights beyond the picture a curve's point may lie before it is pulled in,
// so that a pole's values stay within what the paint engines handle.
constexpr double kFarOut = 1000;

const QColor kPaper(255, 255, 255);
const QColor kGrid(232, 232, 232);
const QColor kAxis(60, 60, 60);
const QColor kNumbers(90, 90, 90);
const QColor kCrosshair(120, 120, 120);

// Maps the plane to the picture's pixels.
class Mapping {
 public:
  Mapping(const PlotView& view, QSize size)
      : view_(view),
        size_(size),
        sx_(size.width() / view.width()),
        sy_(size.height() / view.height()) {}

  double x(double planeX) const { return (planeX - view_.xMin) * sx_; }
  double y(double planeY) const {
    const double h = size_.height();
    return std::clamp((view_.yMax - planeY) * sy_, -kFarOut * h, (1 + kFarOut) * h);
  }
  QPointF operator()(PlotPoint p) const { return {x(p.x), y(p.y)}; }
  const PlotView& view() const { return view_; }
  QSize size() const { return size_; }

 private:
  PlotView view_;
  QSize size_;
  double sx_;
  double sy_;
};

void paintGrid(QPainter& p, const Mapping& map, const Ticks& xs, const Ticks& ys) {
  p.setPen(QPen(kGrid, 1));
  for (double x : xs.values)
    p.drawLine(QPointF(map.x(x), 0), QPointF(map.x(x), map.size().height()));
  for (double y : ys.values)
    p.drawLine(QPointF(0, map.y(y)), QPointF(map.size().width(), map.y(y)));
}

// The lines x = 0 and y = 0, bold, where they are in view.
void paintAxes(QPainter& p, const Mapping& map) {
  const PlotView& v = map.view();
  p.setPen(QPen(kAxis, 2));
  if (v.yMin <= 0 && 0 <= v.yMax)
    p.drawLine(QPointF(0, map.y(0)), QPointF(map.size().width(), map.y(0)));
  if (v.xMin <= 0 && 0 <= v.xMax)
    p.drawLine(QPointF(map.x(0), 0), QPointF(map.x(0), map.size().height()));
}

// Clips the segment from a to b to a rectangle (Liang and Barsky's method):
// false when no part of it lies inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const QPointF d = b - a;
  double enter = 0;
  double leave = 1;
  const auto edge = [&](double towards, double room) {
    if (towards == 0) return room >= 0;
    const double t = room / towards;
    if (towards < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    return enter <= leave;
  };
  if (!edge(-d.x(), a.x() - r.left()) || !edge(d.x(), r.right() - a.x()) ||
      !edge(-d.y(), a.y() - r.top()) || !edge(d.y(), r.bottom() - a.y())) {
    return false;
  }
  const QPointF from = a + enter * d;
  b = a + leave * d;
  a = from;
  return true;
}

// Gathers a curve's segments, clipped to the picture, and draws them all at
// once: as separate lines, which Qt rasterises far faster than a polyline with
// an antialiased pen wider than a pixel, and where the curve stands upright, as
// bars on whole pixels, without antialiasing, faster still.
class Strokes {
 public:
  Strokes(QPainter& painter, QSize size)
      : painter_(painter), bounds_(QRectF(QPointF(0, 0), size).adjusted(-4, -4, 4, 4)) {}

  ~Strokes() {
    painter_.drawLines(lines_);
    if (bars_.isEmpty()) return;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(painter_.pen().color());
    painter_.setPen(Qt::NoPen);
    painter_.drawRects(bars_);
    painter_.restore();
  }

  void moveTo(QPointF p) { last_ = p; }
  QPointF last() const { return last_; }

  // A vertical bar of the pen's width at x.
  void bar(double x, double top, double bottom) {
    const int width = painter_.pen().width();
    const double from = std::max(top, bounds_.top());
    const double to = std::min(bottom, bounds_.bottom());
    if (from > to) return;
    const int y = static_cast<int>(std::floor(from));
    bars_.append(QRect(static_cast<int>(std::lround(x - width / 2.0)), y, width,
                       std::max(1, static_cast<int>(std::ceil(to)) - y)));
  }

  void lineTo(QPointF p) {
    QPointF a = last_;
    QPointF b = p;
    last_ = p;
    if (!clipSegment(a, b, bounds_)) return;
    if (std::abs(b.x() - a.x()) <= kUpright && std::abs(b.y() - a.y()) >= kTall) {
      bar((a.x() + b.x()) / 2, std::min(a.y(), b.y()), std::max(a.y(), b.y()));
    } else {
      lines_.append(QLineF(a, b));
    }
  }

 private:
  // A step this tall within this much width stands upright.
  static constexpr double kUpright = 0.25;
  static constexpr double kTall = 8;

  QPainter& painter_;
  QRectF bounds_;
  QList<QLineF> lines_;
  QList<QRect> bars_;
  QPointF last_;
};

// Draws the points of one pixel column. Where the curve only rises or only
// falls within it, the line from its first point to its last is the same
// picture; where it swings up and down (more than four points), so is a bar
// from its lowest to its highest point, and up to the point before.
void strokeColumn(Strokes& strokes, const QPointF* first, const QPointF* end) {
  if (end - first <= 4) {
    for (const QPointF* p = first; p != end; ++p) strokes.lineTo(*p);
    return;
  }
  const auto below = [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); };
  if (std::is_sorted(first, end, below) ||
      std::is_sorted(first, end, [&](const QPointF& a, const QPointF& b) { return below(b, a); })) {
    strokes.lineTo(*first);
    strokes.lineTo(*(end - 1));
    return;
  }
  const auto [low, high] = std::minmax_element(first, end, below);
  const double before = strokes.last().y();
  strokes.bar(std::floor(first->x()) + 0.5, std::min(low->y(), before),
              std::max(high->y(), before));
  strokes.moveTo(*(end - 1));
}

// One piece, from the last point left of the view to the first right of it.
void paintPiece(Strokes& strokes, const Mapping& map, const Polyline& piece, QPolygonF& mapped) {
  const auto byX = [](const PlotPoint& point, double x) { return point.x < x; };
  auto first = std::lower_bound(piece.begin(), piece.end(), map.view().xMin, byX);
  auto last = std::lower_bound(first, piece.end(), map.view().xMax, byX);
  if (first != piece.begin()) --first;
  if (last != piece.end()) ++last;
  mapped.clear();
  for (auto it = first; it != last; ++it) mapped.append(map(*it));
  if (mapped.size() < 2) return;
  strokes.moveTo(mapped.front());
  const QPointF* const stop = mapped.constData() + mapped.size();
  for (const QPointF* column = mapped.constData() + 1; column != stop;) {
    const double x = std::floor(column->x());
    const QPointF* end = column;
    while (end != stop && std::floor(end->x()) == x) ++end;
    strokeColumn(strokes, column, end);
    column = end;
  }
}

void paintCurves(QPainter& p, const Mapping& map, const PlotFrame& frame) {
  QPolygonF mapped;
  p.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t i = 0; i < frame.sampled.size(); ++i) {
    // Square caps close the joints between the separate lines.
    p.setPen(
        QPen(qColour((*frame.curves)[i].colour), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    Strokes strokes(p, map.size());
    for (const Polyline& piece : frame.sampled[i]) paintPiece(strokes, map, piece, mapped);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

// Keeps a label's box inside the picture.
QRectF within(QRectF box, QSize size) {
  box.moveLeft(std::clamp(box.left(), 2.0, std::max(2.0, size.width() - box.width() - 2)));
  box.moveTop(std::clamp(box.top(), 2.0, std::max(2.0, size.height() - box.height() - 2)));
  return box;
}

// The numbers beside the axes; an axis out of view keeps its numbers at the nearer edge.
void paintNumbers(QPainter& p, const Mapping& map, const Ticks& xs, const Ticks& ys) {
  const QFontMetricsF metrics(p.font());
  p.setPen(kNumbers);
  const double axisY = map.y(0);
  const double axisX = map.x(0);
  for (double x : xs.values) {
    if (x == 0) continue;
    const QString text = qText(tickLabel(x, xs.step));
    const double w = metrics.horizontalAdvance(text);
    p.drawText(within(QRectF(map.x(x) - w / 2, axisY + 3, w, metrics.height()), map.size()),
               Qt::AlignCenter, text);
  }
  for (double y : ys.values) {
    if (y == 0) continue;
    const QString text = qText(tickLabel(y, ys.step));
    const double w = metrics.horizontalAdvance(text);
    const QRectF box(axisX - w - 5, map.y(y) - metrics.height() / 2, w, metrics.height());
    p.drawText(within(box, map.size()), Qt::AlignRight | Qt::AlignVCenter, text);
  }
  const double w = metrics.horizontalAdvance(QStringLiteral("0"));
  p.drawText(within(QRectF(axisX - w - 5, axisY + 3, w, metrics.height()), map.size()),
             Qt::AlignCenter, QStringLiteral("0"));
}

// A white box with a thin border behind lines of text.
void paintBox(QPainter& p, const QRectF& box) {
  p.setPen(QPen(QColor(200, 200, 200), 1));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
}

// f(x) = text, with a sample of the curve's colour, in the top left corner.
void paintLegend(QPainter& p, const Mapping& map, const std::vector<Curve>& curves) {
  if (curves.empty()) return;
  const QFontMetricsF metrics(p.font());
  const double line = metrics.height() + 4;
  const double textWidth = std::max(60.0, map.size().width() * 0.6);
  QStringList texts;
  double widest = 0;
  for (const Curve& curve : curves) {
    const QString full = qText(curve.text.empty() ? curve.label : curve.label + " = " + curve.text);
    texts << metrics.elidedText(full, Qt::ElideRight, textWidth);
    widest = std::max(widest, metrics.horizontalAdvance(texts.back()));
  }
  const QRectF box(8, 8, widest + 44, line * static_cast<double>(curves.size()) + 8);
  paintBox(p, box);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const double y = box.top() + 4 + line * static_cast<double>(i) + line / 2;
    p.setPen(QPen(qColour(curves[i].colour), 3));
    p.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 30, y));
    p.setPen(kAxis);
    p.drawText(QRectF(box.left() + 36, y - line / 2, widest + 4, line), Qt::AlignVCenter,
               texts[static_cast<qsizetype>(i)]);
  }
}

// A vertical line at x, a dot where each curve meets it, and the values in the top right corner.
void paintCrosshair(QPainter& p, const Mapping& map, const std::vector<Curve>& curves,
                    double pointerX) {
  const Crosshair crosshair = crosshairAt(pointerX, curves, map.view(), map.size().width());
  const double px = map.x(crosshair.x);
  p.setPen(QPen(kCrosshair, 1, Qt::DashLine));
  p.drawLine(QPointF(px, 0), QPointF(px, map.size().height()));
  QStringList lines;
  for (const std::string& line : crosshair.lines) lines << qText(line);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const double y = crosshair.values[i];
    if (!std::isfinite(y)) continue;
    p.setPen(Qt::NoPen);
    p.setBrush(qColour(curves[i].colour));
    p.drawEllipse(QPointF(px, map.y(y)), 4, 4);
  }
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QFontMetricsF metrics(p.font());
  double widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const double line = metrics.height() + 2;
  const QRectF box(map.size().width() - widest - 24, 8, widest + 16,
                   line * static_cast<double>(lines.size()) + 8);
  paintBox(p, box);
  p.setPen(kAxis);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    p.drawText(QRectF(box.left() + 8, box.top() + 4 + line * static_cast<double>(i), widest, line),
               Qt::AlignVCenter, lines[i]);
  }
}

}  // namespace

void paintPlot(QPainter& painter, QSize size, const PlotView& view, const PlotFrame& frame,
               std::optional<double> crosshairX) {
  static const std::vector<Curve> kNoCurves;
  const std::vector<Curve>& curves = frame.curves ? *frame.curves : kNoCurves;
  const Mapping map(view, size);
  const Ticks xs = xTicks(view, plotSize(size));
  const Ticks ys = yTicks(view, plotSize(size));
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), size));
  painter.fillRect(QRect(QPoint(0, 0), size), kPaper);
  paintGrid(painter, map, xs, ys);
  paintAxes(painter, map);
  paintCurves(painter, map, frame);
  paintNumbers(painter, map, xs, ys);
  paintLegend(painter, map, curves);
  if (crosshairX) paintCrosshair(painter, map, curves, *crosshairX);
  painter.restore();
}

QImage plotImage(QSize size, const PlotView& view, const PlotFrame& frame, int scale) {
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  QPainter painter(&image);
  paintPlot(painter, size, view, frame);
  return image;
}

QByteArray plotSvg(QSize size, const PlotView& view, const PlotFrame& frame) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("图像"));
  QPainter painter(&svg);
  paintPlot(painter, size, view, frame);
  painter.end();
  return buffer.data();
}

}  // namespace quorvel
