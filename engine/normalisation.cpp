// Input normalisation: StdInput turns a text as typed into the standard form
// (blanks removed, A-Z lowered, omitted "*" and "^" written out, open brackets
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
  std::string text;
  text.reserve(x.size());
  for (char c : x) {
    if (c == ' ') continue;
    text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }

  // Each adjacent pair of the lowered text is tested once, on its own two
  // characters; an inserted operator is never tested again.
  std::string out;
  out.reserve(text.size() + text.size() / 2 + 1);
  std::ptrdiff_t open = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) {
      if (const char op = OmittedOperator(text[i - 1], text[i])) out.push_back(op);
    }
    if (text[i] == '(') ++open;
    if (text[i] == ')') --open;
    out.push_back(text[i]);
  }
  if (open > 0) out.append(static_cast<std::size_t>(open), ')');

  Msg("化为标准形式:[", out, "]");
  return out;
}

}  // namespace quorvel
