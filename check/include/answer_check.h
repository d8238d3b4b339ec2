// The check of a student's own answer against the derivative: what the 核对
// tab, the command line's --check and --check-file, and the web page show.
// Qt-free; the symbolic step runs over GiNaC under its lock (simplify/src/ginac_lock.h),
// so a check may run on any thread.
//
// The answer is 正确 when it equals the derivative wherever both are defined:
// their values agree at every sample point where both are defined, and either
// their difference simplifies to 0 or at least kMinCommonPoints of those
// points have values exact enough to tell. It is 错误 when the values differ
// at a sample point beyond what rounding explains; the first such point is
// reported with both values and, where it is cheap, a hint. It is 无法判断
// when the answer or the derivative does not read, when no sample point or
// too few are common to both, or when the simplified difference and the
// values disagree: it is 0 and yet the values differ, or it is another number
// and yet the values agree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "warning.h"

namespace quorvel {

enum class Verdict { Correct, Wrong, Unknown };

enum class Hint {
  None,
  Sign,            // the answer is the derivative's negative
  ConstantFactor,  // the answer is `constant` times the derivative
  ConstantTerm,    // the answer is the derivative plus `constant`
  ChainFactor,     // the derivative is the answer times the derivative of `inner`
};

enum class UnknownReason {
  None,
  NoAnswer,              // the answer is empty or blank
  AnswerUnreadable,      // the answer is not well formed
  DerivativeUnreadable,  // the engine's result holds "?" or is empty
  DerivativeMalformed,   // the engine's result is no whole expression
  DerivativeTooDeep,     // the engine's result is nested deeper than kMaxReadDepth
  NoCommonPoints,        // no sample point where both are defined
  TooFewCommonPoints,    // fewer than kMinCommonPoints where the values tell
  Disagreement,          // the simplified difference and the values disagree
};

// Fewer sample points whose values tell than this give no 正确 from the
// values alone.
inline constexpr std::size_t kMinCommonPoints = 5;

struct AnswerCheck {
  Verdict verdict = Verdict::Unknown;
  UnknownReason reason = UnknownReason::None;
  // 错误, and 无法判断 for a Disagreement over a difference of 0: a point
  // where the two differ, the derivative's value there and the answer's.
  double at = 0;
  double expected = 0;
  double got = 0;
  Hint hint = Hint::None;
  double constant = 0;  // the factor or the term of the hint
  std::string inner;    // ChainFactor: the inner function, as printed from the expression
  // ChainFactor deeper in a chain: the inner function's own inner function,
  // with respect to which innerSlope is taken; empty for x.
  std::string innerVariable;
  std::string innerSlope;  // ChainFactor: its derivative
  // derivative - answer, when it simplified to a number: 0 proves them
  // equal, any other number different.
  std::optional<double> difference;
  // Sample points where both are defined and their values are exact enough
  // to tell whether they are equal.
  std::size_t commonPoints = 0;
  std::vector<Warning> warnings;  // the answer's, as for the input
};

// Checks `answer`, a text as typed, against `result`, the engine's derivative
// of `expression` (the text as typed, or empty when not known: then there is
// no ChainFactor hint).
AnswerCheck CheckAnswer(std::string_view expression, std::string_view result,
                        std::string_view answer);

// The verdict as the user reads it: 正确, 错误 or 无法判断.
std::string VerdictText(Verdict verdict);
// The verdict for scripts: correct, wrong or unknown.
std::string VerdictKey(Verdict verdict);
// The hint as one sentence in Chinese; empty for Hint::None.
std::string HintText(const AnswerCheck& check);
// Why there is no verdict, in Chinese; empty for UnknownReason::None.
std::string ReasonText(UnknownReason reason);
// The explanation after the verdict, in Chinese: how 正确 was found; the
// point, both values and the hint of 错误; the reason of 无法判断.
std::string DetailText(const AnswerCheck& check);

}  // namespace quorvel
