// Operator scanner and bracket rules: GetOper, RemoveOuterBracket,
// AddBracketIfNecessary. Together they fix precedence and grouping: + and -
// loosest, * and / tighter, ^ tightest, equal precedence grouping from the left.
#include <array>

#include "dao_engine.h"

namespace quorvel {

namespace {

// What each character means to the scan; most mean nothing and are passed over.
enum Meaning : unsigned char { kNothing, kClose, kOpen, kOperator };

constexpr std::array<Meaning, 256> kMeaning = [] {
  std::array<Meaning, 256> m{};
  m[')'] = kClose;
  m['('] = kOpen;
  for (unsigned char c : {'+', '-', '*', '/', '^'}) m[c] = kOperator;
  return m;
}();

}  // namespace

// The loosest operator at the outer bracket level, the rightmost among equals;
// a "+" or "-" ends the scan at once. Sets OperPos (-1 when there is none).
OperCode DaoEngine::GetOper(std::string_view x) {
  OperPos = -1;
  OperCode result = kOperNone;
  std::ptrdiff_t level = 0;
  for (auto i = static_cast<std::ptrdiff_t>(x.size()); i >= 1; --i) {
    const char c = x[static_cast<std::size_t>(i - 1)];
    const Meaning meaning = kMeaning[static_cast<unsigned char>(c)];
    if (meaning == kNothing) continue;
    if (meaning == kClose) ++level;
    if (meaning == kOpen) --level;
    if (level != 0 || meaning != kOperator) continue;
    switch (c) {
      case '+':
        OperPos = i;
        return kOperAdd;
      case '-':
        OperPos = i;
        return kOperSub;
      case '^':
        if (result == kOperNone) {
          OperPos = i;
          result = kOperPow;
        }
        break;
      default:  // "*" or "/"
        if (result != kOperMul && result != kOperDiv) {
          OperPos = i;
          result = c == '*' ? kOperMul : kOperDiv;
        }
        break;
    }
  }
  return result;
}

// Strips every pair of brackets that encloses the whole text. The brackets are
// looked at before the scan: no caller reads OperPos afterwards, and most texts
// are then never scanned here at all.
std::string_view DaoEngine::RemoveOuterBracket(std::string_view x) {
  while (x.size() >= 2 && x.front() == '(' && x.back() == ')' && GetOper(x) == kOperNone) {
    x = x.substr(1, x.size() - 2);
  }
  return x;
}

namespace {

// Whether an operand whose own top-level operator is c needs brackets when
// LinkOper joins it, on the left (OperLeft false) or on the right.
bool NeedsBracket(OperCode c, OperCode LinkOper, bool OperLeft) {
  const bool loose = c == kOperAdd || c == kOperSub;
  const bool middle = c == kOperMul || c == kOperDiv;
  switch (LinkOper) {
    case kOperSub:
      return OperLeft && loose;
    case kOperMul:
      return loose;
    case kOperDiv:
      return loose || (OperLeft && middle);
    case kOperPow:
      return loose || middle || (OperLeft && c == kOperPow);
    default:
      return false;
  }
}

}  // namespace

// Where no operator of x could call for brackets, x is not scanned.
Operand DaoEngine::AddBracketIfNecessary(std::string_view x, OperCode LinkOper, bool OperLeft) {
  if (!NeedsBracket(kOperAdd, LinkOper, OperLeft)) return Operand{x, false};
  return Operand{x, NeedsBracket(GetOper(x), LinkOper, OperLeft)};
}

}  // namespace quorvel
