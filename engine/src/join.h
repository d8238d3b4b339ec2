// Join and JoinAfter: how the engine concatenates texts, characters and
// operands into a new text, and refuses one that would grow too long.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "builders.h"
#include "utf8.h"

namespace quorvel {

// Thrown by Join and JoinAfter when a text would exceed kMaxTextLength; the
// differentiate entry catches it and tells the user.
struct TextTooLong {};

namespace detail {
inline std::size_t PieceSize(std::string_view s) { return s.size(); }
inline std::size_t PieceSize(const Operand& o) { return o.size(); }
inline std::size_t PieceSize(char) { return 1; }
inline std::size_t PieceChars(std::string_view s) { return CharCount(s); }
inline std::size_t PieceChars(const Operand& o) {
  return CharCount(o.text) + (o.bracketed ? 2 : 0);
}
inline std::size_t PieceChars(char) { return 1; }
inline void AppendPiece(std::string& out, std::string_view s) { out.append(s); }
inline void AppendPiece(std::string& out, char c) { out.push_back(c); }
inline void AppendPiece(std::string& out, const Operand& o) {
  if (o.bracketed) out.push_back('(');
  out.append(o.text);
  if (o.bracketed) out.push_back(')');
}
// Writes a piece at out and returns the end of what it wrote.
inline char* WritePiece(char* out, std::string_view s) {
  return std::copy(s.begin(), s.end(), out);
}
inline char* WritePiece(char* out, char c) {
  *out = c;
  return out + 1;
}
inline char* WritePiece(char* out, const Operand& o) {
  if (o.bracketed) *out++ = '(';
  out = WritePiece(out, o.text);
  if (o.bracketed) *out++ = ')';
  return out;
}
// Texts up to this long, most of those joined, are written on the stack and
// copied into their string at once instead of appended piece by piece.
inline constexpr std::size_t kShortJoin = 64;
inline bool Within(std::string_view s, const std::string& owner) {
  const std::less_equal<const char*> le;
  return !s.empty() && le(owner.data(), s.data()) && le(s.data(), owner.data() + owner.size());
}
inline bool Within(const Operand& o, const std::string& owner) { return Within(o.text, owner); }
inline bool Within(char, const std::string&) { return false; }
template <typename T>
decltype(auto) AsPiece(const T& part) {
  if constexpr (std::is_same_v<T, Operand> || std::is_same_v<T, char>)
    return (part);
  else
    return std::string_view(part);
}
}  // namespace detail

// Concatenates texts, characters and operands into a new text of at most
// kMaxTextLength characters.
template <typename... Parts>
std::string Join(const Parts&... parts) {
  const std::size_t bytes = (detail::PieceSize(detail::AsPiece(parts)) + ... + 0);
  // Characters never outnumber bytes, so they are only counted for long texts.
  if (bytes > DaoEngine::kMaxTextLength &&
      (detail::PieceChars(detail::AsPiece(parts)) + ... + 0) > DaoEngine::kMaxTextLength)
    throw TextTooLong{};
  if (bytes <= detail::kShortJoin) {
    std::array<char, detail::kShortJoin> text;
    char* end = text.data();
    ((end = detail::WritePiece(end, detail::AsPiece(parts))), ...);
    return std::string(text.data(), bytes);
  }
  std::string out;
  out.reserve(bytes);
  (detail::AppendPiece(out, detail::AsPiece(parts)), ...);
  return out;
}

// Joins a and the parts after it. When a is the whole of *owner, unbracketed,
// the parts are appended to *owner and the result takes over its buffer; a
// short result is joined anew all the same, which costs less than growing it.
template <typename... Parts>
std::string JoinAfter(std::string* owner, const Operand& a, const Parts&... parts) {
  const std::size_t bytes = a.size() + (detail::PieceSize(detail::AsPiece(parts)) + ... + 0);
  if (!owner || bytes <= detail::kShortJoin || a.bracketed || a.text.data() != owner->data() ||
      a.text.size() != owner->size() || (detail::Within(detail::AsPiece(parts), *owner) || ...))
    return Join(a, parts...);
  if (bytes > DaoEngine::kMaxTextLength &&
      CharCount(*owner) + (detail::PieceChars(detail::AsPiece(parts)) + ... + 0) >
          DaoEngine::kMaxTextLength)
    throw TextTooLong{};
  // No exact reserve: growing by the string's own doubling keeps a chain of
  // appends linear.
  (detail::AppendPiece(*owner, detail::AsPiece(parts)), ...);
  return std::move(*owner);
}

}  // namespace quorvel
