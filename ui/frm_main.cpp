// The main window: its controls laid out from the design table in twips, the
// differentiate click, the message boxes of notices and help texts, and the
// details window with the warnings on the input.
#include "frm_main.h"

#include <limits>
#include <span>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include "details_window.h"
#include "heap.h"
#include "help_texts.h"
#include "link_label.h"
#include "notice_boxes.h"
#include "result_box.h"
#include "texts.h"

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
QLabel* placeLabel(QLabel* label, const QString& name, int left, int top) {
  label->setObjectName(name);
  label->adjustSize();
  label->move(pixels(left), pixels(top));
  return label;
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
  setWindowTitle(QString::fromUtf8(texts::kWindowTitle));
  setWindowIcon(QIcon(QStringLiteral(":/quorvel.svg")));
  setFixedSize(pixels(kClientWidthTwips), pixels(kClientHeightTwips));

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(twipsRect(120, 120, 6855, 375));
  // A long paste must reach the engine whole; it decides what is too long.
  Text1->setMaxLength(std::numeric_limits<int>::max());
  Text1->setAccessibleName(QString::fromUtf8(texts::kExpression));
  Text1->setAccessibleDescription(QStringLiteral("要求导的 x 的函数，按回车求导"));
  warningMark_ = Text1->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                  QLineEdit::TrailingPosition);
  warningMark_->setObjectName(QStringLiteral("warningMark"));
  warningMark_->setText(QString::fromUtf8(texts::kInputWarnings));
  warningMark_->setVisible(false);
  connect(warningMark_, &QAction::triggered, this, &FrmMain::openDetails);

  Command1 = new QPushButton(QString::fromUtf8(texts::kDifferentiate), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(twipsRect(7080, 120, 615, 420));
  Command1->setDefault(true);

  Label1 = placeLabel(new QLabel(QString::fromUtf8(texts::kResultLabel), this),
                      QStringLiteral("Label1"), 120, 720);

  Text2 = new ResultBox(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setGeometry(twipsRect(720, 600, 6975, 375));
  Text2->setReadOnly(true);
  // Every character the engine returns, up to its own limit, is shown and copied.
  Text2->setMaxLength(std::numeric_limits<int>::max());
  Text2->setAccessibleName(QString::fromUtf8(texts::kResult));
  Text2->setAccessibleDescription(QStringLiteral("导数，只读，可以选中并复制"));

  Label5 = placeLabel(
      new LinkLabel(QString::fromUtf8(texts::kDetailsLink), this, [this] { openDetails(); }),
      QStringLiteral("Label5"), 2400, 1080);
  Label3 = placeLabel(new LinkLabel(QString::fromUtf8(texts::kUsageLink), this,
                                    [this] { showMessage(UsageNote()); }),
                      QStringLiteral("Label3"), 3360, 1080);
  Label4 = placeLabel(new LinkLabel(QString::fromUtf8(texts::kHistoryLink), this,
                                    [this] { showMessage(VersionHistory()); }),
                      QStringLiteral("Label4"), 4320, 1080);
  Label2 = placeLabel(new QLabel(QString::fromUtf8(texts::kCredit), this), QStringLiteral("Label2"),
                      5280, 1080);

  // The links follow the boxes from left to right.
  QWidget* const chain[] = {Text1, Command1, Text2, Label5, Label3, Label4};
  for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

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

void FrmMain::closeEvent(QCloseEvent* event) {
  if (details_ != nullptr) details_->close();
  QWidget::closeEvent(event);
}

void FrmMain::differentiate() {
  ++generation_;
  notices_.clear();
  std::string input = Text1->text().toStdString();
  std::string result;
  {
    BusyCursor busy;
    result = engine_.Differentiate(input);
  }
  showRemainingNotices();
  Text2->setText(QString::fromStdString(result));
  // Show where a long result begins rather than where it ends.
  Text2->setCursorPosition(0);
  // The engine's texts of a long input are freed now.
  ReturnFreedMemorySoon();

  latest_ = Differentiation{std::move(input), std::move(result), std::move(notices_)};
  notices_.clear();
  // The details come after the result is on the screen, and only for the latest input.
  QTimer::singleShot(0, this, [this, generation = generation_] {
    if (generation == generation_) followLatest();
  });
}

void FrmMain::ShowNotice(const std::string& text) {
  notices_.push_back(text);
  // The first notices each open a box at once; the rest wait for one last box.
  if (notices_.size() > kNoticesOneByOne) return;
  // The wait cursor of the running differentiation gives way while the box is up.
  const bool busy = QGuiApplication::overrideCursor() != nullptr;
  if (busy) QGuiApplication::restoreOverrideCursor();
  showMessage(QString::fromStdString(text));
  if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void FrmMain::showRemainingNotices() {
  if (notices_.size() <= kNoticesOneByOne) return;
  showMessage(
      QString::fromStdString(RemainingNoticesText(std::span(notices_).subspan(kNoticesOneByOne))));
}

void FrmMain::showMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvel"), text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void FrmMain::followLatest() {
  warnings_ = warningSource_ ? warningSource_(*latest_) : std::vector<Warning>{};
  showWarningMark();
  if (details_ != nullptr && details_->isVisible()) showInDetails();
}

// A mark in the input box, never a box of its own: the user keeps typing.
void FrmMain::showWarningMark() {
  const QString text = QString::fromStdString(WarningsText(warnings_));
  warningMark_->setToolTip(text);
  warningMark_->setVisible(!warnings_.empty());
  Text1->setToolTip(text);
}

void FrmMain::openDetails() {
  if (details_ == nullptr) {
    details_ = new DetailsWindow(this);
    connect(Text1, &QLineEdit::textChanged, details_, &DetailsWindow::followInput);
    details_->followInput(Text1->text());
  }
  if (latest_ && generationInDetails_ != generation_) showInDetails();
  details_->show();
  details_->raise();
  details_->activateWindow();
}

void FrmMain::showInDetails() {
  generationInDetails_ = generation_;
  details_->showDifferentiation(*latest_, warnings_);
}

}  // namespace quorvel
