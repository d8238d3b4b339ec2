// The main window played like a user: typing, Enter and clicks on the real
// window, with every message box it opens closed by the test.
#include <memory>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "box_closer.h"
#include "frm_main.h"
#include "help_texts.h"
#include "version.h"

namespace {

// n distinct names of unknown functions, without an x.
QStringList unknownNames(int n) {
  // Leaving out x gives 25 letters, so the names count in base 25: i = 0 is qaa, 24 is qaz, 25 is
  // qba, and 59, the last one asked for here, is qcj. They stay distinct up to n = 625; beyond
  // that the first index would run past the end of letters.
  const QString letters = "abcdefghijklmnopqrstuvwyz";
  QStringList names;
  for (int i = 0; i < n; ++i)
    names << QString("q") + letters[i / letters.size()] + letters[i % letters.size()];
  return names;
}

// Counts the paint events of a widget while it lives.
struct PaintCounter : QObject {
  // As an event filter the counter sees each event before the widget does. Qt drops a filter
  // object when it is destroyed, so the counter may go out of scope before the widget.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False passes the event on, so the widget still paints as usual while it is being counted.
    return false;
  }
  int count = 0;
};

// How a test asks for a differentiation.
enum class Trigger { EnterInText1, KeypadEnterInText1, EnterInText2, ClickCommand1 };

}  // namespace

// Lets addColumn and QFETCH carry a Trigger inside a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Trigger)

class FrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init before and cleanup after every test function, and again for each data row,
  // so no row sees text, focus or a details window left by another.
  void init();
  void cleanup();

  // QtTest runs these slots in the order declared. A slot ending in _data is not a test itself: it
  // fills the table for the slot of the same name, which then runs once per row.
  void startState();
  void controls_data();
  void controls();
  void windowIsFixedAndCentred();
  void differentiates_data();
  void differentiates();
  void noticesComeInOrder_data();
  void noticesComeInOrder();
  void noticeFloodEndsInOneBox_data();
  void noticeFloodEndsInOneBox();
  void redLabelOpensItsText_data();
  void redLabelOpensItsText();
  void resultBoxIsReadOnlyButCopyable();
  void longPasteIsKeptWhole();
  void longestResultIsKeptWhole();
  void longResultLooksAndActsAsAPlainBox();
  void tabReachesEveryLink_data();
  void tabReachesEveryLink();
  void focusedLinkIsMarked();
  void accessibleControls_data();
  void accessibleControls();
  void screenReaderPressesLink();

 private:
  // Kept out of the slots so that QtTest does not take it for a test.
  void checkBoxes(const BoxCloser& closer);

  std::unique_ptr<quorvel::FrmMain> window_;
  // These three are borrowed: window_ owns the widgets, and init looks them up again for each new
  // window. After cleanup they dangle until the next init.
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QLineEdit* Text2 = nullptr;
};

