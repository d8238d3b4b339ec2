// The 图像 tab: the plot, a line on how to move it, and the two export buttons.
#include "plot_tab.h"

#include <cmath>
#include <limits>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "evaluator.h"
#include "reader.h"

namespace quorvel {
namespace {

const QColor kFunctionColour(31, 119, 180);
const QColor kDerivativeColour(214, 39, 40);
const QColor kHigherOrderColour(44, 160, 44);

// A function that is undefined everywhere, for a text that cannot be read.
double nowhere(double) { return std::numeric_limits<double>::quiet_NaN(); }

using TextReader = std::function<std::function<double(double)>(std::string_view)>;

Curve makeCurve(const QString& label, const std::string& text, const QColor& colour,
                const TextReader& read) {
  std::function<double(double)> f = read ? read(text) : nullptr;
  return {label, QString::fromStdString(text), colour, f ? std::move(f) : nowhere};
}

// The compiled tree of a reading, or no function when the text is not well formed.
std::function<double(double)> compiled(const Reading& reading) {
  if (!reading.tree) return nullptr;
  return CompiledExpression(*reading.tree);
}

QString superscript(int n) {
  static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
  QString text;
  for (QChar c : QString::number(n)) text += digits[c.digitValue()];
  return text;
}

}  // namespace

CurveFactory readerCurves() {
  return {[](std::string_view typed) { return compiled(Read(typed)); },
          [](std::string_view result) { return compiled(ReadResult(result)); }};
}

QString derivativeLabel(int n) {
  switch (n) {
    case 0:
      return QStringLiteral("f(x)");
    case 1:
      return QStringLiteral("f′(x)");
    case 2:
      return QStringLiteral("f″(x)");
    case 3:
      return QStringLiteral("f‴(x)");
    default:
      return QStringLiteral("f⁽") + superscript(n) + QStringLiteral("⁾(x)");
  }
}

PlotTab::PlotTab(CurveFactory factory, QWidget* parent)
    : DetailsTab(parent),
      factory_(std::move(factory)),
      plot_(new PlotWidget(this)),
      save_(new QPushButton(QStringLiteral("保存图片…"), this)),
      copy_(new QPushButton(QStringLiteral("复制图片"), this)) {
  plot_->setObjectName(QStringLiteral("plot"));
  plot_->setAccessibleName(QStringLiteral("函数与导函数的图像"));
  save_->setObjectName(QStringLiteral("savePicture"));
  copy_->setObjectName(QStringLiteral("copyPicture"));
  auto* hint = new QLabel(
      QStringLiteral("拖动平移，滚轮缩放，双击复原；方向键平移，+ − 缩放，0 复原"), this);
  hint->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(hint, 1);
  buttons->addWidget(save_);
  buttons->addWidget(copy_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(plot_, 1);
  layout->addLayout(buttons);

  connect(save_, &QPushButton::clicked, this, &PlotTab::savePicture);
  connect(copy_, &QPushButton::clicked, plot_, &PlotWidget::copyPicture);
}

QString PlotTab::title() const { return QStringLiteral("图像"); }

void PlotTab::showDifferentiation(const Differentiation& latest) {
  latest_ = latest;
  order_ = 0;
  orderText_.clear();
  rebuildCurves();
}

void PlotTab::showOrder(int n, const std::string& text) {
  order_ = n >= 2 ? n : 0;
  orderText_ = order_ != 0 ? text : std::string();
  rebuildCurves();
}

void PlotTab::rebuildCurves() {
  std::vector<Curve> curves;
  if (latest_) {
    curves.push_back(
        makeCurve(derivativeLabel(0), latest_->input, kFunctionColour, factory_.typed));
    curves.push_back(
        makeCurve(derivativeLabel(1), latest_->result, kDerivativeColour, factory_.result));
    if (order_ != 0) {
      curves.push_back(
          makeCurve(derivativeLabel(order_), orderText_, kHigherOrderColour, factory_.result));
    }
  }
  plot_->setCurves(std::move(curves));
}

void PlotTab::savePicture() {
  QString filter;
  QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("保存图片"), QStringLiteral("图像.png"),
                                   QStringLiteral("PNG 图片 (*.png);;SVG 图片 (*.svg)"), &filter);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) {
    path +=
        filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  }
  if (!plot_->savePicture(path)) {
    QMessageBox::warning(this, QStringLiteral("保存图片"),
                         QStringLiteral("图片未能保存到 ") + QDir::toNativeSeparators(path));
  }
}

}  // namespace quorvel
