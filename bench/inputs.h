// Long expressions for the benchmarks, built by rule from a length so that
// every run measures the same texts. Lengths count characters, except for
// RandomUtf8, whose length is in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::bench {

// 3*x^2+2*x+1+5*x^3… with coefficients 1 to 99, exponents 0 to 40 and both
// signs, exactly `length` characters long (at least 19).
std::string Polynomial(std::size_t length);

// x op x op … op x: the longest such text of at most `length` characters.
std::string Chain(char op, std::size_t length);

// names[0](names[1](names[0](…(x)…))): the names taken in turn, each followed
// by "(", and the closing brackets when `closed`. The name "" gives ((((x)))),
// "-" gives -(-(-(x))). The deepest such text of at most `length` characters.
std::string Nested(const std::vector<std::string_view>& names, bool closed, std::size_t length);

// The lines of a file, such as the expression table: every one an input as
// typed. Empty when the file cannot be read.
std::vector<std::string> TableLines(const char* path);

// `length` copies of c.
std::string Repeated(char c, std::size_t length);

// Printable ASCII characters (space to ~), drawn with a fixed seed.
std::string RandomAscii(std::size_t length, std::uint32_t seed);

// Exactly `bytes` bytes of valid UTF-8, drawn with a fixed seed: CJK ideographs
// and accented Latin letters mixed with operators, digits, x and brackets.
std::string RandomUtf8(std::size_t bytes, std::uint32_t seed);

}  // namespace quorvel::bench
