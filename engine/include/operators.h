// The five operators: which character each code stands for, how tightly each
// binds and when an operand needs brackets. Every scan, index and builder
// takes its classes from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel {

// The operator code that GetOper returns and AddBracketIfNecessary takes; the
// trace writes it as its number.
enum class OperCode : std::int8_t { None = 0, Add = 1, Sub = 2, Mul = 3, Div = 4, Pow = 5 };

// How tightly a text's top-level operator binds: "+" and "-" loosest, "*"
// and "/" in the middle, "^" tightest; a text without one binds tightest of all.
enum class Binding { Loose, Middle, Tight, Whole };

// The character of an operator code; none for OperCode::None.
constexpr char CharOf(OperCode c) {
  switch (c) {
    case OperCode::None:
      return '\0';
    case OperCode::Add:
      return '+';
    case OperCode::Sub:
      return '-';
    case OperCode::Mul:
      return '*';
    case OperCode::Div:
      return '/';
    case OperCode::Pow:
      return '^';
  }
  return '\0';
}

constexpr Binding BindingOf(OperCode c) {
  switch (c) {
    case OperCode::Add:
    case OperCode::Sub:
      return Binding::Loose;
    case OperCode::Mul:
    case OperCode::Div:
      return Binding::Middle;
    case OperCode::Pow:
      return Binding::Tight;
    case OperCode::None:
      return Binding::Whole;
  }
  return Binding::Whole;
}

// Whether the operator's right operand may hold an operator that binds as
// tightly without brackets: true for "+" and "*"; "-" and "/" do not group
// that way, and "^" groups from the left.
constexpr bool GroupsBothWays(OperCode c) {
  switch (c) {
    case OperCode::Add:
    case OperCode::Mul:
      return true;
    case OperCode::Sub:
    case OperCode::Div:
    case OperCode::Pow:
    case OperCode::None:
      return false;
  }
  return false;
}

// Whether an operand whose own top-level operator is c needs brackets when
// LinkOper joins it, on the left (OperLeft false) or on the right: when c binds
// looser than LinkOper, and on the right also when c binds as tightly and
// LinkOper is "-", "/" or "^". A code outside the five joins without brackets.
constexpr bool NeedsBracket(OperCode c, OperCode LinkOper, bool OperLeft) {
  const Binding own = BindingOf(c);
  const Binding link = BindingOf(LinkOper);
  if (link == Binding::Whole) return false;
  return own < link || (OperLeft && own == link && !GroupsBothWays(LinkOper));
}

inline constexpr OperCode kOperators[] = {OperCode::Add, OperCode::Sub, OperCode::Mul,
                                          OperCode::Div, OperCode::Pow};

// The code of every character: OperCode::None for all but the five operators.
inline constexpr std::array<OperCode, 256> kCodeOfChar = [] {
  std::array<OperCode, 256> code{};
  for (const OperCode c : kOperators) code[static_cast<unsigned char>(CharOf(c))] = c;
  return code;
}();

constexpr OperCode CodeOf(char c) { return kCodeOfChar[static_cast<unsigned char>(c)]; }

// Compares rather than a lookup, which a loop over a text can do many
// characters at a time.
constexpr bool IsOperator(char c) {
  bool is = false;
  for (const OperCode o : kOperators) is = is || c == CharOf(o);
  return is;
}

// The code as the trace writes it: one decimal digit.
constexpr std::string_view DigitOf(OperCode c) {
  return std::string_view("012345").substr(static_cast<std::size_t>(c), 1);
}

}  // namespace quorvel
