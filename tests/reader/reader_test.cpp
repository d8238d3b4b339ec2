// Read, ReadResult and ReadPoint: the tree of a well-formed text, where its
// nodes stand in the typed text, and the warnings of a malformed one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dao_engine.h"
#include "reader.h"
#include "tree_text.h"

namespace {

using quorvel::Read;
using quorvel::Reading;
using quorvel::ReadPoint;
using quorvel::ReadResult;

// Gives one entry for each line of the table. A file that cannot be opened yields an empty vector,
// not an error, so the caller has to check the size.
std::vector<std::string> TableRows() {
  std::ifstream in(QUORVEL_BENCH_TABLE);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The examples of the usage note, the window's first expression, each
// function, and the well-formed rows of the normalisation examples.
const char* const kWellFormed[] = {
    "3x/2",         "x^(-1)",    "sin(x)*x^2",  "sin(x)",    "cos(x)",  "tan(x)", "cot(x)",
    "sec(x)",       "csc(x)",    "ln(x)",       "lg(x)",     "log(x)",  "exp(x)", "sqrt(x)",
    "arcsin(x)",    "arccos(x)", "arctan(x)",   "arccot(x)", "2sin(x)", "x(x+1)", "(x+1)(x-1)",
    "sin(x)cos(x)", "x2",        "(x+1)2",      "ln(x)2",    "3(x+1)2", "SIN(X)", "X ^ 2",
    "sin(x",        "sin(2x",    "sec(x)tan(x", "((x",       "-(x+1)",
};

TEST(Read, TableRowsAndUsageExamplesAreSilentAndGiveATree) {
  std::vector<std::string> texts = TableRows();
  // Without this bound a missing or cut-off table would pass unnoticed, since the loop would then
  // run over the few texts of kWellFormed alone. It comes before the insert so that only table
  // rows count towards the 50.
  ASSERT_GE(texts.size(), 50u);
  texts.insert(texts.end(), std::begin(kWellFormed), std::end(kWellFormed));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Reading reading = Read(text);
    // Each warning becomes a failure of its own, so the log shows its position and message and not
    // just that the list was not empty.
    for (const quorvel::Warning& w : reading.warnings) ADD_FAILURE() << w.at << " " << w.message;
    EXPECT_TRUE(reading.tree.has_value());
  }
  // The empty text stands outside the loop because only its silence is required here; nothing is
  // asked about its tree.
  EXPECT_TRUE(Read("").warnings.empty());
}

// The expected value is computed by the engine itself, so a change to StdInput that Read does not
// follow fails here. Malformed texts such as "x)(" are included: the standard form must agree even
// where the reader has something to warn about.
TEST(Read, StandardFormIsTheEngines) {
  quorvel::DaoEngine engine;
  for (const char* text : {"2x", "sin2x", "  X  ", "x)(", "((x", "（x+1）2", "a b c", "1E-07x"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Read(text).standard, engine.StdInput(text));
  }
}

// Powers group from the left: "x^2^3" is (x^2)^3, which at x = 2 is 64, where grouping from the
// right would give 256. A leading minus becomes a subtraction from 0 that binds looser than "^",
// "*" and "/" but takes its operand before a following "+". So "-x^2" is 0-(x^2), while "-x+1" is
// (0-x)+1.
TEST(Read, TreeFollowsTheEnginesPrecedenceAndGrouping) {
  const struct {
    const char* typed;
    const char* tree;
  } cases[] = {
      {"x^2^3", "((x^2)^3)"},
      {"-x^2", "(0-(x^2))"},
      {"-x+1", "((0-x)+1)"},
      {"x-y+z", "((x-y)+z)"},
      {"x/2*3", "((x/2)*3)"},
      {"2*x^3", "(2*(x^3))"},
      {"2x^3", "(2*(x^3))"},
      {"x^(-1)", "(x^(0-1))"},
      {"sin(x)2", "(sin[x]^2)"},
      {"3(x+1)2", "(3*((x+1)^2))"},
      {"((x))", "x"},
      {"sin(2x", "sin[(2*x)]"},
      {"arccot(x/2)", "arccot[(x/2)]"},
      {"2.5x", "(2.5*x)"},
      {"a*x", "(a*x)"},
      {"exp(-x^2/2)", "exp[(0-((x^2)/2))]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Reading reading = Read(c.typed);
    ASSERT_TRUE(reading.tree.has_value());
    EXPECT_EQ(TreeText(*reading.tree), c.tree);
  }
}

// Positions count from 1 in the text as typed, spaces and capitals included, not in the standard
// form.
TEST(Read, NodesStandInTheTypedText) {
  // "2 sin(X )": the product spans all 9 characters; sin(X ) starts at 3.
  const Reading reading = Read("2 sin(X )");
  ASSERT_TRUE(reading.tree.has_value());
  const quorvel::Node& product = *reading.tree;
  EXPECT_EQ(product.at, 1u);
  EXPECT_EQ(product.length, 9u);
  // Argument 0 is the factor 2, argument 1 the call. The call covers characters 3 to 9, closing
  // bracket included, hence length 7.
  const quorvel::Node& call = product.args.at(1);
  EXPECT_EQ(call.at, 3u);
  EXPECT_EQ(call.length, 7u);
  // "sin(" takes characters 3 to 6. The space after X belongs to the call's span but not to the
  // span of X, whose length stays 1.
  EXPECT_EQ(call.args.at(0).at, 7u);  // X
  EXPECT_EQ(call.args.at(0).length, 1u);

  // Characters, not bytes: "²" is character 2 and "（" character 4.
  const Reading wide = Read("x²+（");
  // In UTF-8 "²" takes two bytes, so a count in bytes would put "（" at 5 instead of 4.
  ASSERT_EQ(wide.warnings.size(), 2u);
  EXPECT_EQ(wide.warnings[0].at, 2u);
  EXPECT_EQ(wide.warnings[1].at, 4u);
}

// The position counts characters from 1. The suggestion is the whole text with the correction
// made, and is empty where none is offered.
struct WarningCase {
  const char* typed;
  std::size_t at;
  const char* message;
  const char* suggestion;
};

// The first warning of each text.
TEST(Read, WarnsWhereTheTextIsNotWhatItSeems) {
  // The position is that of the offending sign or of the first letter of a name: 3 for the "-" of
  // "e^-x", 2 for the "ln" of "xlnx". A suggested bracket takes in the whole signed term but stops
  // at the next sum, so "e^-x^2+1" becomes "e^(-x^2)+1".
  const WarningCase cases[] = {
      {"e^-x", 3, "“^”后面紧跟着“-”：负数或负的式子请加括号", "e^(-x)"},
      {"x^-1", 3, "“^”后面紧跟着“-”：负数或负的式子请加括号", "x^(-1)"},
      {"e^-x^2+1", 3, "“^”后面紧跟着“-”：负数或负的式子请加括号", "e^(-x^2)+1"},
      {"x*-2+1", 3, "“*”后面紧跟着“-”：负数或负的式子请加括号", "x*(-2)+1"},
      {"x**2", 2, "“**”不是乘方：乘方请用“^”", "x^2"},
      {"x*/2", 3, "“*”后面紧跟着“/”", "x*2"},
      {"*x", 1, "“*”的左边没有内容", "x"},
      {"x^", 2, "“^”的右边没有内容", "x"},
      {"(+x)", 2, "“+”的左边没有内容", "(x)"},
      {"sin(x)(", 7, "“(”没有对应的“)”，括号里也没有内容", "sin(x)"},
      {"x)", 2, "多余的“)”：它前面没有对应的“(”", "x"},
      {"x+()", 3, "空括号：括号里没有内容", ""},
      {"sin()", 4, "空括号：括号里没有内容", ""},
      {"（x+1）^2", 1, "“（”在表达式中没有意义：请用“(”", "(x+1)^2"},
      {"x²", 2, "“²”在表达式中没有意义：请用“^2”", "x^2"},
      {"2×x", 2, "“×”在表达式中没有意义：请用“*”", "2*x"},
      {"x÷2", 2, "“÷”在表达式中没有意义：请用“/”", "x/2"},
      {"π*x", 1, "“π”在表达式中没有意义：请用“pi”", "pi*x"},
      {"sin(πx)", 5, "“π”在表达式中没有意义：请用“pi”", "sin(pi*x)"},
      {"xπ", 2, "“π”在表达式中没有意义：请用“pi”", "x*pi"},
      {"x＋1", 2, "“＋”在表达式中没有意义：请用“+”", "x+1"},
      {"x#", 2, "“#”在表达式中没有意义", ""},
      {"1，5x", 2, "数字中的“，”没有意义：小数点请用“.”", "1.5x"},
      {"sinx", 1, "函数名“sin”后面缺少括号", "sin(x)"},
      {"sin2x", 1, "函数名“sin”后面缺少括号", "sin(2x)"},
      {"xlnx", 2, "函数名“ln”后面缺少括号", "x*ln(x)"},
      {"sinxcosx", 1, "函数名“sin”后面缺少括号", "sin(x)cos(x)"},
      {"sin+1", 1, "函数名“sin”后面缺少括号", ""},
      {"abs(x)", 1, "未知的函数名“abs”", ""},
      {"xsin(x)", 1, "未知的函数名“xsin”", "x*sin(x)"},
      {"xx", 1, "无法识别的名称“xx”", "x*x"},
      {"x.5", 2, "“x”和“.5”之间缺少运算符", "x*.5"},
      {"1.2.3x", 1, "“1.2.3”不是一个数", ""},
      {"a*x", 1, "a 被当作常数", ""},
      {"e*x", 1, "e 被当作常数；指数函数请写 exp(x)", ""},
      {"2x+pi", 4, "pi 被当作常数", ""},
  };
  // Only the first warning is compared, so a text may give further ones without failing here.
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const Reading reading = Read(c.typed);
    ASSERT_FALSE(reading.warnings.empty());
    EXPECT_EQ(reading.warnings[0].at, c.at);
    EXPECT_EQ(reading.warnings[0].message, c.message);
    EXPECT_EQ(reading.warnings[0].suggestion, c.suggestion);
  }
}

// A number written after a bracket or a name is an exponent; a "^" typed
// after it raises that power again, where a product was meant.
TEST(Read, WarnsWhereAnImplicitPowerMeetsATypedOne) {
  // The position is that of the implicit exponent, not of the "^": in "1+(x+1)2^x" the 2 is
  // character 8. The quote starts at the base of the power, so the leading "1+" is left out. The
  // two readings differ in value: at x = 2, "x2^3" is (2^2)^3 = 64, but x*2^3 is 16.
  const struct {
    const char* typed;
    std::size_t at;
    const char* message;
    const char* suggestion;
    const char* tree;  // the tree is kept: the text is read as the engine reads it
  } cases[] = {
      {"ln(3)3^(2x)", 6,
       "“ln(3)3^(2x)”被读作“(ln(3)^3)^(2*x)”：紧跟的数字是乘方的指数，相乘请加“*”", "ln(3)*3^(2x)",
       "((ln[3]^3)^(2*x))"},
      {"x2^3", 2, "“x2^3”被读作“(x^2)^3”：紧跟的数字是乘方的指数，相乘请加“*”", "x*2^3",
       "((x^2)^3)"},
      {"1+(x+1)2^x", 8, "“(x+1)2^x”被读作“((x+1)^2)^x”：紧跟的数字是乘方的指数，相乘请加“*”",
       "1+(x+1)*2^x", "(1+(((x+1)^2)^x))"},
      {"sin(x)2^sin(2x)+1", 7,
       "“sin(x)2^sin(2x)”被读作“(sin(x)^2)^sin(2*x)”：紧跟的数字是乘方的指数，相乘请加“*”",
       "sin(x)*2^sin(2x)+1", "(((sin[x]^2)^sin[(2*x)])+1)"},
      // As typed in the quote, as read (lower case, brackets closed) in the reading.
      {"LN(3) 3 ^ (2X", 7,
       "“LN(3) 3 ^ (2X”被读作“(ln(3)^3)^(2*x)”：紧跟的数字是乘方的指数，相乘请加“*”",
       "LN(3) *3 ^ (2X", "((ln[3]^3)^(2*x))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Reading reading = Read(c.typed);
    // Exactly one, also for the last case: its unclosed bracket adds no warning.
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_EQ(reading.warnings[0].at, c.at);
    EXPECT_EQ(reading.warnings[0].message, c.message);
    EXPECT_EQ(reading.warnings[0].suggestion, c.suggestion);
    ASSERT_TRUE(reading.tree.has_value());
    EXPECT_EQ(TreeText(*reading.tree), c.tree);
    // What it suggests is silent and a product.
    const Reading suggested = Read(c.suggestion);
    EXPECT_TRUE(suggested.warnings.empty());
  }
  // Typed powers, implicit ones alone, and a "^" without an exponent after it
  // (told by its own warnings) give no such warning.
  for (const char* text :
       {"x^2^3", "ln(x)2", "3(x+1)2", "2x^3", "x2*3^x", "2^x3", "x2^", "x2^()", "x2^-1"}) {
    SCOPED_TRACE(text);
    // Other warnings are allowed here, so the test looks for the words that only the
    // implicit-power message is expected to hold.
    for (const quorvel::Warning& w : Read(text).warnings)
      EXPECT_EQ(w.message.find("被读作"), std::string::npos) << w.message;
  }
}

// A warning does not by itself mean that there is no tree: constants keep it, as do the implicit
// powers tested above. Callers have to test the tree, not the list of warnings.
TEST(Read, ConstantsKeepTheTreeOtherWarningsDoNot) {
  EXPECT_TRUE(Read("a*x").tree.has_value());
  EXPECT_TRUE(Read("e*x").tree.has_value());
  for (const char* text : {"e^-x", "*x", "sinx", "abs(x)", "x²", "x)", "x+()", "1.2.3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Read(text).tree.has_value());
  }
}

TEST(Read, EveryCharacterWithoutMeaningIsTold) {
  const Reading reading = Read("（x+1）²");
  ASSERT_EQ(reading.warnings.size(), 3u);
  EXPECT_EQ(reading.warnings[1].at, 5u);
  EXPECT_EQ(reading.warnings[2].at, 6u);
  // The suggestion of the last warning also replaces both wide brackets, so one suggestion mends
  // all three characters.
  EXPECT_EQ(reading.warnings[2].suggestion, "(x+1)^2");
}

// Every suggestion is a whole corrected text: a mistake at each of 32,000
// characters must not make 32,000 of them.
TEST(Read, OnlyTheFirstWarningsCarryASuggestion) {
  const Reading reading = Read("x" + std::string(32000, '^'));
  ASSERT_EQ(reading.warnings.size(), 32000u);
  // The suggestion removes a single "^", which leaves 31999.
  EXPECT_EQ(reading.warnings[0].suggestion, "x" + std::string(31999, '^'));
  std::size_t suggested = 0;
  for (const quorvel::Warning& warning : reading.warnings) suggested += !warning.suggestion.empty();
  // With the cap, about 20 * 32,000 characters are held, some 640 thousand; without it there would
  // be about a thousand million.
  EXPECT_EQ(suggested, 20u);
}

// A minus right after an operator is part of the number here, where Read warns about it: "x--0.5"
// is x minus the number -0.5. A minus at the start is still a subtraction from 0, and the one in
// "1E-07" belongs to the exponent.
TEST(ReadResult, ReadsNegativeNumbersAfterOperatorsAndExponentForms) {
  const struct {
    const char* result;
    const char* tree;
  } cases[] = {
      {"x/-2", "(x/-2)"},          {"x--0.5", "(x--0.5)"},         {"1E-07*x", "(1E-07*x)"},
      {"-1/x^2", "(0-(1/(x^2)))"}, {"2^x*ln(2)", "((2^x)*ln[2])"}, {"1/ln(10)/x", "((1/ln[10])/x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    const Reading reading = ReadResult(c.result);
    EXPECT_TRUE(reading.warnings.empty());
    ASSERT_TRUE(reading.tree.has_value());
    EXPECT_EQ(TreeText(*reading.tree), c.tree);
  }
}

// Position 0 can name no character, as these start at 1. The empty result is told too, whereas
// Read is silent about an empty text.
TEST(ReadResult, QuestionMarkAndEmptyResultsAreTold) {
  for (const char* result : {"?", "?^2", "cos(x)*?", ""}) {
    SCOPED_TRACE(result);
    const Reading reading = ReadResult(result);
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_EQ(reading.warnings[0].at, 0u);
    EXPECT_FALSE(reading.tree.has_value());
  }
}

// The bracket closes after the whole number, exponent included, so "-1.5E-07" is not split at its
// second minus. Left as they are: a minus at the start or after "(", a plain subtraction, and a
// minus before anything but a number, as in "x*-x".
TEST(BracketNegativeNumbers, BracketsSignedNumbersAfterOperatorsOnly) {
  const struct {
    const char* result;
    const char* bracketed;
  } cases[] = {
      {"x/-2", "x/(-2)"},     {"x*-1.5E-07+1", "x*(-1.5E-07)+1"},
      {"x--2", "x-(-2)"},     {"x^-.5", "x^(-.5)"},
      {"-2*x", "-2*x"},       {"x-2", "x-2"},
      {"(-2)*x", "(-2)*x"},   {"x*-x", "x*-x"},
      {"1E-07*x", "1E-07*x"}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(quorvel::BracketNegativeNumbers(c.result), c.bracketed);
  }
}

TEST(ReadPoint, PiAndConstantsWithoutX) {
  // Constants are expected in a point, so "pi/4" and "e" give no warning here, while Read warns of
  // them.
  for (const char* point : {"pi/4", "3/2", "-1", "e", "2pi", "sqrt(2)/2"}) {
    SCOPED_TRACE(point);
    const Reading reading = ReadPoint(point);
    EXPECT_TRUE(reading.warnings.empty());
    EXPECT_TRUE(reading.tree.has_value());
  }
  const Reading withX = ReadPoint("x+1");
  ASSERT_EQ(withX.warnings.size(), 1u);
  EXPECT_EQ(withX.warnings[0].message, "点的式子里不能含有 x");
  EXPECT_FALSE(withX.tree.has_value());
}

TEST(Read, DeepTextsGiveNoTreeAndDoNotCrash) {
  // The missing closing brackets are not what costs the tree, since "((x" is accepted above; the
  // depth is.
  const std::string deep = std::string(5000, '(') + "x";
  EXPECT_FALSE(Read(deep).tree.has_value());
  std::string sum = "x";
  // A sum groups from the left, so each further term nests the tree one level deeper, and a text
  // without any brackets can be too deep as well.
  for (int i = 0; i < 3000; ++i) sum += "+x";
  EXPECT_FALSE(Read(sum).tree.has_value());
  // Keeps the limit from being set too low: 500 open brackets must still give a tree.
  EXPECT_TRUE(Read(std::string(500, '(') + "x").tree.has_value());
}

}  // namespace
