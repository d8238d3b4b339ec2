// Operator scanner and bracket rules: GetOper and FindOper, and the peeling
// of RemoveOuterBracket. With AddBracketIfNecessary (inline in the header, on
// the rule NeedsBracket of operators.h) they fix precedence and grouping: + and
// - loosest, * and / tighter, ^ tightest, equal precedence grouping from the left.
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "builders.h"
#include "operator_index.h"
#include "operators.h"

namespace quorvel {

namespace {

// The step of the bracket level that each character makes in a scan from the
// right. Table lookups keep the scan free of branches on the characters that
// mean nothing.
constexpr std::array<signed char, 256> kLevelStep = [] {
  std::array<signed char, 256> step{};
  step[')'] = 1;
  step['('] = -1;
  return step;
}();

constexpr std::ptrdiff_t kBlock = 16;
constexpr std::ptrdiff_t kReadBeforeIndex = 64;
constexpr std::ptrdiff_t kFirstReadAlone = 8;

// A scan from the right: the bracket level after the characters read so far,
// and the operator it has taken.
struct Scan {
  std::ptrdiff_t level = 0;
  OperatorAt found;

  // Takes an operator of the outer level: a "+" or "-" at once, ending the
  // scan (true); a "*" or "/" unless one is taken; a "^" only before any other.
  bool Take(OperCode code, std::ptrdiff_t pos) {
    const Binding binding = BindingOf(code);
    if (binding == Binding::Loose) {
      found = {code, pos};
      return true;
    }
    if (binding == Binding::Middle ? BindingOf(found.code) != Binding::Middle
                                   : found.code == OperCode::None)
      found = {code, pos};
    return false;
  }
};

// Reads x one character at a time, from position i down to stop + 1; true
// when the scan has ended.
[[gnu::always_inline]] inline bool ScanCharacters(std::string_view x, std::ptrdiff_t& i,
                                                  std::ptrdiff_t stop, Scan& scan) {
  std::ptrdiff_t level = scan.level;
  for (std::ptrdiff_t at = i; at > stop; --at) {
    const char c = x[static_cast<std::size_t>(at - 1)];
    level += kLevelStep[static_cast<unsigned char>(c)];
    if (level == 0 && CodeOf(c) != OperCode::None && scan.Take(CodeOf(c), at)) return true;
  }
  i = stop;
  scan.level = level;
  return false;
}

#if defined(__SSE2__)
// Reads x sixteen characters at a time while a whole block lies above stop:
// the level after each character, and among those back at the outer level the
// rightmost operator of each binding, which is the one a reading character by
// character would take. True when the scan has ended.
bool ScanBlocks(std::string_view x, std::ptrdiff_t& i, std::ptrdiff_t stop, Scan& scan) {
  const auto rightmost = [](int mask) { return 31 - __builtin_clz(static_cast<unsigned>(mask)); };
  for (; i - kBlock >= stop; i -= kBlock) {
    const char* p = x.data() + i - kBlock;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto is = [&](OperCode c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(CharOf(c))); };
    const auto isChar = [&](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
    // ")" counts +1 and "(" -1; suffix sums give the level after each one.
    __m128i after = _mm_sub_epi8(isChar('('), isChar(')'));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 1));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 2));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 4));
    after = _mm_add_epi8(after, _mm_srli_si128(after, 8));
    const auto total = static_cast<signed char>(_mm_cvtsi128_si32(after) & 0xFF);
    if (scan.level >= -kBlock && scan.level <= kBlock) {
      const __m128i outer = _mm_cmpeq_epi8(after, _mm_set1_epi8(static_cast<char>(-scan.level)));
      const auto at = [&](__m128i kind) { return _mm_movemask_epi8(_mm_and_si128(kind, outer)); };
      const auto take = [&](int mask) {
        const int k = rightmost(mask);
        return scan.Take(CodeOf(p[k]), i - kBlock + k + 1);
      };
      if (const int loose = at(_mm_or_si128(is(OperCode::Add), is(OperCode::Sub))))
        return take(loose);
      if (const int middle = at(_mm_or_si128(is(OperCode::Mul), is(OperCode::Div)))) {
        take(middle);
      } else if (const int tight = at(is(OperCode::Pow))) {
        take(tight);
      }
    }
    scan.level += total;
  }
  return false;
}
#else
bool ScanBlocks(std::string_view, std::ptrdiff_t&, std::ptrdiff_t, Scan&) { return false; }
#endif

}  // namespace

OperCode DaoEngine::GetOper(std::string_view x) {
  const OperatorAt found = FindOper(x);
  OperPos = found.pos;
  return found.code;
}

// The loosest operator at the outer bracket level, the rightmost among equals.
// The last few characters are read one by one, since a "+" or "-" there ends
// many scans at once; then blocks of sixteen, then the rest one by one. A long
// part of an indexed text is read only as far as its last characters, where a
// "+" or "-" often ends the scan; past them the index answers.
OperatorAt DaoEngine::FindOper(std::string_view x) const {
  const auto size = static_cast<std::ptrdiff_t>(x.size());
  Scan scan;
  std::ptrdiff_t i = size;
  // Most texts scanned are this short: read alone, they end the scan.
  if (size <= kFirstReadAlone) {
    ScanCharacters(x, i, 0, scan);
    return scan.found;
  }
  const bool indexed = size > kReadBeforeIndex && index_ && index_->Covers(x);
  const std::ptrdiff_t stop = indexed ? size - kReadBeforeIndex : 0;
  if (ScanCharacters(x, i, std::max(stop, size - kFirstReadAlone), scan) ||
      ScanBlocks(x, i, stop, scan) || ScanCharacters(x, i, stop, scan) || !indexed)
    return scan.found;

  const auto [code, at] = index_->Find(x);
  if (code == OperCode::None) return {};
  return {code, static_cast<std::ptrdiff_t>(at) + 1};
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
    if (level < 0 || static_cast<std::size_t>(level) >= pairs || !IsOperator(c)) continue;
    const auto k = static_cast<std::size_t>(level);
    // An operator at the outer level leaves nothing to peel, whatever follows.
    if (k == 0) return x;
    if (k <= i && i < n - k) stops[k] = 1;
  }
  std::size_t k = 0;
  while (k < pairs && !stops[k]) ++k;
  return x.substr(k, n - 2 * k);
}

}  // namespace quorvel
