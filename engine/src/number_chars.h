// Locale-free conversions between doubles and decimal text: ReadDouble and
// WriteScientific. They use std::from_chars and std::to_chars where the
// standard library has them for floating point, and otherwise (the libc++ of
// the WebAssembly build) the C library's strtod and snprintf inside a scope
// that holds the "C" locale for the calling thread, so that no process locale
// can give a number a comma. Both paths round correctly, so they agree.
#pragma once

#include <charconv>
#include <string_view>

#if !defined(__cpp_lib_to_chars)
#include <locale.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace quorvel {

// A decimal number read from text: its value, or that it lies beyond the
// range of a double (too large, or so small that it would read as 0).
struct ReadNumber {
  double value = 0;
  bool outOfRange = false;
};

#if defined(__cpp_lib_to_chars)

// s: digits with at most one point and an optional exponent, no sign.
inline ReadNumber ReadDouble(std::string_view s) {
  ReadNumber number;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), number.value);
  number.outOfRange = result.ec == std::errc::result_out_of_range;
  return number;
}

// d in scientific form with the given digits after the point, as printf's
// "%.*e" writes it; returns the end of the text written into buf.
inline char* WriteScientific(char* buf, char* end, double d, int precision) {
  return std::to_chars(buf, end, d, std::chars_format::scientific, precision).ptr;
}

#else

// Holds the "C" locale for the calling thread while it lives.
class CLocaleScope {
 public:
  CLocaleScope()
      : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))),
        previous_(c_ ? uselocale(c_) : static_cast<locale_t>(0)) {}
  ~CLocaleScope() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_;
  locale_t previous_;
};

inline ReadNumber ReadDouble(std::string_view s) {
  const std::string text(s);  // strtod reads up to a terminating NUL
  const CLocaleScope c;
  errno = 0;
  ReadNumber number{std::strtod(text.c_str(), nullptr)};
  // Like from_chars: a result that overflowed, or underflowed to zero, is out
  // of range; a subnormal result is a value.
  number.outOfRange = errno == ERANGE && (std::isinf(number.value) || number.value == 0);
  return number;
}

inline char* WriteScientific(char* buf, char* end, double d, int precision) {
  const CLocaleScope c;
  const int written = std::snprintf(buf, static_cast<std::size_t>(end - buf), "%.*e", precision, d);
  return written < 0 || buf + written >= end ? buf : buf + written;
}

#endif

}  // namespace quorvel
