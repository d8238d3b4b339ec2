// Input normalisation: StdInput turns a text as typed into the standard form
// (spaces removed, A-Z lowered, omitted "*" and "^" written out, open brackets
// closed at the end). StdOutput, its counterpart, is inline in the header.
#include "dao_engine.h"

namespace quorvel {

namespace {

// The operator omitted between two adjacent characters, or 0 for none.
char OmittedOperator(char L, char R) {
  const bool digitL = DaoEngine::IsNum(L);
  if ((L == 'x' || digitL || L == ')') && R == '(') return '*';
  if ((digitL || L == ')') && DaoEngine::IsLetter(R)) return '*';
  if ((L == ')' || DaoEngine::IsLetter(L)) && DaoEngine::IsNum(R)) return '^';
  return 0;
}

}  // namespace

std::string DaoEngine::StdInput(std::string_view x) {
  // One pass: each character is lowered and appended after the operator its
  // pair with the previous kept character omits. Every adjacent pair of the
  // text without spaces is tested once, on its own two characters, and an
  // inserted operator is never tested again.
  std::string out(2 * x.size(), '\0');  // at most one operator per pair
  std::size_t n = 0;
  char L = 0;  // the previous kept character
  std::ptrdiff_t open = 0;
  for (char R : x) {
    if (R == ' ') continue;
    if (R >= 'A' && R <= 'Z') R = static_cast<char>(R - 'A' + 'a');
    if (n > 0) {
      if (const char op = OmittedOperator(L, R)) out[n++] = op;
    }
    open += R == '(' ? 1 : R == ')' ? -1 : 0;
    out[n++] = L = R;
  }
  out.resize(n);
  if (open > 0) out.append(static_cast<std::size_t>(open), ')');

  Msg("化为标准形式:[", out, "]");
  return out;
}

}  // namespace quorvel
