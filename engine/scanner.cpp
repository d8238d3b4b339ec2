// Operator scanner and bracket rules: GetOper, RemoveOuterBracket,
// AddBracketIfNecessary. Together they fix precedence and grouping: + and -
// loosest, * and / tighter, ^ tightest, equal precedence grouping from the left.
#include "dao_engine.h"

namespace quorvel {

// The loosest operator at the outer bracket level, the rightmost among equals;
// a "+" or "-" ends the scan at once. Sets OperPos (-1 when there is none).
OperCode DaoEngine::GetOper(std::string_view x) {
  OperPos = -1;
  OperCode result = kOperNone;
  std::ptrdiff_t level = 0;
  for (auto i = static_cast<std::ptrdiff_t>(x.size()); i >= 1; --i) {
    const char c = x[static_cast<std::size_t>(i - 1)];
    if (c == ')') ++level;
    if (c == '(') --level;
    if (level != 0) continue;
    switch (c) {
      case '+':
        OperPos = i;
        return kOperAdd;
      case '-':
        OperPos = i;
        return kOperSub;
      case '*':
      case '/':
        if (result != kOperMul && result != kOperDiv) {
          OperPos = i;
          result = c == '*' ? kOperMul : kOperDiv;
        }
        break;
      case '^':
        if (result == kOperNone) {
          OperPos = i;
          result = kOperPow;
        }
        break;
      default:
        break;
    }
  }
  return result;
}

// Strips every pair of brackets that encloses the whole text.
std::string_view DaoEngine::RemoveOuterBracket(std::string_view x) {
  while (x.size() >= 2 && GetOper(x) == kOperNone && x.front() == '(' && x.back() == ')') {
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

Operand DaoEngine::AddBracketIfNecessary(std::string_view x, OperCode LinkOper, bool OperLeft) {
  return Operand{x, NeedsBracket(GetOper(x), LinkOper, OperLeft)};
}

}  // namespace quorvel
