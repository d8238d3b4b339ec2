// The simplified form of a result of the engine, and LaTeX: what the 化简 tab,
// the command line's --simplify and --latex, and the web page show. Qt-free,
// over GiNaC. In a simplified form e is Euler's number and pi is π.
//
// Each call holds the lock on GiNaC (simplify/src/ginac_lock.h) while it works, so that
// features on other threads that use GiNaC wait for it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct SimplifiedForm {
  std::string text;   // in the input language: it reads back and differentiates again
  std::string latex;  // of the same form; empty for a result too long to be read
  // False when the search was cut off by the time budget: the form is the
  // best one found in time.
  bool complete = true;
  // True when no candidate shorter than the raw result, or of its length and
  // written otherwise, passed the check: the raw result is then the form itself.
  bool unchanged = false;
};

// The shortest form among the candidates (GiNaC's automatic form, inverse
// pairs cancelled, normal() of the whole and of each term, common factors
// taken out, division term by term, factor() of rational functions of x,
// roots' bases as one fraction, a few trigonometric rewrites and the
// identities of sin and cos) that passes the numeric check against the raw
// result and is no longer than it; decimals stay decimals. No form for a
// result that cannot be read (empty, holding "?", malformed) or one nested
// more than 1000 deep; a result of more than 65536 characters is its own form.
std::optional<SimplifiedForm> Simplify(std::string_view result,
                                       std::chrono::steady_clock::duration budget);

// Simplify's answer with the reason why it did not search, where it did not.
struct Simplification {
  std::optional<SimplifiedForm> form;
  // Empty when the search ran; otherwise a sentence for the user: why there
  // is no form, or, past the length bound, why the result is its own form.
  std::string skipped;
};
Simplification SimplifyWithReason(std::string_view result,
                                  std::chrono::steady_clock::duration budget);

}  // namespace quorvel
