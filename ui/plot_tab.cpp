// The 图像 tab: the plot, a line on how to move it, and the two export buttons.
#include "plot_tab.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "heap.h"

namespace quorvel {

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
  connect(plot_, &PlotWidget::frameReady, this, &ReturnFreedMemorySoon);
}

QString PlotTab::title() const { return QStringLiteral("图像"); }

void PlotTab::take(const Differentiation& latest) {
  latest_ = latest;
  order_ = 0;
  orderText_.clear();
}

void PlotTab::release() {
  // On screen the new curves follow at once and replace them.
  if (!onScreen()) plot_->setCurves({});
}

void PlotTab::refresh() { rebuildCurves(); }

void PlotTab::showOrder(int n, const std::string& text) {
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
