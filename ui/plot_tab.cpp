// The 图像 tab: the plot, a line on how to move it, and the two export buttons.
#include "plot_tab.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "heap.h"
#include "texts.h"

namespace quorvel {

// Turns the latest differentiation into curves for the plot widget and exports its picture. take
// and showOrder only record what to draw; rebuildCurves makes the curves from that state through
// the factory and hands them to the plot, which samples them on its own thread.
PlotTab::PlotTab(CurveFactory factory, QWidget* parent)
    : DetailsTab(parent),
      factory_(std::move(factory)),
      plot_(new PlotWidget(this)),
      save_(new QPushButton(QString::fromUtf8(texts::kSavePicture), this)),
      copy_(new QPushButton(QString::fromUtf8(texts::kCopyPicture), this)) {
  plot_->setObjectName(QStringLiteral("plot"));
  plot_->setAccessibleName(QString::fromUtf8(texts::kPlot));
  save_->setObjectName(QStringLiteral("savePicture"));
  copy_->setObjectName(QStringLiteral("copyPicture"));
  auto* hint = new QLabel(QString::fromUtf8(texts::kPlotHint), this);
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
  // The plot emits frameReady only when no further sampling is waiting, so a run of quick pans
  // leads here once, at its end.
  connect(plot_, &PlotWidget::frameReady, this, &ReturnFreedMemorySoon);
}

QString PlotTab::title() const { return QString::fromUtf8(texts::kPlotTab); }

// The higher-order text belongs to the previous input, so it is dropped with it.
void PlotTab::take(const Differentiation& latest) {
  latest_ = latest;
  order_ = 0;
  orderText_.clear();
}

// Empty curves make the plot stop a running sampling and drop its frame; latest_ stays, so
// rebuildCurves can draw it again.
void PlotTab::release() {
  // On screen the new curves follow at once and replace them.
  if (!onScreen()) plot_->setCurves({});
}

void PlotTab::refresh() { rebuildCurves(); }

void PlotTab::showOrder(int n, const std::string& text) {
  // Orders 0 and 1 are already drawn as f and f′: n = 1 stores 0 and no text, n = 3 adds f‴(x).
  order_ = n >= 2 ? n : 0;
  orderText_ = order_ != 0 ? text : std::string();
  refreshWhenOnScreen();
}

void PlotTab::rebuildCurves() {
  if (!latest_) return plot_->setCurves({});
  plot_->setCurves(
      differentiationCurves(factory_, latest_->input, latest_->result, order_, orderText_));
}

void PlotTab::savePicture() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("保存图片"), QString::fromUtf8(texts::kPictureFileName),
      QStringLiteral("PNG 图片 (*.png);;SVG 图片 (*.svg)"), &filter);
  if (path.isEmpty()) return;
  // A typed suffix wins over the chosen filter; "plot" with the SVG filter becomes "plot.svg",
  // from which the widget picks the format.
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