void FrmMainTest::init() {
  window_ = std::make_unique<quorvel::FrmMain>();
  Text1 = window_->findChild<QLineEdit*>("Text1");
  Command1 = window_->findChild<QPushButton*>("Command1");
  Text2 = window_->findChild<QLineEdit*>("Text2");
  // A failed check in init keeps QtTest from running the test function, so the tests use these
  // pointers without checking them again.
  QVERIFY(Text1 && Command1 && Text2);
  window_->show();
  // Keyboard focus is only given to a widget in an active window, and the tests on focus, Tab and
  // selections rely on it.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void FrmMainTest::cleanup() { window_.reset(); }

// Every box was a notice-style box of the window, and the wait cursor was off while it was up.
void FrmMainTest::checkBoxes(const BoxCloser& closer) {
  // An empty list passes, so callers compare closer.texts() with the expected boxes first. A
  // failed check here returns from this method only; the test is marked as failed, but the caller
  // runs on.
  for (const SeenBox& box : closer.seen) {
    QCOMPARE(box.title, QString("Quorvel"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::Ok);
    QVERIFY(box.ownedByWindow);
    QVERIFY(box.cursorRestored);
  }
}

void FrmMainTest::startState() {
  QCOMPARE(window_->windowTitle(), QString("Quorvel V") + quorvel::kShortVersion);
  QCOMPARE(Text1->text(), QString("sin(x)*x^2"));
  // The whole example is selected, so the first key typed or the first paste replaces it. Later
  // tests rely on this when they send keys to Text1 without clearing it.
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
  QTest::newRow("Label5") << "Label5"
                          << "QLabel"
                          << "求导详情" << QPoint(160, 72) << QSize();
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
  // The name comes from the nearest class with its own meta-object, so a subclass of QLineEdit
  // without Q_OBJECT still counts as a QLineEdit here.
  QCOMPARE(control->metaObject()->className(), kind);
  QCOMPARE(control->property("text").toString(), text);
  QCOMPARE(control->pos(), position);
  QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
  QVERIFY(control->isVisible());
  // The fit is exact on the right: Command1 ends at 472 + 41 = 513 and Text2 at 48 + 465 = 513,
  // the full width of the window. One pixel more on either would fail.
  QVERIFY(window_->rect().contains(control->geometry()));
}

void FrmMainTest::windowIsFixedAndCentred() {
  QCOMPARE(window_->size(), QSize(513, 92));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  QCOMPARE(window_->minimumSize(), window_->size());
  QCOMPARE(window_->maximumSize(), window_->size());
  QVERIFY(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!window_->windowIcon().isNull());

  const QPoint offCentre =
      window_->geometry().center() - window_->screen()->availableGeometry().center();
  // QRect::center() works in whole pixels, so a window and a screen of unlike parity can be half a
  // pixel apart at best; one pixel of difference is accepted.
  QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
           qPrintable(QString("off centre by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void FrmMainTest::differentiates_data() {
  QTest::addColumn<QTestEventList>("typing");
  QTest::addColumn<Trigger>("trigger");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("result");

  // The events are replayed into Text1 while the example is still selected. No events keep the
  // example, typing 2x^3 replaces it, and a single Delete empties the box.
  const QTestEventList none;
  QTestEventList cubic;
  cubic.addKeyClicks("2x^3");
  QTestEventList emptied;
  emptied.addKeyClick(Qt::Key_Delete);

  const char* example = "sin(x)*x^2";
  // The product rule with the factors in the engine's own order: cos(x) times x^2, then 2*x times
  // sin(x). The comparison is by text, so an equal form written another way would fail.
  const char* exampleResult = "cos(x)*x^2+2*x*sin(x)";
  QTest::newRow("example, Enter") << none << Trigger::EnterInText1 << example << exampleResult;
  QTest::newRow("example, keypad Enter")
      << none << Trigger::KeypadEnterInText1 << example << exampleResult;
  QTest::newRow("example, button") << none << Trigger::ClickCommand1 << example << exampleResult;
  QTest::newRow("typed 2x^3, button") << cubic << Trigger::ClickCommand1 << "2x^3"
                                      << "6*x^2";
  QTest::newRow("typed 2x^3, Enter in result box") << cubic << Trigger::EnterInText2 << "2x^3"
                                                   << "6*x^2";
  // Empty input has a result of its own, 0, and does not leave the result box blank.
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
      // Qt tells the two keys apart: Key_Return is the main one, Key_Enter with the keypad
      // modifier the one on the number block. Both must start a differentiation.
      QTest::keyClick(Text1, Qt::Key_Enter, Qt::KeypadModifier);
      break;
    case Trigger::EnterInText2:
      QTest::keyClick(Text2, Qt::Key_Return);
      break;
    case Trigger::ClickCommand1:
      QTest::mouseClick(Command1, Qt::LeftButton);
      break;
  }

  // Read straight after the simulated event with no waiting, so the result must be in the box by
  // the time the key press or click has been handled.
  QCOMPARE(Text2->text(), result);
  QCOMPARE(Text1->text(), input);
  // Null means that every override cursor set during the work has been taken off again.
  QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void FrmMainTest::noticesComeInOrder_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QStringList>("notices");
  QTest::addColumn<QString>("result");

  QTest::newRow("unknown function") << "foo(x)" << QStringList{"未知函数:foo"} << "?";
  // Each unknown derivative is written as ?, and the chain rule multiplies the outer one by the
  // inner one, which gives ?^2.
  QTest::newRow("unknown functions, outer first")
      << "foo(bar(x))" << QStringList{"未知函数:foo", "未知函数:bar"} << "?^2";
  QTest::newRow("unknown function, then division by zero")
      << "abs(x)/0" << QStringList{"未知函数:abs", "不能被零除"} << "0/0";

  // Deep enough to recurse on the engine's own stack: its first notices still
  // open on the window's thread, one after another, and the rest in one box.
  QStringList deep(10, "未知函数:foo");
  // The input raises 100 notices for foo and one for the division, 101 in all. Ten get boxes of
  // their own, which leaves 91: 90 more for foo and the division. The last box counts all 91 but
  // lists each different text once.
  deep << "另有 91 条提示：\n未知函数:foo\n不能被零除";
  // Of the hundred ? terms the first two are gathered into ?*2 and the other 98 follow one by one;
  // x/0 adds the closing 0/0.
  QTest::newRow("deep input") << QString("foo(x)+").repeated(100) + "x/0" << deep
                              << "?*2" + QString("+?").repeated(98) + "+0/0";
  // A product of 2001 factors goes over the limit on length: one notice says so, and the result
  // box stays empty rather than holding part of a result.
  QTest::newRow("result too long")
      << QString("x*").repeated(2000) + "x" << QStringList{"结果过长"} << "";
}

namespace {

// n calls of distinct unknown functions, joined by "+", and the notice of each.
QString unknownCalls(int n) {
  QStringList calls;
  for (const QString& name : unknownNames(n)) calls << name + "(x)";
  return calls.join('+');
}

}  // namespace

void FrmMainTest::noticeFloodEndsInOneBox_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QStringList>("boxes");

  // Sixty are more than any row needs; the longest one uses 31. unknownCalls takes its names from
  // the same start of the sequence, so notices[i] belongs to call i.
  const QStringList names = unknownNames(60);
  QStringList notices;
  for (const QString& name : names) notices << "未知函数:" + name;
  const QStringList firstTen = notices.mid(0, 10);

  QTest::newRow("ten notices, ten boxes") << unknownCalls(10) << firstTen;
  // The smallest input with a closing box: ten notices open singly, and the eleventh is already
  // announced as one more, not shown as a plain notice.
  QTest::newRow("eleven notices") << unknownCalls(11)
                                  << firstTen + QStringList{"另有 1 条提示：\n" + notices[10]};
  QTest::newRow("twenty remaining, all listed")
      << unknownCalls(30)
      << firstTen + QStringList{"另有 20 条提示：\n" + notices.mid(10, 20).join('\n')};
  // The closing box lists at most twenty lines. With 31 notices 21 remain, so the heading says 21,
  // notices 10 to 29 are listed, and the dots stand for the last.
  QTest::newRow("twenty-one remaining, cut")
      << unknownCalls(31)
      << firstTen + QStringList{"另有 21 条提示：\n" + notices.mid(10, 20).join('\n') + "\n……"};
  // 12 + 12 + 1 = 25 notices, of which 15 remain after the first ten. Their first appearances give
  // the order: names 10 and 11, then names 0 to 9 from the second round, then the division. Names
  // 10 and 11 come round again and are counted but not listed, so 15 notices make 13 lines. Names
  // already shown in boxes of their own are listed again.
  QTest::newRow("repeats listed once, counted each time")
      << unknownCalls(12) + "+" + unknownCalls(12) + "+x/0"
      << firstTen + QStringList{"另有 15 条提示：\n" + notices.mid(10, 2).join('\n') + "\n" +
                                firstTen.join('\n') + "\n不能被零除"};
}

// However many notices an input raises, the user closes at most eleven boxes,
// and the result is the engine's.
void FrmMainTest::noticeFloodEndsInOneBox() {
  QFETCH(QString, input);
  QFETCH(QStringList, boxes);

  quorvel::DaoEngine reference;
  // The notices are dropped here, since only the text of the result is wanted for comparison.
  reference.SetNoticeHandler([](const std::string&) {});
  const QString result = QString::fromStdString(reference.Differentiate(input.toStdString()));

  // The closer has to be there before Enter: the boxes open while the key press is being handled,
  // and closer.texts() is compared as soon as it returns.
  BoxCloser closer(window_.get());
  Text1->setText(input);
  QTest::keyClick(Text1, Qt::Key_Return);

  QCOMPARE(closer.texts(), boxes);
  checkBoxes(closer);
  QCOMPARE(Text2->text(), result);
}

void FrmMainTest::noticesComeInOrder() {
  QFETCH(QString, input);
  QFETCH(QStringList, notices);
  QFETCH(QString, result);

  BoxCloser closer(window_.get());
  // Typed key by key over the selected example; the check of Text1 below shows that nothing was
  // lost or changed on the way.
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
  // The untouched example and the empty result show that the click opened the text without also
  // differentiating.
  QCOMPARE(Text1->text(), QString("sin(x)*x^2"));
  QCOMPARE(Text2->text(), QString());
}

void FrmMainTest::resultBoxIsReadOnlyButCopyable() {
  QTest::keyClick(Text1, Qt::Key_Return);
  const QString result = Text2->text();
  QVERIFY(!result.isEmpty());

  QVERIFY(Text2->isReadOnly());
  Text2->setFocus();
  // Both an insertion and a deletion are tried, and neither may change the result.
  QTest::keyClicks(Text2, "1+");
  QTest::keyClick(Text2, Qt::Key_Backspace);
  QCOMPARE(Text2->text(), result);

  // Emptied first, so that text left from an earlier copy cannot make the comparison pass.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(Text2, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Text2, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), result);
}

void FrmMainTest::longPasteIsKeptWhole() {
  // 40,001 characters, more than the 32,767 a QLineEdit holds by default, so the paste would be
  // cut if the box kept that limit.
  const QString expression = QString("x+").repeated(20000) + "x";
  QGuiApplication::clipboard()->setText(expression);

  QTest::keyClick(Text1, Qt::Key_V, Qt::ControlModifier);

  QCOMPARE(Text1->text().size(), expression.size());
  QCOMPARE(Text1->text(), expression);
}

// The largest result the engine's limit allows: x*x*…*x with 1022 factors, whose
// derivative has 1,047,541 characters, plus a constant that fills it up to the limit.
void FrmMainTest::longestResultIsKeptWhole() {
  // 1021 times "x*" and a last x make the 1022 factors. The term x*k…k adds a plus sign and its
  // 1034 letters k to the derivative: 1,047,541 + 1 + 1034 = 1,048,576 characters.
  const QString product = QString("x*").repeated(1021) + "x";
  const QString input = product + "+x*" + QString("k").repeated(1034);
  quorvel::DaoEngine reference;
  const QString result = QString::fromStdString(reference.Differentiate(input.toStdString()));
  // Guards the test's own premise: if the engine's limit or its way of writing products changes,
  // this fails first and the lengths above must be worked out anew.
  QCOMPARE(result.size(), qsizetype(quorvel::DaoEngine::kMaxTextLength));

  Text1->setText(input);
  QTest::keyClick(Text1, Qt::Key_Return);
  // The sizes are compared first, so a cut result is reported as two numbers before the texts of a
  // million characters are compared.
  QCOMPARE(Text2->text().size(), result.size());
  QCOMPARE(Text2->text(), result);

  // The window keeps answering: it paints, moves through the text and copies all of it.
  QVERIFY(!window_->grab().isNull());
  Text2->setFocus();
  QTest::keyClick(Text2, Qt::Key_End);
  QCOMPARE(Text2->cursorPosition(), result.size());
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(Text2, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Text2, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), result);

  // Typing the next expression leaves the long result alone: not one repaint of it.
  Text1->setFocus();
  // Moving the focus repaints the box that loses it. That paint has to be dealt with before the
  // counter is set up, or it would be counted as caused by the typing.
  QCoreApplication::processEvents();
  PaintCounter paints(Text2);
  QTest::keyClicks(Text1, "x^2+1");
  // Paint events are queued, so they must be delivered before the count means anything.
  QCoreApplication::processEvents();
  QCOMPARE(paints.count, 0);
}

// Past a few thousand characters the result box draws only what is in view; it looks
// and answers the mouse and the keys as a plain box with the same text.
void FrmMainTest::longResultLooksAndActsAsAPlainBox() {
  QString result;
  // Numbered terms, +0*x^0+1*x^1+2*x^2 and so on, make each stretch of the text different, so a
  // view shifted by a few characters shows in the pictures and selections. A text of equal terms
  // could hide it.
  for (int i = 0; result.size() < 20000; ++i) result += QString("+%1*x^%2").arg(i).arg(i % 7);
  // A child of the same window, with the same geometry and the read-only state, so that only the
  // way of drawing can differ. The window deletes it.
  auto* plain = new QLineEdit(window_.get());
  plain->setGeometry(Text2->geometry());
  plain->setReadOnly(true);
  plain->setMaxLength(result.size());
  for (QLineEdit* box : {Text2, plain}) {
    box->setText(result);
    // setText leaves the cursor at the end, which would scroll both boxes there; the comparison is
    // to begin at the start of the text.
    box->setCursorPosition(0);
  }
  plain->show();
  QCOMPARE(Text2->grab().toImage(), plain->grab().toImage());

  // The same characters under the same clicks (a box loses its selection with the focus).
  const int y = Text2->height() / 2;
  QStringList selected;
  for (QLineEdit* box : {Text2, plain}) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(57, y));
    // A click sets the cursor and a Shift-click extends the selection to the second point, so both
    // ends depend on how each box maps pixels to characters.
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(301, y));
    selected << QString::number(box->selectionStart()) + ":" + box->selectedText();
  }
  // Two empty selections would be equal as well; this makes sure that the clicks selected
  // something.
  QVERIFY(selected[0].size() > 10);
  QCOMPARE(selected[0], selected[1]);

  // A selection in view is drawn as the plain box draws it.
  QList<QImage> looks;
  for (QLineEdit* box : {Text2, plain}) {
    box->setFocus();
    box->setSelection(3, 40);
    looks << box->grab().toImage();
  }
  QCOMPARE(looks[0], looks[1]);
  // The plain box lies over Text2 and had the focus last; from here on only Text2 is tested.
  plain->hide();

  // The view follows the cursor to the end and back.
  Text2->setFocus();
  Text2->setCursorPosition(0);
  const QImage start = Text2->grab().toImage();
  QTest::keyClick(Text2, Qt::Key_End);
  QCOMPARE(Text2->cursorPosition(), result.size());
  QVERIFY(Text2->grab().toImage() != start);
  // Shift+End at the end selects nothing, so Shift+Left then takes in exactly the last character.
  QTest::keyClick(Text2, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(Text2, Qt::Key_Left, Qt::ShiftModifier);
  QCOMPARE(Text2->selectedText(), result.right(1));
  QTest::keyClick(Text2, Qt::Key_Home);
  // Back at the start the picture must be the same to the pixel, so scrolling leaves nothing
  // behind.
  QCOMPARE(Text2->grab().toImage(), start);
}

