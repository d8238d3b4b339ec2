// Input normalisation: StandardForm turns a text as typed into the standard
// form (spaces removed, A-Z lowered, omitted "*" and "^" written out, open
// brackets closed at the end), and StdInput traces it. StdOutput, its
// counterpart, is inline in the header.
#include <array>
#include <cstdint>

#include "builders.h"
#include "text_rules.h"

namespace quorvel {

namespace {

// What a character is to the omitted-operator rules; a space is dropped.
enum Kind : std::uint8_t { kOther, kDigit, kLetter, kX, kClose, kOpen, kSpace, kKinds };

// The kind of every character, A-Z as their lower case.
constexpr std::array<Kind, 256> kKindOf = [] {
  std::array<Kind, 256> kind{};
  for (char c = '0'; c <= '9'; ++c) kind[static_cast<unsigned char>(c)] = kDigit;
  for (char c = 'a'; c <= 'z'; ++c) kind[static_cast<unsigned char>(c)] = kLetter;
  for (char c = 'A'; c <= 'Z'; ++c) kind[static_cast<unsigned char>(c)] = kLetter;
  kind['x'] = kind['X'] = kX;
  kind[')'] = kClose;
  kind['('] = kOpen;
  kind[' '] = kSpace;
  return kind;
}();

// Every character as it is kept: A-Z lowered, the rest unchanged.
constexpr std::array<char, 256> kKept = [] {
  std::array<char, 256> kept{};
  for (int c = 0; c < 256; ++c) kept[static_cast<std::size_t>(c)] = static_cast<char>(c);
  for (char c = 'A'; c <= 'Z'; ++c)
    kept[static_cast<unsigned char>(c)] = static_cast<char>(c - 'A' + 'a');
  return kept;
}();

// How a kind changes the number of brackets left open.
constexpr std::array<int, kKinds> kOpens = {0, 0, 0, 0, -1, 1, 0};

// The operator omitted between two adjacent characters, or 0 for none.
constexpr char OmittedOperator(Kind L, Kind R) {
  const bool digitL = L == kDigit;
  const bool letterL = L == kLetter || L == kX;
  if ((L == kX || digitL || L == kClose) && R == kOpen) return '*';
  if ((digitL || L == kClose) && (R == kLetter || R == kX)) return '*';
  if ((L == kClose || letterL) && R == kDigit) return '^';
  return 0;
}

// The rules for every pair of kinds, so that a character costs one lookup.
constexpr std::array<std::array<char, kKinds>, kKinds> kOmitted = [] {
  std::array<std::array<char, kKinds>, kKinds> op{};
  for (int L = 0; L < kKinds; ++L)
    for (int R = 0; R < kKinds; ++R)
      op[L][R] = OmittedOperator(static_cast<Kind>(L), static_cast<Kind>(R));
  return op;
}();

}  // namespace

std::string StandardForm(std::string_view x) {
  // One pass: each character is lowered and appended after the operator its
  // pair with the previous kept character omits. Every adjacent pair of the
  // text without spaces is tested once, on its own two characters, and an
  // inserted operator is never tested again.
  std::string out(2 * x.size(), '\0');  // at most one operator per pair
  char* const start = out.data();
  char* end = start;
  Kind L = kOther;  // of the previous kept character; none before the first
  std::ptrdiff_t open = 0;
  for (const char R : x) {
    const Kind kind = kKindOf[static_cast<unsigned char>(R)];
    if (kind == kSpace) continue;
    if (const char op = kOmitted[L][kind]) *end++ = op;
    open += kOpens[kind];
    *end++ = kKept[static_cast<unsigned char>(R)];
    L = kind;
  }
  out.resize(static_cast<std::size_t>(end - start));
  if (open > 0) out.append(static_cast<std::size_t>(open), ')');
  return out;
}

std::string DaoEngine::StdInput(std::string_view x) {
  std::string out = StandardForm(x);
  Msg("化为标准形式:[", out, "]");
  return out;
}

}  // namespace quorvel
