// The usage note and the version history, character for character.
#include <QtTest>

#include "help_texts.h"
#include "version.h"

namespace {

// n ideographic spaces (U+3000).
QString ideographic(int n) { return QString(n, QChar(0x3000)); }

// The lines, each followed by CR LF.
QString crlfLines(const QStringList& lines) {
  QString text;
  // An empty entry adds a bare CR LF, so "" in a table below stands for a blank line. The last
  // entry gets its break too.
  for (const QString& line : lines) text += line + "\r\n";
  return text;
}

// The lines of a text that ends with CR LF, without the empty piece after the last break.
QStringList linesOf(const QString& text) {
  QStringList lines = text.split("\r\n");
  // Splitting "a\r\nb\r\n" gives "a", "b" and an empty piece. The last piece goes whatever it
  // holds, so a text without a closing CR LF would lose a real line here.
  lines.removeLast();
  return lines;
}

}  // namespace

class HelpTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs a slot ending in _data first, then calls its partner once per row; QFETCH finds a
  // value by its column name.
  void exactText_data();
  void exactText();
  void lineEndings_data();
  void lineEndings();
  void usageNoteOpensAndCloses();
  void versionHistorySecondLineIsEmpty();
};

void HelpTextsTest::exactText_data() {
  QTest::addColumn<QString>("actual");
  QTest::addColumn<QString>("expected");

  // The title takes its number from kShortVersion, so a version change moves the expected text
  // along, while the history rows below are fixed text. Indents mix U+3000 with plain spaces;
  // ideographic() makes their number visible.
  QTest::newRow("usage note")
      << quorvel::UsageNote()
      << crlfLines({
             ideographic(10) + "Quorvel V" + quorvel::kShortVersion + " 使用说明",
             ideographic(1) + "输入表达式，点击求导按钮，结果将会显示在结果栏中。",
             "注意：",
             "  1.只能使用字母x作为自变量",
             "  2.不要使用小数，请使用分数如3x/2",
             "  3.负数请加括号（ 例如x^(-1) ），并请全部使用小括号",
             "  4.数字和x、函数之间的乘号可省略，整数次方的“^”可省略，",
             ideographic(2) + "式子末尾的括号可省略",
             "  5.输出的结果可能未化简完全，请自行化简",
             "  6.不能带参数求导",
             "  7.目前为止支持的函数如下",
             ideographic(2) + "sin cos tan cot sec csc arcsin arccos arctan arccot",
             ideographic(2) + "ln(自然对数) lg(常用对数) exp(e^x) sqrt(开平方)",
             ideographic(1) + "8.结果是在原函数有定义并可导时的结果！",
             "",
             "本程序可免费使用和传播，计算结果仅供参考，请自行核对。",
             "Quorvel 开发组 敬上",
         });
  QTest::newRow("version history") << quorvel::VersionHistory()
                                   << crlfLines({
                                          "更新日志",
                                          "",
                                          "V2.3 修正函数内多余括号的问题",
                                          ideographic(2) + " 实现负号自动处理",
                                          ideographic(2) + " 修改乘方求导算法",
                                          "V2.2 实现结果为分数时的约分",
                                          ideographic(2) + " 修正由函数的参数设定为传址所引发的bug",
                                          "V2.1 实现更多的结果自动化简",
                                          "V2.0 实现简单的结果自动化简",
                                          ideographic(2) + " 程序界面更简洁",
                                          ideographic(2) + " 支持运算符省略",
                                          "V1.0 实现基本功能",
                                      });
}

void HelpTextsTest::exactText() {
  QFETCH(QString, actual);
  QFETCH(QString, expected);

  QCOMPARE(actual, expected);
  QCOMPARE(actual.toUtf8(), expected.toUtf8());
}

void HelpTextsTest::lineEndings_data() {
  QTest::addColumn<QString>("text");

  QTest::newRow("usage note") << quorvel::UsageNote();
  QTest::newRow("version history") << quorvel::VersionHistory();
}

void HelpTextsTest::lineEndings() {
  QFETCH(QString, text);

  QVERIFY(text.endsWith("\r\n"));
  // Equal counts mean that each CR belongs to a pair, and the next check says the same of LF.
  // "a\r\nb\n" passes here with one CR and one pair, then fails on its two LFs.
  QCOMPARE(text.count(u'\r'), text.count("\r\n"));
  QCOMPARE(text.count(u'\n'), text.count("\r\n"));
}

void HelpTextsTest::usageNoteOpensAndCloses() {
  const QStringList lines = linesOf(quorvel::UsageNote());

  // A failed QCOMPARE leaves the function, so the fixed indexes below are reached only when they
  // exist. Index 14 is the blank line before the two closing lines.
  QCOMPARE(lines.size(), 17);
  QVERIFY(lines.first().startsWith(ideographic(10) + "Quorvel"));
  QCOMPARE(lines.at(14), QString());
  QVERIFY(!lines.at(15).trimmed().isEmpty());
  QVERIFY(!lines.at(16).trimmed().isEmpty());
}

void HelpTextsTest::versionHistorySecondLineIsEmpty() {
  const QStringList lines = linesOf(quorvel::VersionHistory());

  // Checked first for the same reason: at(0) and at(1) need a list that long.
  QCOMPARE(lines.size(), 12);
  QCOMPARE(lines.at(0), QString("更新日志"));
  QCOMPARE(lines.at(1), QString());
}

// The tests only compare strings, so no application object is created.
QTEST_APPLESS_MAIN(HelpTextsTest)
#include "help_texts_test.moc"
