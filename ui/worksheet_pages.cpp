// The worksheet's pages: its lines laid out once for the device they are
// printed on (a PDF, or a picture of a page), measured with the device's own
// resolution, then painted page by page.
#include "worksheet_pages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "formula_view.h"

namespace quorvel {
namespace {

// Lays a worksheet out and paints or writes it. Building a Pages object does the measuring: each
// line goes into lines_, and place() gives it a page and a baseline in pages_, after which paint()
// only reads. The PDF and the picture each build their own Pages, since the sizes are in the
// pixels of one device. paint() expects the painter's origin at the top left corner inside the
// margins. The LaTeX route uses none of this layout.
constexpr double kMarginMm = 20;
constexpr double kTextPointSize = 12;
constexpr double kMmPerInch = 25.4;

const typeset::Style kUpright{typeset::Shape::Upright, 0};
const typeset::Style kItalic{typeset::Shape::Italic, 0};

QFont TextFont(double scale, bool bold) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(kTextPointSize * scale);
  font.setBold(bold);
  return font;
}

// One line of a page: a centred title, a heading, or a numbered formula.
struct Line {
  enum class Kind { Title, Heading, Formula } kind;
  QString text;  // the title, the heading, or the formula's number "3."
  Formula formula;
  // The formula's "y = " or "y′ = " after the "y".
  std::string relation;
  // At most 1. It shrinks the formula and its "y = ", not the number in front.
  double scale = 1;
  double ascent = 0;
  double descent = 0;
  // Space above the line.
  double gap = 0;
};

class Pages {
 public:
  Pages(const practice::Worksheet& worksheet, const QPaintDevice& device, QSizeF content)
      : content_(content),
        title_(TextFont(1.5, true)),
        heading_(TextFont(1.2, true)),
        text_(TextFont(1, false)),
        fonts_(text_, &device) {
    const QFontMetricsF text(text_, &device);
    // One column width for the numbers of both lists, so that the formulas line up: room for two
    // digits and the point, and an average character as space.
    numberWidth_ = text.horizontalAdvance(QStringLiteral("10.")) + text.averageCharWidth();
    std::vector<std::string> problems;
    for (const practice::Exercise& exercise : worksheet.exercises)
      problems.push_back(exercise.problem);
    add(Line::Kind::Title, QString::fromStdString(worksheet.title), device, 0);
    addList(practice::kProblemsHeading, " = ", problems, device);
    breakPage();
    addList(practice::kAnswersHeading, "′ = ", worksheet.answers, device);
  }

  int count() const { return static_cast<int>(pages_.size()); }

  // The page must be from 0 to count() - 1; it is not checked here.
  void paint(QPainter& painter, int page) const {
    painter.setPen(Qt::black);
    for (const Placed& placed : pages_[static_cast<std::size_t>(page)]) {
      const Line& line = lines_[placed.line];
      // paintFormula() moves and scales the painter, which must not carry over to the next line.
      painter.save();
      painter.translate(0, placed.baseline);
      if (line.kind == Line::Kind::Formula)
        paintFormula(painter, line);
      else
        paintText(painter, line);
      painter.restore();
    }
  }

 private:
  struct Placed {
    // An index, since a pointer into lines_ would not survive the vector growing.
    std::size_t line;
    double baseline;
  };

  const QFont& fontOf(const Line& line) const {
    return line.kind == Line::Kind::Title     ? title_
           : line.kind == Line::Kind::Heading ? heading_
                                              : text_;
  }

  void add(Line::Kind kind, const QString& text, const QPaintDevice& device, double gap) {
    Line line{.kind = kind, .text = text, .formula = {}, .relation = {}, .gap = gap};
    const QFontMetricsF metrics(fontOf(line), &device);
    line.ascent = metrics.ascent();
    line.descent = metrics.descent();
    place(std::move(line));
  }

  void addList(std::string_view heading, const std::string& relation,
               const std::vector<std::string>& formulas, const QPaintDevice& device) {
    const QFontMetricsF text(text_, &device);
    add(Line::Kind::Heading, QString::fromUtf8(heading), device, text.lineSpacing());
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      Line line{.kind = Line::Kind::Formula,
                .text = QString::number(i + 1) + u'.',
                .formula = LayOutFormula(formulas[i], Source::Result, fonts_),
                .relation = relation,
                .gap = text.lineSpacing() * (i == 0 ? 0.6 : 0.9)};
      const double width = formulaWidth(line, text);
      // Room of 600 for a width of 800 gives 0.75; a formula that fits keeps 1. The "y = " is part
      // of the width, so it shrinks along with the formula.
      line.scale = std::min(1.0, (content_.width() - numberWidth_) / width);
      const double ascent = line.formula.drawing ? line.formula.drawing->ascent : fonts_.Ascent(0);
      const double descent =
          line.formula.drawing ? line.formula.drawing->descent : fonts_.Descent(0);
      // The number is painted unscaled in the text font, so however small the formula gets, the
      // line keeps at least that font's height.
      line.ascent = std::max(text.ascent(), line.scale * std::max(ascent, fonts_.Ascent(0)));
      line.descent = std::max(text.descent(), line.scale * std::max(descent, fonts_.Descent(0)));
      place(std::move(line));
    }
  }

