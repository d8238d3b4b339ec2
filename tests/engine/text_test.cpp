// Character tests, numeric conventions, GCD and the trace and notice hooks.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine_fixture.h"
#include "text_rules.h"

using quorvel::BuildingBlocks;
using quorvel::DaoEngine;

// Only 'a' to 'z' count as letters, so 'X' is refused here although it is a letter in ASCII.
TEST(IsLetterIsNum, OnlyLowerCaseAsciiLettersAndDecimalDigits) {
  EXPECT_TRUE(DaoEngine::IsLetter('x'));
  EXPECT_TRUE(DaoEngine::IsLetter('a'));
  EXPECT_TRUE(DaoEngine::IsLetter('z'));
  EXPECT_FALSE(DaoEngine::IsLetter('X'));
  EXPECT_FALSE(DaoEngine::IsLetter('('));
  EXPECT_TRUE(DaoEngine::IsNum('7'));
  EXPECT_TRUE(DaoEngine::IsNum('0'));
  EXPECT_FALSE(DaoEngine::IsNum('.'));
  EXPECT_FALSE(DaoEngine::IsNum('a'));
}

TEST(IsNumericText, AcceptsSignedDecimalsWithOptionalExponent) {
  // A point needs a digit on only one side, so ".5" and "5." both pass, and leading zeros as in
  // "007" do no harm.
  for (const char* s : {"-1", "0.5", "3", ".5", "5.", "+2", "1E+20", "1e-7", "2.5E3", "007"}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(DaoEngine::IsNumericText(s));
  }
}

TEST(IsNumericText, RejectsEverythingElse) {
  // Blanks are not trimmed, brackets are not removed and the exponent takes no point, so " 1",
  // "(1)" and "1E2.5" are all refused. A fraction such as "1/2" is an expression, not a number.
  for (const char* s :
       {"",    "x",  "2*x",  "-x", "1/2", "-",    "+",   ".",   "1..2", "1.2.3", "1E",
        "1E+", "E5", "1e5x", " 1", "1 ",  "0x10", "1,5", "(1)", "--1",  "1E2.5", "∞"}) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(DaoEngine::IsNumericText(s));
  }
}

// The one-pass reading agrees with the two it stands for, on numbers and
// non-numbers alike, to the sign of a zero.
TEST(NumericValue, IsIsNumericTextAndNumberValue) {
  // The runs of 15, 16 and 19 digits go past what a double holds exactly, so both readings have to
  // round them to the same value.
  for (const char* s : {"-1",
                        "0.5",
                        "3",
                        ".5",
                        ".85",
                        "-.5",
                        "+.5",
                        "5.",
                        "+2",
                        "1E+20",
                        "1e-7",
                        "2.5E3",
                        "007",
                        "-0",
                        "0",
                        "123456789012345",
                        "1234567890123456",
                        "-1234567890123456789",
                        "",
                        "x",
                        "2*x",
                        ".85*x",
                        "-x",
                        "1/2",
                        "-",
                        "+",
                        ".",
                        "1..2",
                        "1E",
                        "E5",
                        "1e5x",
                        "--1",
                        "2x"}) {
    SCOPED_TRACE(s);
    // 42 is a marker: no text in the list has that value, so finding it unchanged after a refusal
    // shows that the out parameter was not written.
    double value = 42;
    const bool numeric = BuildingBlocks::NumericValue(s, value);
    EXPECT_EQ(numeric, DaoEngine::IsNumericText(s));
    if (numeric) {
      EXPECT_EQ(value, DaoEngine::NumberValue(s));
      // -0.0 == 0.0 holds, so the comparison above cannot tell them apart; signbit does, for the
      // text "-0".
      EXPECT_EQ(std::signbit(value), std::signbit(DaoEngine::NumberValue(s)));
    } else {
      EXPECT_EQ(value, 42);
    }
  }
}