void FrmMainTest::tabReachesEveryLink_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("tabs");  // from the input box
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("box");  // empty: the details window opens

  for (const auto& [key, keyName] :
       {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Enter, "keypad Enter"},
        std::pair{Qt::Key_Space, "Space"}}) {
    // Two stops lie between Text1 and the first link, so Label5 is the third Tab, Label3 the
    // fourth and Label4 the fifth.
    QTest::addRow("Label5, %s", keyName) << "Label5" << 3 << int(key) << QString();
    QTest::addRow("Label3, %s", keyName) << "Label3" << 4 << int(key) << quorvel::UsageNote();
    QTest::addRow("Label4, %s", keyName) << "Label4" << 5 << int(key) << quorvel::VersionHistory();
  }
}

// Tab goes through the boxes and then the links from left to right; Enter or Space opens a link
// without differentiating.
void FrmMainTest::tabReachesEveryLink() {
  QFETCH(QString, name);
  QFETCH(int, tabs);
  QFETCH(int, key);
  QFETCH(QString, box);

  // The focus moves with each press, so every Tab goes to the widget that has it at that moment.
  for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto* link = window_->findChild<QLabel*>(name);
  QCOMPARE(QApplication::focusWidget(), link);

  BoxCloser closer(window_.get());
  const auto modifier = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(link, Qt::Key(key), modifier);

  auto* details = window_->findChild<QWidget*>("DetailsWindow");
  if (box.isEmpty()) {
    QVERIFY(details && details->isVisible());
    QCOMPARE(closer.texts(), QStringList());
  } else {
    QCOMPARE(closer.texts(), QStringList{box});
    // The details window may not have been made yet, in which case findChild gives null; that
    // counts as not open.
    QVERIFY(!details || !details->isVisible());
  }
  // Still empty, so the key that opened the link did not also set off the default button.
  QCOMPARE(Text2->text(), QString());
}

