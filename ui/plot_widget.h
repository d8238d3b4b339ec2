// PlotWidget: the plot on screen. The mouse and the keys move its PlotModel;
// sampling runs on a worker thread of its own, and paintEvent only draws the
// latest sampled frame, so that panning never waits for the curves.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include "plot_qt.h"

namespace quorvel {

class PlotWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PlotWidget(QWidget* parent = nullptr);
  ~PlotWidget() override;

  // New curves: drops the sampling of the old ones and fits the default view.
  void setCurves(std::vector<Curve> curves);
  const PlotModel& model() const { return model_; }
  void setView(const PlotView& view);
  void resetView();

  // Whether a sampling is running or waiting; frameReady() follows its end.
  bool isSampling() const;
  // The latest sampled frame, for the curves of the last setCurves once sampling ends.
  const PlotFrame& frame() const { return frame_; }

  // The picture as it stands, sampled for exactly this view; PNG or SVG by the name's suffix.
  QImage picture() const;
  QByteArray svgPicture() const;
  bool savePicture(const QString& path) const;
  // Puts the picture on the clipboard, as an image and as SVG.
  void copyPicture() const;

  QSize sizeHint() const override { return {640, 420}; }

 signals:
  void frameReady();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Request {
    CurveSet curves;
    PlotView view;
    QSize size;
    bool fitHome = false;
  };
  struct Sampling {
    std::optional<PlotView> home;
    PlotFrame frame;
  };

  void viewMoved();
  void request(bool fitHome);
  void start();
  void takeSampling();
  PlotFrame exactFrame() const;

  PlotModel model_;
  PlotFrame frame_;
  QThreadPool pool_;
  QFutureWatcher<Sampling> watcher_;
  std::stop_source stop_;
  bool busy_ = false;        // from a sampling's start to the end of the last one asked for
  bool waiting_ = false;     // a request came while a sampling ran
  bool fitPending_ = false;  // the next sampling fits the default view first
  // Long samplings say so on the plot once this runs out.
  QTimer patience_;
  std::optional<QPointF> dragFrom_;
  std::optional<QPointF> pointer_;
};

}  // namespace quorvel
