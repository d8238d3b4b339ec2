// The main window played like a user: typing, Enter and clicks on the real
// window, with every message box it opens closed by the test.
#include <memory>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "frm_main.h"
#include "help_texts.h"

namespace {

// How a test asks for a differentiation.
enum class Trigger { EnterInText1, KeypadEnterInText1, EnterInText2, ClickCommand1 };

// What a modal message box showed when the test closed it.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  bool ownedByWindow;
  bool cursorRestored;
};

// Presses OK on every modal message box that opens while it lives, and records each.
class BoxCloser {
 public:
  explicit BoxCloser(QWidget* window) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_,
                     [this, window] { closeActiveBox(window); });
    timer_.start(10);
  }

  QStringList texts() const {
    QStringList result;
    for (const SeenBox& box : seen) result << box.text;
    return result;
  }

  QList<SeenBox> seen;

 private:
  void closeActiveBox(QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                 box->parentWidget() == window, QGuiApplication::overrideCursor() == nullptr});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->done(0);
  }

  QTimer timer_;
};

}  // namespace

Q_DECLARE_METATYPE(Trigger)

class FrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startState();
  void controls_data();
  void controls();
  void windowIsFixedAndCentred();
  void differentiates_data();
  void differentiates();
  void noticesComeInOrder_data();
  void noticesComeInOrder();
  void redLabelOpensItsText_data();
  void redLabelOpensItsText();
  void resultBoxIsReadOnlyButCopyable();
  void longPasteIsKeptWhole();

 private:
  void checkBoxes(const BoxCloser& closer);

  std::unique_ptr<quorvel::FrmMain> window_;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QLineEdit* Text2 = nullptr;
};

void FrmMainTest::init() {
  window_ = std::make_unique<quorvel::FrmMain>();
  Text1 = window_->findChild<QLineEdit*>("Text1");
  Command1 = window_->findChild<QPushButton*>("Command1");
  Text2 = window_->findChild<QLineEdit*>("Text2");
  QVERIFY(Text1 && Command1 && Text2);
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void FrmMainTest::cleanup() { window_.reset(); }

// Every box was a notice-style box of the window, and the wait cursor was off while it was up.
void FrmMainTest::checkBoxes(const BoxCloser& closer) {
  for (const SeenBox& box : closer.seen) {
    QCOMPARE(box.title, QString("Quorvel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::Ok);
    QVERIFY(box.ownedByWindow);
    QVERIFY(box.cursorRestored);
  }
}

void FrmMainTest::startState() {
  QCOMPARE(window_->windowTitle(), QString("Quorvel V2.3"));
  QCOMPARE(Text1->text(), QString("sin(x)*x^2"));
  QCOMPARE(Text1->selectionStart(), 0);
  QCOMPARE(Text1->selectedText(), Text1->text());
  QVERIFY(Text1->hasFocus());
  QCOMPARE(Text2->text(), QString());
  QVERIFY(Command1->isDefault());
}

void FrmMainTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<QSize>("size");  // invalid: sized to its text

  QTest::newRow("Text1") << "Text1"
                         << "QLineEdit"
                         << "sin(x)*x^2" << QPoint(8, 8) << QSize(457, 25);
  QTest::newRow("Command1") << "Command1"
                            << "QPushButton"
                            << "求导" << QPoint(472, 8) << QSize(41, 28);
  QTest::newRow("Label1") << "Label1"
                          << "QLabel"
                          << "结果:" << QPoint(8, 48) << QSize();
  QTest::newRow("Text2") << "Text2"
                         << "QLineEdit"
                         << "" << QPoint(48, 40) << QSize(465, 25);
  QTest::newRow("Label3") << "Label3"
                          << "QLabel"
                          << "查看说明" << QPoint(224, 72) << QSize();
  QTest::newRow("Label4") << "Label4"
                          << "QLabel"
                          << "更新日志" << QPoint(288, 72) << QSize();
  QTest::newRow("Label2") << "Label2"
                          << "QLabel"
                          << "Quorvel 开发组 出品" << QPoint(352, 72) << QSize();
}

void FrmMainTest::controls() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QPoint, position);
  QFETCH(QSize, size);

  auto* control = window_->findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->metaObject()->className(), kind);
  QCOMPARE(control->property("text").toString(), text);
  QCOMPARE(control->pos(), position);
  QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
  QVERIFY(control->isVisible());
  QVERIFY(window_->rect().contains(control->geometry()));
}

