// Generators of the long benchmark inputs: polynomial, operator chains,
// nested applications, repeated characters and random texts.
#include "inputs.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace quorvel::bench {
namespace {

// The engine's own examples start the polynomial; the rest is drawn.
constexpr std::string_view kPolynomialStart = "3*x^2+2*x+1+5*x^3";
constexpr std::string_view kAsciiPieces = "+-*/^()0123456789x.";

// "c", "c*x" or "c*x^e" with its sign in front.
std::string Term(char sign, unsigned coefficient, unsigned exponent) {
  std::string term(1, sign);
  term += std::to_string(coefficient);
  if (exponent >= 1) term += "*x";
  if (exponent >= 2) {
    term.push_back('^');
    term += std::to_string(exponent);
  }
  return term;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Polynomial(std::size_t length) {
  std::string out(kPolynomialStart);
  // mt19937's sequence is fixed by the standard; the distributions are not,
  // so values are reduced by hand.
  std::mt19937 rng(20240611);
  for (;;) {
    const char sign = rng() % 3 == 0 ? '-' : '+';
    // Drawn one by one, since the order of a call's arguments is not fixed:
    // the exponent first, as the figures measured so far had it.
    const unsigned exponent = rng() % 41;
    const unsigned coefficient = 1 + rng() % 99;
    const std::string term = Term(sign, coefficient, exponent);
    const std::size_t room = length - std::min(length, out.size());
    // A room of one character could not be filled; leave at least two.
    if (term.size() > room || room - term.size() == 1) break;
    out += term;
  }
  // Constant terms of two or three characters fill the rest exactly.
  while (out.size() < length) {
    const std::size_t room = length - out.size();
    out += room == 2 || room == 4 ? Term('+', 1 + rng() % 9, 0) : Term('-', 10 + rng() % 90, 0);
  }
  return out;
}

std::string Chain(char op, std::size_t length) {
  std::string out = "x";
  while (out.size() + 2 <= length) {
    out.push_back(op);
    out.push_back('x');
  }
  return out;
}

std::string Nested(const std::vector<std::string_view>& names, bool closed, std::size_t length) {
  std::string open;
  std::size_t levels = 0;
  std::size_t size = 1;
  for (;;) {
    const std::string_view name = names[levels % names.size()];
    const std::size_t grow = name.size() + 1 + (closed ? 1 : 0);
    if (size + grow > length) break;
    open.append(name).push_back('(');
    size += grow;
    ++levels;
  }
  return open + "x" + (closed ? std::string(levels, ')') : std::string());
}

std::string Repeated(char c, std::size_t length) { return std::string(length, c); }

std::string RandomAscii(std::size_t length, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(length);
  while (out.size() < length) out.push_back(static_cast<char>(' ' + rng() % 95));
  return out;
}

std::string RandomUtf8(std::size_t bytes, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(bytes);
  while (out.size() < bytes) {
    const std::size_t room = bytes - out.size();
    const unsigned kind = rng() % 10;
    if (kind < 3 && room >= 3) {
      AppendUtf8(out,
                 static_cast<char32_t>(0x4E00 + rng() % (0x9FFF - 0x4E00 + 1)));  // CJK ideograph
    } else if (kind < 5 && room >= 2) {
      AppendUtf8(out, static_cast<char32_t>(0xC0 + rng() % (0xFF - 0xC0 + 1)));  // Latin-1 letter
    } else {
      out.push_back(kAsciiPieces[rng() % kAsciiPieces.size()]);
    }
  }
  return out;
}

std::vector<std::string> TableLines(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace quorvel::bench
