// The main window: its controls laid out from the design table in twips, the
// differentiate click, and the message boxes of notices and help texts.
#include "frm_main.h"

#include <limits>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include "help_texts.h"

// The icon lives in this static library's resources, which nothing else would
// pull into the program; the macro must be used outside any namespace.
static void initResources() { Q_INIT_RESOURCE(quorvel); }

namespace quorvel {
namespace {

// The design was drawn in twips: 15 twips are one pixel at 96 dots per inch.
constexpr int pixels(int twips) { return twips / 15; }

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// The client area: the outer 7815 twips less a 60-twip border on either side,
// which is exactly where Command1 and Text2 end; in height the row of labels
// (ending at 1260 twips) and below it the 120-twip margin the controls keep at
// the top, since the outer 1380 twips less caption and borders would end at
// Text2's bottom edge and hide the labels.
constexpr int kClientWidthTwips = 7815 - 2 * 60;
constexpr int kClientHeightTwips = 1080 + 180 + 120;

// A label that keeps the size of its text, placed with its top-left corner.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->adjustSize();
  label->move(pixels(left), pixels(top));
  return label;
}

// A label drawn in pure red that reacts to clicks like a link.
void makeLinkLike(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
}

// Shows the wait cursor for as long as it lives.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

FrmMain::FrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  initResources();
  setWindowTitle(QStringLiteral("Quorvel V2.3"));
  setWindowIcon(QIcon(QStringLiteral(":/quorvel.svg")));
  setFixedSize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(twipsRect(120, 120, 6855, 375));
  // A long paste must reach the engine whole; it decides what is too long.
  Text1->setMaxLength(std::numeric_limits<int>::max());

  Command1 = new QPushButton(QStringLiteral("求导"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(twipsRect(7080, 120, 615, 420));
  Command1->setDefault(true);

  Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("结果:"), 120, 720);

  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setGeometry(twipsRect(720, 600, 6975, 375));
  Text2->setReadOnly(true);

  Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("查看说明"), 3360, 1080);
  Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("更新日志"), 4320, 1080);
  Label2 =
      makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Quorvel 开发组 出品"), 5280, 1080);
  for (QLabel* link : {Label3, Label4}) {
    makeLinkLike(link);
    link->installEventFilter(this);
  }

  // Only dialogs give a default button its Enter key, so the window binds it.
  auto* enter = new QShortcut(this);
  enter->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(enter, &QShortcut::activated, Command1, &QPushButton::click);
  connect(Command1, &QPushButton::clicked, this, &FrmMain::differentiate);
  engine_.SetNoticeHandler([this](const std::string& text) { ShowNotice(text); });

  // Load: the example, fully selected so that the first keystroke replaces it.
  Text1->setText(QStringLiteral("sin(x)*x^2"));
  Text1->selectAll();
  Text1->setFocus();

  setGeometry(
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Label3 || watched == Label4) && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* label = static_cast<QLabel*>(watched);
    if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
      showMessage(watched == Label3 ? UsageNote() : VersionHistory());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmMain::differentiate() {
  const std::string input = Text1->text().toStdString();
  std::string result;
  {
    BusyCursor busy;
    result = engine_.Differentiate(input);
  }
  Text2->setText(QString::fromStdString(result));
  // Show where a long result begins rather than where it ends.
  Text2->setCursorPosition(0);
}

void FrmMain::ShowNotice(const std::string& text) {
  // The wait cursor of the running differentiation gives way while the box is up.
  const bool busy = QGuiApplication::overrideCursor() != nullptr;
  if (busy) QGuiApplication::restoreOverrideCursor();
  showMessage(QString::fromStdString(text));
  if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void FrmMain::showMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvel"), text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace quorvel