// A number inside a text: its mantissa takes every digit and point that
// follow one another, its exponent needs a digit.
TEST(NumberAt, FindsTheMantissaAndTheExponent) {
  // All three positions count from the start of the text, not from begin, and both ends are
  // exclusive. Without an exponent the two ends are equal; where no number starts, as in "3*e" at
  // 2, both stay at begin.
  const struct {
    const char* text;
    std::size_t begin, mantissaEnd, end;
  } cases[] = {
      {"2*x", 0, 1, 1},      {"x^2.5", 2, 5, 5},  {"1.2.3+x", 0, 5, 5}, {".5", 0, 2, 2},
      {"1E+20*x", 0, 1, 5},  {"1e-7", 0, 1, 4},   {"2E5E5", 0, 1, 3},   {"2e", 0, 1, 1},
      {"2E+", 0, 1, 1},      {"2e+x", 0, 1, 1},   {"3*e", 2, 2, 2},     {"x", 0, 0, 0},
      {"1.5E-07)", 0, 3, 7}, {"sin(4)", 4, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // In "2E5E5" the mantissa ends at 1 and the exponent at 3, and the second E is left over. In
    // "2E+" no digit follows the sign, so the E is not taken and the number ends at 1.
    const quorvel::NumberSpan span = quorvel::NumberAt(c.text, c.begin);
    EXPECT_EQ(span.mantissaEnd, c.mantissaEnd);
    EXPECT_EQ(span.end, c.end);
  }
}

// The mantissa loses its sign, while the exponent keeps its own sign and zeros but not the E:
// "-2.5e-7" gives true, "2.5" and "-7". A leading plus leaves no mark, as "+.5" shows.
TEST(SplitNumber, GivesTheSignTheMantissaAndTheExponent) {
  const struct {
    const char* text;
    bool negative;
    const char* mantissa;
    const char* exponent;
  } cases[] = {
      {"3", false, "3", ""},        {"-1", true, "1", ""},        {"+.5", false, ".5", ""},
      {"5.", false, "5.", ""},      {"1E+20", false, "1", "+20"}, {"-2.5e-7", true, "2.5", "-7"},
      {"007E3", false, "007", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    quorvel::NumberParts parts;
    ASSERT_TRUE(quorvel::SplitNumber(c.text, parts));
    EXPECT_EQ(parts.negative, c.negative);
    EXPECT_EQ(parts.mantissa, c.mantissa);
    EXPECT_EQ(parts.exponent, c.exponent);
  }
  // NumberAt takes "1.2.3" whole as a mantissa, but SplitNumber refuses it, since it is not one
  // number. The preset values show that a refusal leaves the caller's parts as they were.
  quorvel::NumberParts untouched{true, "9", "9"};
  EXPECT_FALSE(quorvel::SplitNumber("1.2.3", untouched));
  EXPECT_TRUE(untouched.negative);
  EXPECT_EQ(untouched.mantissa, "9");
}

TEST(NumberValue, ReadsEveryNumericForm) {
  EXPECT_EQ(DaoEngine::NumberValue("-1"), -1.0);
  EXPECT_EQ(DaoEngine::NumberValue("+2.5"), 2.5);
  EXPECT_EQ(DaoEngine::NumberValue(".5"), 0.5);
  EXPECT_EQ(DaoEngine::NumberValue("5."), 5.0);
  EXPECT_EQ(DaoEngine::NumberValue("1E+20"), 1e20);
  // This passes for a zero of either sign, because == does not tell them apart.
  EXPECT_EQ(DaoEngine::NumberValue("-0"), 0.0);
}

TEST(NumberValue, OutOfRangeGoesToInfinityOrZero) {
  EXPECT_EQ(DaoEngine::NumberValue("1E400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(DaoEngine::NumberValue("-1E400"), -std::numeric_limits<double>::infinity());
  // Too small a magnitude becomes zero and too large a one becomes infinity, so a text in numeric
  // form can still have a value that is not finite.
  EXPECT_EQ(DaoEngine::NumberValue("1E-400"), 0.0);
  EXPECT_EQ(DaoEngine::NumberValue("0.0001E-400"), 0.0);
  // This exponent is itself too large for a 64-bit integer, so reading it must not wrap round to a
  // small or negative power.
  EXPECT_EQ(DaoEngine::NumberValue("1E99999999999999999999"),
            std::numeric_limits<double>::infinity());
}

// Rounding to fifteen significant digits comes before the choice of form: 999999999999999.4 rounds
// to fifteen nines and stays plain, while 999999999999999.9 rounds up to a sixteen-digit number
// and is written "1E+15". At the small end 0.0001 stays plain and 1e-5 becomes "1E-05", with at
// least two exponent digits. A negative zero loses its sign.
TEST(NumberText, WritesTheShortestFormAtFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {6, "6"},
      {-1, "-1"},
      {2, "2"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {-0.0, "0"},
      {1e20, "1E+20"},
      {1e-7, "1E-07"},
      {1.5e-7, "1.5E-07"},
      {1e15, "1E+15"},
      {-1e15, "-1E+15"},
      {100000000000000, "100000000000000"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.9, "1E+15"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1E-05"},
      {1.25e300, "1.25E+300"},
      {123456.789, "123456.789"},
      {1.0 / 7 * 1e-6, "1.42857142857143E-07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DaoEngine::NumberText(c.value), c.text);
    // What NumberText writes must be readable as a number again, exponent forms included.
    EXPECT_TRUE(DaoEngine::IsNumericText(DaoEngine::NumberText(c.value)));
  }
}

TEST(NumberText, IgnoresTheProcessLocale) {
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
    // setlocale returns null for a locale that is not installed; the first name that works is kept
    // and the search ends.
    if ((chosen = std::setlocale(LC_ALL, name))) break;
  }
  if (!chosen) GTEST_SKIP() << "no locale with a comma decimal point is installed";
  EXPECT_EQ(DaoEngine::NumberText(0.5), "0.5");
  EXPECT_EQ(DaoEngine::NumberText(1.5e-7), "1.5E-07");
  EXPECT_EQ(DaoEngine::NumberValue("2.25"), 2.25);
  // The locale belongs to the whole process, so it is put back for the tests that run later. The
  // checks above are EXPECT, not ASSERT, so that a failed one still gets here.
  std::setlocale(LC_ALL, "C");
}

// The signs follow from Euclid's steps with C++ remainders: for -4 and 6, 6 % -4 is 2 and -4 % 2
// is 0, which gives 2. For -3 and 6, 6 % -3 is 0 at once, so -3 is returned with its minus.
TEST(GCD, KeepsTheSignOfTruncatingRemainders) {
  const struct {
    std::int32_t M, N, gcd;
  } cases[] = {
      {4, 6, 2}, {6, 4, 2},  {12, 18, 6},  {18, 12, 6}, {-3, 6, -3},
      {7, 7, 7}, {3, -6, 3}, {-3, -6, -3}, {-4, 6, 2},  {1, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.M << ", " << c.N);
    EXPECT_EQ(BuildingBlocks::GCD(c.M, c.N), c.gcd);
  }
}

TEST(GCD, StopsWithoutDividingByZeroOrOverflowing) {
  EXPECT_EQ(BuildingBlocks::GCD(0, 5), 5);
  EXPECT_EQ(BuildingBlocks::GCD(0, 0), 0);
  // The least 32-bit integer % -1 is undefined in C++, because the quotient 2^31 does not fit.
  // Both argument orders are tried, since either can lead to that division.
  constexpr auto least = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(BuildingBlocks::GCD(least, -1), -1);
  EXPECT_EQ(BuildingBlocks::GCD(-1, least), -1);
}

TEST(CharCount, CountsCharactersNotBytes) {
  EXPECT_EQ(quorvel::CharCount(""), 0u);
  EXPECT_EQ(quorvel::CharCount("x+1"), 3u);
  EXPECT_EQ(quorvel::CharCount("求导x"), 3u);
  // Two bytes for the first character and four for the second, six in all, count as two.
  EXPECT_EQ(quorvel::CharCount("é𝄞"), 2u);
  EXPECT_EQ(quorvel::CharCount("\xff\x80x"), 3u);  // invalid bytes count one each
  // These are the first two of the three bytes of 求; without the third they form no character, so
  // each counts by itself.
  EXPECT_EQ(quorvel::CharCount("\xe6\xb1"), 2u);   // truncated sequence
}

// The size is in bytes, so cutting that many off the end never splits a valid character. A stray
// continuation byte or a cut-off sequence gives 1, the last byte alone.
TEST(LastCharSize, TakesWholeSequences) {
  EXPECT_EQ(quorvel::LastCharSize("x)"), 1u);
  EXPECT_EQ(quorvel::LastCharSize("x求"), 3u);
  EXPECT_EQ(quorvel::LastCharSize("x𝄞"), 4u);
  EXPECT_EQ(quorvel::LastCharSize("x\x80"), 1u);
  EXPECT_EQ(quorvel::LastCharSize("\xe6\xb1"), 1u);
}

// Each trace line starts with as many spaces as the recursion is deep where it
// is written: a level's "{" and "}" lines and every line between them at its
// depth, the lines outside Dao at none.
TEST_F(TracedEngineTest, MsgIndentsByDepth) {
  for (const char* typed : {"sin(cos(x^2))*(x+1)^3", "x^x/ln(x)", "((x))*x", "foo(x)/0"}) {
    SCOPED_TRACE(typed);
    // The fixture's trace collects across calls, so it is emptied for each input.
    trace.clear();
    engine.Differentiate(typed);
    std::size_t depth = 0, deepest = 0;
    for (const std::string& line : trace) {
      // For a line of spaces alone, or an empty one, find_first_not_of gives npos; the minimum
      // brings it down to the line's size, which substr accepts.
      const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
      const std::string_view rest = std::string_view(line).substr(indent);
      // The depth goes up before the comparison and comes down only after it, so both brace lines
      // are measured at the depth of the level they enclose.
      if (rest == "{") deepest = std::max(deepest, ++depth);
      EXPECT_EQ(indent, depth) << line;
      if (rest == "}") --depth;
    }
    EXPECT_EQ(depth, 0u);
    // Without this, a trace that never recursed would pass with every indent at zero.
    EXPECT_GE(deepest, 2u);
  }
}

TEST_P(EngineTest, ShowNoticeReachesTheHandler) {
  blocks.ShowNotice("不能被零除");
  // The whole vector is compared, so the notice must arrive exactly once and with its text
  // unchanged.
  EXPECT_EQ(notices, std::vector<std::string>{"不能被零除"});
}

TEST(Join, RefusesTextsOverTheLimit) {
  const std::string half(quorvel::DaoEngine::kMaxTextLength / 2, 'x');
  // A text of exactly the limit is accepted; the one further character of the '+' in the next call
  // is what makes it too long.
  EXPECT_EQ(quorvel::Join(half, half).size(), quorvel::DaoEngine::kMaxTextLength);
  EXPECT_THROW(quorvel::Join(half, half, '+'), quorvel::TextTooLong);
  // Measured in characters: three bytes of a CJK character count once.
  const std::string wide = [] {
    std::string s;
    for (std::size_t i = 0; i < quorvel::DaoEngine::kMaxTextLength / 2; ++i) s += "求";
    return s;
  }();
  // In bytes this text is twice the limit, three halves from the CJK part and one half from the
  // x's, yet in characters it is just at the limit.
  EXPECT_EQ(quorvel::CharCount(quorvel::Join(wide, half)), quorvel::DaoEngine::kMaxTextLength);
}
