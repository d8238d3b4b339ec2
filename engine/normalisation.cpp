// Input normalisation: StdInput turns a text as typed into the standard form
// (spaces removed, A-Z lowered, omitted "*" and "^" written out, open brackets
// closed at the end). StdOutput, its counterpart, is inline in the header.
#include <array>
#include <cstdint>

#include "dao_engine.h"

namespace quorvel {

namespace {

// What a character is to the omitted-operator rules.
enum Kind : std::uint8_t { kOther, kDigit, kLetter, kX, kClose, kOpen, kKinds };

constexpr std::array<Kind, 256> kKindOf = [] {
  std::array<Kind, 256> kind{};
  for (char c = '0'; c <= '9'; ++c) kind[static_cast<unsigned char>(c)] = kDigit;
  for (char c = 'a'; c <= 'z'; ++c) kind[static_cast<unsigned char>(c)] = kLetter;
  kind['x'] = kX;
  kind[')'] = kClose;
  kind['('] = kOpen;
  return kind;
}();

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

std::string DaoEngine::StdInput(std::string_view x) {
  // One pass: each character is lowered and appended after the operator its
  // pair with the previous kept character omits. Every adjacent pair of the
  // text without spaces is tested once, on its own two characters, and an
  // inserted operator is never tested again.
  std::string out(2 * x.size(), '\0');  // at most one operator per pair
  std::size_t n = 0;
  Kind L = kOther;  // of the previous kept character; none before the first
  std::ptrdiff_t open = 0;
  for (char R : x) {
    if (R == ' ') continue;
    if (R >= 'A' && R <= 'Z') R = static_cast<char>(R - 'A' + 'a');
    const Kind kind = kKindOf[static_cast<unsigned char>(R)];
    if (const char op = kOmitted[L][kind]) out[n++] = op;
    open += kind == kOpen ? 1 : R == ')' ? -1 : 0;
    out[n++] = R;
    L = kind;
  }
  out.resize(n);
  if (open > 0) out.append(static_cast<std::size_t>(open), ')');

  Msg("化为标准形式:[", out, "]");
  return out;
}

}  // namespace quorvel
