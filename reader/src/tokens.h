// The tokens of a text of the input language, each placed both in the text
// the reader reads (the standard form, or a result as it is) and in the text
// as typed, and the helpers that turn those places into positions and edits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::reading {

enum class TokenKind { Number, Name, Operator, Open, Close, Other };

struct Token {
  TokenKind kind;
  std::string_view text;  // in the text that is read
  // Bytes [begin, end) of the typed text that the token came from; empty for
  // an operator or a ")" that normalisation inserted.
  std::size_t begin = 0;
  std::size_t end = 0;
  bool Typed() const { return end > begin; }
  bool Is(char c) const { return text.size() == 1 && text[0] == c; }
};

// How a text is read: as typed (normalised first), as a result of the engine,
// or as the text of a point.
enum class Mode { Input, Result, Point };

// The text that is read, its tokens and the typed text they came from.
class Source {
 public:
  Source(std::string_view typed, Mode mode);

  Mode mode() const { return mode_; }
  std::string_view typed() const { return typed_; }
  const std::string& text() const { return text_; }
  // The read text, for a caller that is done with the tokens.
  std::string TakeText() { return std::move(text_); }
  const std::vector<Token>& tokens() const { return tokens_; }

  // 1-based character position of a typed byte (the end counts as one past
  // the last character).
  std::size_t CharAt(std::size_t byte) const;
  // Number of typed characters in [begin, end).
  std::size_t CharsBetween(std::size_t begin, std::size_t end) const {
    return CharAt(end) - CharAt(begin);
  }
  // The typed byte that a byte of the read text came from (for an inserted
  // byte: the typed byte after it).
  std::size_t Origin(std::string_view part) const {
    return origin_[static_cast<std::size_t>(part.data() - text_.data())];
  }
  // The typed text with bytes [begin, end) replaced.
  std::string Edit(std::size_t begin, std::size_t end, std::string_view replacement) const;

 private:
  void Align();
  void Tokenise();
  std::size_t NumberEnd(std::size_t i) const;

  Mode mode_;
  std::string_view typed_;
  std::string text_;
  std::vector<std::size_t> origin_;     // typed byte of each byte of text_
  std::vector<char> inserted_;          // the byte of text_ was not typed
  std::vector<std::size_t> charStart_;  // 1-based character of each typed byte
  std::vector<Token> tokens_;
};

}  // namespace quorvel::reading
