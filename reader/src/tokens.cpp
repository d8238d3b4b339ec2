// Source: the text that is read with the place in the typed text of each of
// its bytes, and its tokens.
#include "tokens.h"

#include "text_rules.h"

namespace quorvel::reading {
namespace {

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

Source::Source(std::string_view typed, Mode mode) : mode_(mode), typed_(typed) {
  // A character starts at every byte that does not continue a UTF-8 sequence.
  charStart_.resize(typed.size() + 1);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (!Continues(typed[i])) ++chars;
    charStart_[i] = chars == 0 ? 1 : chars;
  }
  charStart_[typed.size()] = chars + 1;

  if (mode == Mode::Result) {
    text_ = std::string(typed);
  } else {
    text_ = StandardForm(typed);
  }
  Align();
  Tokenise();
}

// StandardForm only drops blanks, lowers A-Z, inserts "*" or "^" before a "(", a
// letter or a digit, and appends ")"; so each byte of the standard form is
// either the next kept typed byte or an inserted one.
void Source::Align() {
  origin_.resize(text_.size());
  inserted_.assign(text_.size(), 0);
  std::size_t i = 0;
  for (std::size_t j = 0; j < text_.size(); ++j) {
    while (i < typed_.size() && typed_[i] == ' ' && text_[j] != ' ') ++i;
    char c = i < typed_.size() ? typed_[i] : '\0';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (i < typed_.size() && c == text_[j]) {
      origin_[j] = i++;
    } else {
      origin_[j] = i;
      inserted_[j] = 1;
    }
  }
}

// Results write very large and very small numbers with an exponent; in a
// standard form an "e" after a number is a name.
std::size_t Source::NumberEnd(std::size_t i) const {
  const NumberSpan span = NumberAt(text_, i);
  return mode_ == Mode::Result ? span.end : span.mantissaEnd;
}

void Source::Tokenise() {
  const std::string& s = text_;
  tokens_.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    std::size_t next = i + 1;
    TokenKind kind = TokenKind::Other;
    if (StartsNumber(c)) {
      kind = TokenKind::Number;
      next = NumberEnd(i);
    } else if (IsLetter(c)) {
      kind = TokenKind::Name;
      while (next < s.size() && IsLetter(s[next])) ++next;
    } else if (IsOperator(c)) {
      kind = TokenKind::Operator;
    } else if (c == '(') {
      kind = TokenKind::Open;
    } else if (c == ')') {
      kind = TokenKind::Close;
    } else {
      next = i + 1;
      while (next < s.size() && !inserted_[next] &&
             charStart_[origin_[next]] == charStart_[origin_[i]])
        ++next;
    }
    Token token{kind, std::string_view(s).substr(i, next - i)};
    // Inserted bytes never sit inside a token of several bytes.
    if (inserted_[i]) {
      token.begin = token.end = origin_[i];
    } else {
      token.begin = origin_[i];
      token.end = origin_[next - 1] + 1;
      if (kind == TokenKind::Other) token.end = token.begin + (next - i);
    }
    tokens_.push_back(token);
    i = next;
  }
}

std::size_t Source::CharAt(std::size_t byte) const {
  return charStart_[byte < charStart_.size() ? byte : charStart_.size() - 1];
}

std::string Source::Edit(std::size_t begin, std::size_t end, std::string_view replacement) const {
  std::string out(typed_.substr(0, begin));
  out.append(replacement);
  out.append(typed_.substr(end));
  return out;
}

}  // namespace quorvel::reading