  // The width of "y = " and the formula, or of its text where it is not typeset.
  double formulaWidth(const Line& line, const QFontMetricsF& text) const {
    // These have to be the advances paintFormula() moves by, or a scaled formula would not end at
    // the right margin.
    const double lhs = fonts_.Advance("y", kItalic) + fonts_.Advance(line.relation, kUpright);
    return lhs + (line.formula.drawing
                      ? line.formula.drawing->width
                      : text.horizontalAdvance(QString::fromStdString(line.formula.text)));
  }

  // On the page being filled, or on a new one when it does not fit.
  void place(Line line) {
    if (pages_.empty()) pages_.emplace_back();
    double top = bottom_ + line.gap;
    // With a height of 1000, a line ending at exactly 1000 stays and one ending at 1005 moves to a
    // new page, where its gap is dropped. A line taller than a whole page stays on a page that is
    // still empty, as a further page would give it no more room.
    if (!pages_.back().empty() && top + line.ascent + line.descent > content_.height()) {
      pages_.emplace_back();
      top = 0;
    }
    // The index is the one the push below will give the line, whose sizes must be read before it
    // is moved.
    pages_.back().push_back({lines_.size(), top + line.ascent});
    bottom_ = top + line.ascent + line.descent;
    lines_.push_back(std::move(line));
  }

  void breakPage() {
    pages_.emplace_back();
    bottom_ = 0;
  }

  void paintText(QPainter& painter, const Line& line) const {
    painter.setFont(fontOf(line));
    // A title of 200 on a width of 600 starts at 200. One wider than the page gets a negative x,
    // which is raised to 0 so that its beginning stays visible.
    const double x =
        line.kind == Line::Kind::Title
            ? (content_.width() -
               QFontMetricsF(fontOf(line), painter.device()).horizontalAdvance(line.text)) /
                  2
            : 0;
    painter.drawText(QPointF(std::max(x, 0.0), 0), line.text);
  }

  void paintFormula(QPainter& painter, const Line& line) const {
    painter.setFont(text_);
    // Painted before the origin moves and the scale is set, so the numbers keep one size and place
    // whatever the formula's scale.
    painter.drawText(QPointF(0, 0), line.text);
    painter.translate(numberWidth_, 0);
    painter.scale(line.scale, line.scale);
    painter.setFont(fonts_.font(kItalic));
    painter.drawText(QPointF(0, 0), QStringLiteral("y"));
    double x = fonts_.Advance("y", kItalic);
    painter.setFont(fonts_.font(kUpright));
    painter.drawText(QPointF(x, 0), QString::fromStdString(line.relation));
    x += fonts_.Advance(line.relation, kUpright);
    painter.translate(x, 0);
    if (line.formula.drawing) {
      PaintDrawing(painter, *line.formula.drawing, fonts_);
    } else {
      painter.setFont(text_);
      painter.drawText(QPointF(0, 0), QString::fromStdString(line.formula.text));
    }
  }

  QSizeF content_;
  QFont title_;
  QFont heading_;
  QFont text_;
  FormulaFonts fonts_;
  double numberWidth_ = 0;
  std::vector<Line> lines_;
  std::vector<std::vector<Placed>> pages_;
  // Lower edge of the last line on the page being filled, from which the next gap is counted.
  double bottom_ = 0;
};

}  // namespace

bool WriteWorksheetPdf(const practice::Worksheet& worksheet, const QString& path) {
  QPdfWriter writer(path);
  writer.setTitle(QString::fromStdString(worksheet.title));
  writer.setCreator(QStringLiteral("Quorvel"));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                        QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  // The writer's width and height are those inside its margins, and its origin lies there too, so
  // the painter needs no shift as in WorksheetPageImage().
  const Pages pages(worksheet, writer, QSizeF(writer.width(), writer.height()));
  for (int page = 0; page < pages.count(); ++page) {
    // The writer opens with a first page of its own; asking for one at page 0 would leave a blank
    // sheet in front.
    if (page > 0) writer.newPage();
    pages.paint(painter, page);
  }
  return painter.end();
}

bool WriteWorksheetLatex(const practice::Worksheet& worksheet, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string latex = practice::WorksheetLatex(worksheet);
  // A short write counts as a failure, and so does a failed flush, since buffered bytes may meet a
  // full disk only then.
  return file.write(latex.data(), static_cast<qint64>(latex.size())) ==
             static_cast<qint64>(latex.size()) &&
         file.flush();
}

QImage WorksheetPageImage(const practice::Worksheet& worksheet, int page, int dpi) {
  QImage image(QPageSize(QPageSize::A4).sizePixels(dpi), QImage::Format_RGB32);
  // For 254 dpi this is 10000. It has to be set before Pages measures anything, because it decides
  // how many pixels the fonts' point sizes become.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi * 1000 / kMmPerInch));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  const double margin = kMarginMm * dpi / kMmPerInch;
  const Pages pages(worksheet, image,
                    QSizeF(image.width() - 2 * margin, image.height() - 2 * margin));
  // A page out of range comes back as a blank white sheet.
  if (page < 0 || page >= pages.count()) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(margin, margin);
  pages.paint(painter, page);
  return image;
}

}  // namespace quorvel
