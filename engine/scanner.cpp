// Operator scanner and bracket rules: GetOper, RemoveOuterBracket,
// AddBracketIfNecessary. Together they fix precedence and grouping: + and -
// loosest, * and / tighter, ^ tightest, equal precedence grouping from the left.
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <functional>
#include <vector>

#include "dao_engine.h"

namespace quorvel {

namespace {

// What each character means to a scan from the right: the step of the bracket
// level, and whether it is an operator. Table lookups keep the scan free of
// branches on the characters that mean nothing.
constexpr std::array<signed char, 256> kLevelStep = [] {
  std::array<signed char, 256> step{};
  step[')'] = 1;
  step['('] = -1;
  return step;
}();

constexpr std::array<bool, 256> kIsOperator = [] {
  std::array<bool, 256> is{};
  for (unsigned char c : {'+', '-', '*', '/', '^'}) is[c] = true;
  return is;
}();

// Whether the 16 characters at p hold no operator; if so, adds their
// brackets to the level of a scan from the right. Blocks without operators
// are the bulk of long built texts, and a scan passes over them whole.
bool PassBlock(const char* p, std::ptrdiff_t& level) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto is = [&](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
  const __m128i operators = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(is('+'), is('-')), _mm_or_si128(is('*'), is('/'))), is('^'));
  if (_mm_movemask_epi8(operators) != 0) return false;
  level += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(is(')')))) -
           __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(is('('))));
  return true;
#else
  (void)p;
  (void)level;
  return false;
#endif
}

constexpr std::ptrdiff_t kBlock = 16;

}  // namespace

void DaoEngine::MatchBrackets(std::string_view text) {
  matched_ = text;
  openOf_.assign(text.size(), kNoBracket);
  std::vector<std::uint32_t> closes;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') closes.push_back(static_cast<std::uint32_t>(i));
    if (text[i] == '(' && !closes.empty()) {
      openOf_[closes.back()] = static_cast<std::uint32_t>(i);
      closes.pop_back();
    }
  }
}

void DaoEngine::ForgetBrackets() {
  matched_ = {};
  openOf_.clear();
}

const std::uint32_t* DaoEngine::OpenBracketsOf(std::string_view x, std::size_t& offset) const {
  const std::less_equal<const char*> le;
  if (openOf_.empty() || !le(matched_.data(), x.data()) ||
      !le(x.data() + x.size(), matched_.data() + matched_.size()))
    return nullptr;
  offset = static_cast<std::size_t>(x.data() - matched_.data());
  return openOf_.data();
}

// The loosest operator at the outer bracket level, the rightmost among equals;
// a "+" or "-" ends the scan at once. Sets OperPos (-1 when there is none).
OperCode DaoEngine::GetOper(std::string_view x) {
  OperPos = -1;
  OperCode result = kOperNone;
  // Takes the operator c at position i into the result; true ends the scan.
  const auto take = [&](unsigned char c, std::ptrdiff_t i) {
    if (c == '+' || c == '-') {
      OperPos = i;
      result = c == '+' ? kOperAdd : kOperSub;
      return true;
    }
    if (c == '^') {
      if (result == kOperNone) {
        OperPos = i;
        result = kOperPow;
      }
    } else if (result != kOperMul && result != kOperDiv) {
      OperPos = i;
      result = c == '*' ? kOperMul : kOperDiv;
    }
    return false;
  };

  std::size_t offset = 0;  // of x in the text whose bracket matches are known
  const std::uint32_t* openOf = OpenBracketsOf(x, offset);
  std::ptrdiff_t level = 0;
  // Where to try the next block: not before the first few characters, where
  // a scan often ends, and after a block with operators not for a while,
  // since texts dense with them are read faster character by character.
  std::ptrdiff_t nextBlock = static_cast<std::ptrdiff_t>(x.size()) - kBlock;
  for (auto i = static_cast<std::ptrdiff_t>(x.size()); i >= 1;) {
    if (i <= nextBlock && i >= kBlock) {
      if (PassBlock(x.data() + i - kBlock, level)) {
        i -= kBlock;
        nextBlock = i;
        continue;
      }
      nextBlock = i - 4 * kBlock;
    }
    const auto c = static_cast<unsigned char>(x[static_cast<std::size_t>(i - 1)]);
    if (openOf && c == ')' && level == 0) {
      // Inside a bracket group no operator counts: go straight to its "(", or
      // stop when the group does not close within x.
      const std::uint32_t open = openOf[offset + static_cast<std::size_t>(i - 1)];
      if (open == kNoBracket || open < offset) break;
      i = static_cast<std::ptrdiff_t>(open - offset);
      continue;
    }
    level += kLevelStep[c];
    if (level == 0 && kIsOperator[c] && take(c, i)) break;
    --i;
  }
  return result;
}

// RemoveOuterBracket strips every pair of brackets that encloses the whole
// text; its quick test for a first "(" and a last ")" is inline. Peeling k pairs
// leaves x[k, n-k), whose scan would count the k peeled ")" already, so an
// operator of x stops the peeling at k exactly when it stands inside x[k, n-k)
// at level k of x. One pass over x finds where the peeling stops. (No caller
// reads OperPos afterwards, so the scans are not made one by one.)
std::string_view DaoEngine::PeelBrackets(std::string_view x) {
  const std::size_t n = x.size();
  std::size_t pairs = 0;  // pairs that enclose the rest by their characters alone
  while (2 * (pairs + 1) <= n && x[pairs] == '(' && x[n - 1 - pairs] == ')') ++pairs;
  if (pairs == 0) return x;

  // Whether an operator stops the peeling at k; few pairs need no allocation.
  std::array<char, 32> fewStops{};
  std::vector<char> manyStops(pairs > fewStops.size() ? pairs : 0);
  char* stops = manyStops.empty() ? fewStops.data() : manyStops.data();
  std::ptrdiff_t level = 0;
  for (std::size_t i = n; i-- > 0;) {
    const char c = x[i];
    if (c == ')') ++level;
    if (c == '(') --level;
    if (level < 0 || static_cast<std::size_t>(level) >= pairs ||
        !kIsOperator[static_cast<unsigned char>(c)])
      continue;
    const auto k = static_cast<std::size_t>(level);
    if (k <= i && i < n - k) stops[k] = 1;
  }
  std::size_t k = 0;
  while (k < pairs && !stops[k]) ++k;
  return x.substr(k, n - 2 * k);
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