void FrmMainTest::windowIsFixedAndCentred() {
  QCOMPARE(window_->size(), QSize(513, 92));
  QCOMPARE(window_->minimumSize(), window_->size());
  QCOMPARE(window_->maximumSize(), window_->size());
  QVERIFY(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!window_->windowIcon().isNull());

  const QPoint offCentre =
      window_->geometry().center() - window_->screen()->availableGeometry().center();
  QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
           qPrintable(QString("off centre by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void FrmMainTest::differentiates_data() {
  QTest::addColumn<QTestEventList>("typing");
  QTest::addColumn<Trigger>("trigger");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");

  const QTestEventList none;
  QTestEventList cubic;
  cubic.addKeyClicks("2x^3");
  QTestEventList emptied;
  emptied.addKeyClick(Qt::Key_Delete);

  const char* example = "sin(x)*x^2";
  const char* exampleResult = "cos(x)*x^2+2*x*sin(x)";
  QTest::newRow("example, Enter") << none << Trigger::EnterInText1 << example << exampleResult;
  QTest::newRow("example, keypad Enter")
      << none << Trigger::KeypadEnterInText1 << example << exampleResult;
  QTest::newRow("example, button") << none << Trigger::ClickCommand1 << example << exampleResult;
  QTest::newRow("typed 2x^3, button") << cubic << Trigger::ClickCommand1 << "2x^3"
                                      << "6*x^2";
  QTest::newRow("typed 2x^3, Enter in result box") << cubic << Trigger::EnterInText2 << "2x^3"
                                                   << "6*x^2";
  QTest::newRow("emptied, Enter") << emptied << Trigger::EnterInText1 << ""
                                  << "0";
}

void FrmMainTest::differentiates() {
  QFETCH(QTestEventList, typing);
  QFETCH(Trigger, trigger);
  QFETCH(QString, input);
  QFETCH(QString, result);

  typing.simulate(Text1);
  switch (trigger) {
    case Trigger::EnterInText1:
      QTest::keyClick(Text1, Qt::Key_Return);
      break;
    case Trigger::KeypadEnterInText1:
      QTest::keyClick(Text1, Qt::Key_Enter, Qt::KeypadModifier);
      break;
    case Trigger::EnterInText2:
      QTest::keyClick(Text2, Qt::Key_Return);
      break;
    case Trigger::ClickCommand1:
      QTest::mouseClick(Command1, Qt::LeftButton);
      break;
  }

  QCOMPARE(Text2->text(), result);
  QCOMPARE(Text1->text(), input);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void FrmMainTest::noticesComeInOrder_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QStringList>("notices");
  QTest::addColumn<QString>("result");

  QTest::newRow("unknown function") << "foo(x)" << QStringList{"未知函数:foo"} << "?";
  QTest::newRow("unknown functions, outer first")
      << "foo(bar(x))" << QStringList{"未知函数:foo", "未知函数:bar"} << "?^2";
  QTest::newRow("unknown function, then division by zero")
      << "abs(x)/0" << QStringList{"未知函数:abs", "不能被零除"} << "0/0";

  // Deep enough to recurse on the engine's own stack: its notices still open
  // on the window's thread, one after another.
  QStringList many;
  for (int i = 0; i < 100; ++i) many << "未知函数:foo";
  many << "不能被零除";
  QTest::newRow("deep input") << QString("foo(x)+").repeated(100) + "x/0" << many
                              << "?*2" + QString("+?").repeated(98) + "+0/0";
  QTest::newRow("result too long")
      << QString("x*").repeated(2000) + "x" << QStringList{"结果过长"} << "";
}

void FrmMainTest::noticesComeInOrder() {
  QFETCH(QString, input);
  QFETCH(QStringList, notices);
  QFETCH(QString, result);

  BoxCloser closer(window_.get());
  QTest::keyClicks(Text1, input);
  QTest::keyClick(Text1, Qt::Key_Return);

  QCOMPARE(closer.texts(), notices);
  checkBoxes(closer);
  QCOMPARE(Text2->text(), result);
  QCOMPARE(Text1->text(), input);
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void FrmMainTest::redLabelOpensItsText_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");

  QTest::newRow("Label3, usage note") << "Label3" << quorvel::UsageNote();
  QTest::newRow("Label4, version history") << "Label4" << quorvel::VersionHistory();
}

void FrmMainTest::redLabelOpensItsText() {
  QFETCH(QString, name);
  QFETCH(QString, text);

  auto* label = window_->findChild<QLabel*>(name);
  QVERIFY(label);
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

  BoxCloser closer(window_.get());
  QTest::mouseClick(label, Qt::LeftButton);

  QCOMPARE(closer.texts(), QStringList{text});
  checkBoxes(closer);
  QCOMPARE(Text1->text(), QString("sin(x)*x^2"));
  QCOMPARE(Text2->text(), QString());
}

void FrmMainTest::resultBoxIsReadOnlyButCopyable() {
  QTest::keyClick(Text1, Qt::Key_Return);
  const QString result = Text2->text();
  QVERIFY(!result.isEmpty());

  QVERIFY(Text2->isReadOnly());
  Text2->setFocus();
  QTest::keyClicks(Text2, "1+");
  QTest::keyClick(Text2, Qt::Key_Backspace);
  QCOMPARE(Text2->text(), result);

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(Text2, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Text2, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), result);
}

void FrmMainTest::longPasteIsKeptWhole() {
  const QString expression = QString("x+").repeated(20000) + "x";
  QGuiApplication::clipboard()->setText(expression);

  QTest::keyClick(Text1, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(Text1->text().size(), expression.size());
  QCOMPARE(Text1->text(), expression);
}

QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
