// The five operators: which character each code stands for and how tightly
// each binds. Every scan, index and builder takes its classes from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "dao_engine.h"

namespace quorvel {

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

inline constexpr OperCode kOperators[] = {OperCode::Add, OperCode::Sub, OperCode::Mul,
                                          OperCode::Div, OperCode::Pow};

// The code of every character: OperCode::None for all but the five operators.
inline constexpr std::array<OperCode, 256> kCodeOfChar = [] {
  std::array<OperCode, 256> code{};
  for (const OperCode c : kOperators) code[static_cast<unsigned char>(CharOf(c))] = c;
  return code;
}();

constexpr OperCode CodeOf(char c) { return kCodeOfChar[static_cast<unsigned char>(c)]; }
constexpr bool IsOperator(char c) { return CodeOf(c) != OperCode::None; }

// The code as the trace writes it: one decimal digit.
constexpr std::string_view DigitOf(OperCode c) {
  return std::string_view("012345").substr(static_cast<std::size_t>(c), 1);
}

}  // namespace quorvel
