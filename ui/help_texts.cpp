// The usage note and the version history, line by line as the user reads them.
#include "help_texts.h"

#include <initializer_list>

namespace quorvel {
namespace {

// One line of a message: its indent, as a count of ideographic spaces (U+3000)
// followed by a count of ASCII spaces, and its text.
struct Line {
  int ideographicSpaces;
  int asciiSpaces;
  const char16_t* text;
};

// Joins the lines, each followed by CR LF, so the text ends with a line break.
QString joinLines(std::initializer_list<Line> lines) {
  QString text;
  for (const Line& line : lines) {
    text += QString(line.ideographicSpaces, QChar(0x3000));
    text += QString(line.asciiSpaces, u' ');
    text += QString::fromUtf16(line.text);
    text += u"\r\n";
  }
  return text;
}

}  // namespace

QString UsageNote() {
  return joinLines({
      {10, 0, u"Quorvel V2.3 使用说明"},
      {1, 0, u"输入表达式，点击求导按钮，结果将会显示在结果栏中。"},
      {0, 0, u"注意："},
      {0, 2, u"1.只能使用字母x作为自变量"},
      {0, 2, u"2.不要使用小数，请使用分数如3x/2"},
      {0, 2, u"3.负数请加括号（ 例如x^(-1) ），并请全部使用小括号"},
      {0, 2, u"4.数字和x、函数之间的乘号可省略，整数次方的“^”可省略，"},
      {2, 0, u"式子末尾的括号可省略"},
      {0, 2, u"5.输出的结果可能未化简完全，请自行化简"},
      {0, 2, u"6.不能带参数求导"},
      {0, 2, u"7.目前为止支持的函数如下"},
      {2, 0, u"sin cos tan cot sec csc arcsin arccos arctan arccot"},
      {2, 0, u"ln(自然对数) lg(常用对数) exp(e^x) sqrt(开平方)"},
      {1, 0, u"8.结果是在原函数有定义并可导时的结果！"},
      {0, 0, u""},
      {0, 0, u"本程序可免费使用和传播，计算结果仅供参考，请自行核对。"},
      {0, 0, u"Quorvel 开发组 敬上"},
  });
}

QString VersionHistory() {
  return joinLines({
      {0, 0, u"更新日志"},
      {0, 0, u""},
      {0, 0, u"V2.3 修正函数内多余括号的问题"},
      {2, 1, u"实现负号自动处理"},
      {2, 1, u"修改乘方求导算法"},
      {0, 0, u"V2.2 实现结果为分数时的约分"},
      {2, 1, u"修正由函数的参数设定为传址所引发的bug"},
      {0, 0, u"V2.1 实现更多的结果自动化简"},
      {0, 0, u"V2.0 实现简单的结果自动化简"},
      {2, 1, u"程序界面更简洁"},
      {2, 1, u"支持运算符省略"},
      {0, 0, u"V1.0 实现基本功能"},
  });
}

}  // namespace quorvel
