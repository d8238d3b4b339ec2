// The plot widget: input events move the model, each move asks for a
// sampling, and one worker thread samples. A sampling still running for the
// same curves is let finish, since its frame stays drawable under any view;
// then one sampling of the model as it stands answers every request made meanwhile.
#include "plot_widget.h"

#include <cmath>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtConcurrent>

#include "plot_painter.h"

namespace quorvel {
namespace {

// A key press pans by this share of the view; + and - zoom by this factor.
constexpr double kKeyPan = 0.1;
constexpr double kKeyZoom = 1.25;
// The zoom of one notch (120 eighths of a degree) of a mouse wheel.
constexpr double kWheelNotchZoom = 1.2;
// How long a sampling may take before the plot says that it is working.
constexpr int kPatienceMs = 200;
// Exported images have this many pixels to a pixel of the screen.
constexpr int kExportScale = 2;

}  // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
  pool_.setMaxThreadCount(1);
  frame_.curves = model_.curves();
  patience_.setSingleShot(true);
  patience_.setInterval(kPatienceMs);
  connect(&patience_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  connect(&watcher_, &QFutureWatcher<Sampling>::finished, this, &PlotWidget::takeSampling);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setCursor(Qt::OpenHandCursor);
  setMinimumSize(240, 160);
}

PlotWidget::~PlotWidget() {
  stop_.request_stop();
  pool_.waitForDone();
}

void PlotWidget::setCurves(std::vector<Curve> curves) {
  stop_.request_stop();
  model_.setCurves(std::move(curves));
  frame_ = {model_.curves(), model_.view(), {}};
  patience_.start();
  request(true);
  update();
}

void PlotWidget::setView(const PlotView& view) {
  model_.setView(view);
  viewMoved();
}

void PlotWidget::resetView() {
  model_.reset();
  viewMoved();
}

bool PlotWidget::isSampling() const { return busy_; }

void PlotWidget::viewMoved() {
  request(false);
  update();
}

void PlotWidget::request(bool fitHome) {
  fitPending_ |= fitHome;
  if (watcher_.isRunning()) {
    waiting_ = true;
  } else {
    start();
  }
}

// Samples the model as it stands now, which answers every request made so far.
void PlotWidget::start() {
  const Request request{model_.curves(), model_.view(), size(), fitPending_};
  waiting_ = fitPending_ = false;
  busy_ = true;
  stop_ = std::stop_source();
  watcher_.setFuture(QtConcurrent::run(&pool_, [request, stop = stop_.get_token()] {
    Sampling sampling;
    PlotView view = request.view;
    if (request.fitHome) sampling.home = view = defaultView(*request.curves, stop);
    sampling.frame = sampleFrame(request.curves, view, plotSize(request.size), stop);
    return sampling;
  }));
}

void PlotWidget::takeSampling() {
  Sampling sampling = watcher_.result();
  // A sampling of curves that have been replaced since is dropped.
  if (sampling.frame.curves == model_.curves()) {
    if (sampling.home) model_.setHomeView(*sampling.home);
    frame_ = std::move(sampling.frame);
    update();
  }
  if (waiting_) return start();
  busy_ = false;
  patience_.stop();
  emit frameReady();
}

void PlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::optional<double> crosshair;
  if (pointer_ && !dragFrom_) crosshair = toPlane(model_.view(), size(), *pointer_).x();
  paintPlot(painter, size(), model_.view(), frame_, crosshair);
  // New curves that take longer than a moment say so; a moved view shows the last curves meanwhile.
  if (isSampling() && frame_.sampled.empty() && !patience_.isActive()) {
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("正在计算图像…"));
  }
}

void PlotWidget::resizeEvent(QResizeEvent*) { request(false); }

void PlotWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
  update();
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
  pointer_ = event->position();
  if (!dragFrom_) {
    update();
    return;
  }
  model_.dragBy(plotPoint(event->position() - *dragFrom_), plotSize(size()));
  dragFrom_ = event->position();
  viewMoved();
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragFrom_.reset();
  setCursor(Qt::OpenHandCursor);
  update();
}

void PlotWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  dragFrom_.reset();
  resetView();
}

void PlotWidget::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return QWidget::wheelEvent(event);
  model_.zoom(std::pow(kWheelNotchZoom, -notches),
              plotPoint(toPlane(model_.view(), size(), event->position())));
  viewMoved();
}

void PlotWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      model_.pan(-kKeyPan, 0);
      break;
    case Qt::Key_Right:
      model_.pan(kKeyPan, 0);
      break;
    case Qt::Key_Up:
      model_.pan(0, kKeyPan);
      break;
    case Qt::Key_Down:
      model_.pan(0, -kKeyPan);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      model_.zoom(1 / kKeyZoom);
      break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      model_.zoom(kKeyZoom);
      break;
    case Qt::Key_0:
      model_.reset();
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  viewMoved();
}

void PlotWidget::leaveEvent(QEvent*) {
  pointer_.reset();
  update();
}

PlotFrame PlotWidget::exactFrame() const {
  if (frame_.curves == model_.curves() && frame_.view == model_.view()) return frame_;
  return sampleFrame(model_.curves(), model_.view(), plotSize(size()));
}

QImage PlotWidget::picture() const {
  return plotImage(size(), model_.view(), exactFrame(), kExportScale);
}

QByteArray PlotWidget::svgPicture() const { return plotSvg(size(), model_.view(), exactFrame()); }

bool PlotWidget::savePicture(const QString& path) const {
  if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    return picture().save(path, "PNG");
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(svgPicture()) >= 0;
}

void PlotWidget::copyPicture() const {
  auto* data = new QMimeData;
  data->setImageData(picture());
  data->setData(QStringLiteral("image/svg+xml"), svgPicture());
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace quorvel