// A link with the keyboard focus looks different from one without.
void FrmMainTest::focusedLinkIsMarked() {
  auto* link = window_->findChild<QLabel*>("Label3");
  // Taken while Text1 still has the focus, as it does after init.
  const QImage unfocused = link->grab().toImage();
  // Four Tabs from Text1 lead to Label3, as in the rows of tabReachesEveryLink.
  for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), link);
  QVERIFY(link->grab().toImage() != unfocused);
}

void FrmMainTest::accessibleControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("accessibleName");

  QTest::newRow("Text1") << "Text1" << int(QAccessible::EditableText) << "表达式";
  QTest::newRow("Text2") << "Text2" << int(QAccessible::EditableText) << "结果";
  QTest::newRow("Label5") << "Label5" << int(QAccessible::Link) << "求导详情";
  QTest::newRow("Label3") << "Label3" << int(QAccessible::Link) << "查看说明";
  QTest::newRow("Label4") << "Label4" << int(QAccessible::Link) << "更新日志";
}

// What a screen reader announces: the boxes by their names and descriptions, the links as
// links with their text, all of them reachable by the keyboard.
void FrmMainTest::accessibleControls() {
  QFETCH(QString, name);
  QFETCH(int, role);
  QFETCH(QString, accessibleName);

  QAccessibleInterface* control =
      QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(name));
  QVERIFY(control && control->isValid());
  QCOMPARE(int(control->role()), role);
  QCOMPARE(control->text(QAccessible::Name), accessibleName);
  QVERIFY(control->state().focusable);
  // The boxes need a description besides the name, and only Text2 may be announced as read-only.
  // The links must instead offer the press action, without which a screen reader could announce
  // but not open them.
  if (role == QAccessible::EditableText) {
    QVERIFY(!control->text(QAccessible::Description).isEmpty());
    QCOMPARE(control->state().readOnly, name == "Text2");
  } else {
    QVERIFY(control->actionInterface());
    QVERIFY(control->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
  }
}

void FrmMainTest::screenReaderPressesLink() {
  QAccessibleInterface* link =
      QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>("Label4"));
  BoxCloser closer(window_.get());
  // Goes through the accessibility interface with no mouse or key event, so it covers a way into
  // the link that the click and Tab tests do not.
  link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(closer.texts(), QStringList{quorvel::VersionHistory()});
}

// Supplies main, which makes the application object and runs the slots. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
