// The operator scanner and the bracket rules that fix precedence and grouping.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "operator_index.h"

using quorvel::OperCode;

namespace {

// The tables write operator codes as the numbers the trace prints.
int Code(OperCode c) { return static_cast<int>(c); }
OperCode Link(int code) { return static_cast<OperCode>(code); }

// A text whose top-level operator stands at position pos: its scan leaves a
// position that the call under test must overwrite or keep.
std::string OperatorAtPosition(std::ptrdiff_t pos) {
  return std::string(static_cast<std::size_t>(pos - 1), 'y') + "+x";
}

}  // namespace

TEST_P(EngineTest, GetOperFindsTheLoosestRightmostOuterOperator) {
  const struct {
    const char* x;
    int code;
    std::ptrdiff_t pos;
  } cases[] = {
      {"x-y+z", 1, 4},   {"-x", 2, 1},    {"x*-1", 2, 3},       {"2*x/3", 4, 4},   {"x/2*3", 3, 4},
      {"2*x^3", 3, 2},   {"x^2*3", 3, 4}, {"sin(x)*x^2", 3, 7}, {"2*(-1)", 3, 2},  {"x^2^3", 5, 4},
      {"x^(2+1)", 5, 2}, {"1E-07", 2, 3}, {"(x+1)", 0, -1},     {"sin(x)", 0, -1}, {"x", 0, -1},
      {"", 0, -1},       {"x+(", 0, -1},  {"x+1)", 0, -1},      {"x)+1", 1, 3},    {"(x+1", 1, 3},
      {"a+)(b", 1, 2},   {"x+1*2", 1, 2}, {"x^2/3^4", 4, 4},    {"求+导", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    blocks.GetOper(OperatorAtPosition(99));
    ASSERT_EQ(blocks.OperPos(), 99);
    EXPECT_EQ(Code(blocks.GetOper(c.x)), c.code);
    EXPECT_EQ(blocks.OperPos(), c.pos);
    const quorvel::OperatorAt found = blocks.FindOper(c.x);
    EXPECT_EQ(Code(found.code), c.code);
    EXPECT_EQ(found.pos, c.pos);
  }
  EXPECT_TRUE(trace.empty());
}

TEST_P(EngineTest, RemoveOuterBracketStripsEnclosingPairs) {
  const struct {
    const char* x;
    const char* stripped;
  } cases[] = {
      {"", ""},
      {"(", "("},
      {"x", "x"},
      {"()", ""},
      {"(x)", "x"},
      {"((x))", "x"},
      {"((x+1))", "x+1"},
      {"(-1)", "-1"},
      {"((x)+(y))", "(x)+(y)"},
      {"(x+1)*(x-1)", "(x+1)*(x-1)"},
      {"sin(x)", "sin(x)"},
      {"(x", "(x"},
      {"(x))", "x)"},
      {"(()", "("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(blocks.RemoveOuterBracket(c.x), c.stripped);
  }
}

TEST_P(EngineTest, RemoveOuterBracketLeavesOperPosAlone) {
  for (const char* x : {"", "(", "x", "()", "((x+1))", "((x)+(y))", "(x))"}) {
    blocks.GetOper(OperatorAtPosition(42));
    ASSERT_EQ(blocks.OperPos(), 42);
    blocks.RemoveOuterBracket(x);
    EXPECT_EQ(blocks.OperPos(), 42) << x;
  }
}

TEST_P(EngineTest, AddBracketIfNecessaryFollowsPrecedence) {
  const struct {
    const char* x;
    int link;
    bool left, right;  // bracketed as left operand, as right operand
  } cases[] = {
      {"x+1", 3, true, true},   {"x+1", 1, false, false}, {"x-1", 2, false, true},
      {"2*x", 4, false, true},  {"x/2", 3, false, false}, {"x/2", 5, true, true},
      {"x^2", 5, false, true},  {"-1", 3, true, true},    {"x*y", 2, false, false},
      {"x^2", 4, false, false}, {"x-1", 1, false, false}, {"x*y", 5, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " joined by " << c.link);
    const std::string wrapped = std::string("(") + c.x + ")";
    EXPECT_EQ(blocks.AddBracketIfNecessary(c.x, Link(c.link), false).str(), c.left ? wrapped : c.x);
    EXPECT_EQ(blocks.AddBracketIfNecessary(c.x, Link(c.link), true).str(), c.right ? wrapped : c.x);
  }
}

TEST_P(EngineTest, AddBracketIfNecessaryNeverDoublesOrBracketsForUnknownOperators) {
  for (int link : {-1, 0, 1, 2, 3, 4, 5, 6}) {
    for (const char* x : {"(x+1)", "sin(x)", "x", "2"}) {
      EXPECT_EQ(blocks.AddBracketIfNecessary(x, Link(link), true).str(), x);
      EXPECT_EQ(blocks.AddBracketIfNecessary(x, Link(link), false).str(), x);
    }
  }
  for (int link : {-1, 0, 6}) {
    EXPECT_EQ(blocks.AddBracketIfNecessary("x+1", Link(link), true).str(), "x+1");
    EXPECT_EQ(blocks.AddBracketIfNecessary("x^2", Link(link), true).str(), "x^2");
  }
}

// The index of a long text finds in every part of it what a scan of that part
// finds, whatever the brackets around the part.
TEST_P(EngineTest, OperatorIndexAgreesWithAScanOfEveryPart) {
  for (std::string_view text :
       {"x-y+z*(x+1)^2/(3-x)^x", "((x+1)*(x-1))^2-sin(x)/x", "x)+1(*-(^", "a+)(b*(c^d", "2*x^3",
        "(x", "x^^^*//--++((()))", "求+导*(x^2)-(", "-(-(-(x)))*x/x^x"}) {
    const quorvel::OperatorIndex index(text);
    for (std::size_t begin = 0; begin < text.size(); ++begin) {
      for (std::size_t end = begin + 1; end <= text.size(); ++end) {
        const std::string_view part = text.substr(begin, end - begin);
        SCOPED_TRACE(std::string(part));
        const OperCode scanned = blocks.GetOper(std::string(part));  // a copy is scanned
        const std::ptrdiff_t scannedAt = blocks.OperPos();
        ASSERT_TRUE(index.Covers(part));
        const auto [code, at] = index.Find(part);
        EXPECT_EQ(code, scanned);
        if (code != OperCode::None) {
          EXPECT_EQ(static_cast<std::ptrdiff_t>(at) + 1, scannedAt);
        }
      }
    }
    EXPECT_FALSE(index.Covers(std::string(text)));
  }
}

namespace {

// The scan read character by character from the right, as the rules state it.
std::pair<int, std::ptrdiff_t> ReadFromTheRight(std::string_view x) {
  int result = 0;
  std::ptrdiff_t at = -1;
  std::ptrdiff_t level = 0;
  for (auto i = static_cast<std::ptrdiff_t>(x.size()); i >= 1; --i) {
    const char c = x[static_cast<std::size_t>(i - 1)];
    if (c == ')') ++level;
    if (c == '(') --level;
    if (level != 0) continue;
    if (c == '+' || c == '-') return {c == '+' ? 1 : 2, i};
    if ((c == '*' || c == '/') && result != 3 && result != 4) {
      result = c == '*' ? 3 : 4;
      at = i;
    }
    if (c == '^' && result == 0) {
      result = 5;
      at = i;
    }
  }
  return {result, at};
}

}  // namespace

// Long texts are scanned many characters at a time; the answer must be the
// one a reading character by character gives, wherever the operators fall.
TEST_P(EngineTest, GetOperOfLongTextsMatchesAReadingCharacterByCharacter) {
  std::mt19937 random(2026);
  for (const std::string_view alphabet :
       {"x+-*/^()", "x(((((((())))))))*^", "xxxxxxxx^*", "x()+"}) {
    for (int round = 0; round < 400; ++round) {
      std::string text(1 + random() % 300, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      SCOPED_TRACE(text);
      const auto [code, at] = ReadFromTheRight(text);
      EXPECT_EQ(Code(blocks.GetOper(text)), code);
      EXPECT_EQ(blocks.OperPos(), at);
    }
  }
}

// Texts of up to eight characters, most of those scanned, take a path of
// their own: every text of up to five characters over the operators, brackets
// and x, and random ones of up to eight, must read as character by character.
TEST_P(EngineTest, GetOperOfShortTextsMatchesAReadingCharacterByCharacter) {
  constexpr std::string_view alphabet = "x+-*/^()";
  std::vector<std::string> texts = {""};
  for (std::size_t first = 0, length = 1; length <= 5; ++length) {
    const std::size_t last = texts.size();
    for (std::size_t i = first; i < last; ++i)
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    first = last;
  }
  std::mt19937 random(8);
  for (int round = 0; round < 20000; ++round) {
    std::string text(6 + random() % 3, ' ');
    for (char& c : text) c = "x2.+-*/^()"[random() % 10];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const auto [code, at] = ReadFromTheRight(text);
    ASSERT_EQ(Code(blocks.GetOper(text)), code) << text;
    ASSERT_EQ(blocks.OperPos(), at) << text;
  }
}
