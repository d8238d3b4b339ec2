// The engine's builders' internals: the working types of the builders and the
// operator scanner, and the bodies of the engine's inline building blocks.
// Only the engine's own sources, and the tests of its building blocks, include it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dao_engine.h"

namespace quorvel {

// An operator code and the 1-based position of its character (-1 for none).
struct OperatorAt {
  OperCode code = OperCode::None;
  std::ptrdiff_t pos = -1;
};

// A builder's working copy of an operand: a view of the text, written with or
// without a pair of brackets around it. Keeping the flag instead of a bracketed
// copy lets the builders append operands straight into their result.
struct Operand {
  std::string_view text;
  bool bracketed = false;

  std::size_t size() const { return text.size() + (bracketed ? 2 : 0); }
  std::string str() const;
};

// The frame every builder starts from: its operands with their outer
// brackets removed, which of them are numbers, and their values (0 for a
// text that is not a number).
struct DaoEngine::Frame {
  Operand a, b;
  bool numericA = false, numericB = false;
  double valueA = 0, valueB = 0;
};

template <std::same_as<std::string> Text>
std::string DaoEngine::SimpAdd(Text&& A, std::string_view B) {
  return Sum(A, B, Reusable(A));
}
template <std::same_as<std::string> Text>
std::string DaoEngine::SimpSub(Text&& A, std::string_view B) {
  return Difference(A, B, Reusable(A));
}
template <std::same_as<std::string> Text>
std::string DaoEngine::SimpMul(Text&& A, std::string_view B) {
  return Product(A, B, Reusable(A));
}

inline std::string_view DaoEngine::RemoveOuterBracket(std::string_view x) {
  if (x.size() < 2 || x.front() != '(' || x.back() != ')') return x;
  return PeelBrackets(x);
}

[[gnu::always_inline]] inline Operand DaoEngine::AddBracketIfNecessary(std::string_view x,
                                                                       OperCode LinkOper,
                                                                       bool OperLeft) const {
  if (!NeedsBracket(OperCode::Add, LinkOper, OperLeft)) return Operand{x};
  return Operand{x, NeedsBracket(FindOper(x).code, LinkOper, OperLeft)};
}

template <typename... Parts>
void DaoEngine::Msg(const Parts&... parts) {
  if (traceSink_) EmitTrace(parts...);
}

inline Operand DaoEngine::Piece(std::string_view s) { return Operand{s}; }
inline const Operand& DaoEngine::Piece(const Operand& o) { return o; }

template <typename... Parts>
[[gnu::noinline]] void DaoEngine::EmitTrace(const Parts&... parts) {
  EmitLine({Piece(parts)...});
}

// Strip the operands, form the text from the frame, then trace the working
// copies as the forming left them ("Simp+ [A],[B]").
template <typename Form>
[[gnu::always_inline]] inline std::string DaoEngine::Build(std::string_view traceHead,
                                                           std::string_view A, std::string_view B,
                                                           Form form) {
  Frame frame = Strip(A, B);
  std::string result = form(frame);
  Msg(traceHead, frame.a, "],[", frame.b, "]");
  return result;
}

}  // namespace quorvel
