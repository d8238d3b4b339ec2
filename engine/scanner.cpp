// Operator scanner and bracket rules: GetOper, RemoveOuterBracket,
// AddBracketIfNecessary. Together they fix precedence and grouping: + and -
// loosest, * and / tighter, ^ tightest, equal precedence grouping from the left.
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "dao_engine.h"
#include "operator_index.h"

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

constexpr std::ptrdiff_t kBlock = 16;
constexpr std::ptrdiff_t kReadBeforeIndex = 64;
constexpr std::ptrdiff_t kFirstReadAlone = 8;

}  // namespace

// The loosest operator at the outer bracket level, the rightmost among equals;
// a "+" or "-" ends the scan at once. Sets OperPos (-1 when there is none).
OperCode DaoEngine::GetOper(std::string_view x) {
  OperPos = -1;
  OperCode result = kOperNone;
  // Takes the operator c at position i into the result; true ends the scan.
  const auto take = [&](char c, std::ptrdiff_t i) {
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

  // A long part of an indexed text is read as far as its last characters
  // only, where a "+" or "-" often ends the scan; past them the index answers.
  const auto size = static_cast<std::ptrdiff_t>(x.size());
  const bool indexed = size > kReadBeforeIndex && index_ && index_->Covers(x);
  const std::ptrdiff_t stop = indexed ? size - kReadBeforeIndex : 0;

  std::ptrdiff_t level = 0;
  std::ptrdiff_t i = size;
  // Reads the character at position i; true ends the scan.
  const auto step = [&](std::ptrdiff_t at) {
    const char c = x[static_cast<std::size_t>(at - 1)];
    level += kLevelStep[static_cast<unsigned char>(c)];
    return level == 0 && kIsOperator[static_cast<unsigned char>(c)] && take(c, at);
  };
  // The last few one by one, since a "+" or "-" there ends many scans at once.
  for (const std::ptrdiff_t first = std::max(stop, size - kFirstReadAlone); i > first; --i) {
    if (step(i)) return result;
  }
#if defined(__SSE2__)
  // Sixteen characters at a time: the level after each of them, and among
  // those back at the outer level the operators the scan would take; the
  // rightmost of a kind is the one it takes.
  const auto rightmost = [](int mask) { return 31 - __builtin_clz(static_cast<unsigned>(mask)); };
  for (; i - kBlock >= stop; i -= kBlock) {
    const char* p = x.data() + i - kBlock;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto is = [&](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
    // ")" counts +1 and "(" -1; suffix sums give the level after each one.
    __m128i after = _mm_sub_epi8(is('('), is(')'));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 1));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 2));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 4));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 8));
    const auto total = static_cast<signed char>(_mm_cvtsi128_si32(after) & 0xFF);
    if (level >= -kBlock && level <= kBlock) {
      const __m128i outer = _mm_cmpeq_epi8(after, _mm_set1_epi8(static_cast<char>(-level)));
      const auto at = [&](__m128i kind) { return _mm_movemask_epi8(_mm_and_si128(kind, outer)); };
      if (const int sums = at(_mm_or_si128(is('+'), is('-')))) {
        const int k = rightmost(sums);
        take(p[k], i - kBlock + k + 1);
        return result;
      }
      if (const int products = at(_mm_or_si128(is('*'), is('/')))) {
        const int k = rightmost(products);
        take(p[k], i - kBlock + k + 1);
      } else if (const int powers = at(is('^'))) {
        take('^', i - kBlock + rightmost(powers) + 1);
      }
    }
    level += total;
  }
#endif
  for (; i > stop; --i) {
    if (step(i)) return result;
  }
  if (!indexed) return result;

  OperPos = -1;
  const auto [code, at] = index_->Find(x);
  if (code != kOperNone) OperPos = static_cast<std::ptrdiff_t>(at) + 1;
  return code;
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
