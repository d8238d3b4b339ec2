// CheckAnswer: read the answer and the derivative, try the symbolic step,
// compare the values at the common sample points, and decide. Where the
// simplified difference and the values disagree (0 against values that
// differ, another number against values that agree) there is no verdict. A
// wrong answer gets the exact constant term, or else the cheapest hint that
// explains it.
#include "answer_check.h"

#include "calculus.h"
#include "chains.h"
#include "hints.h"
#include "reader.h"
#include "sampling.h"

namespace quorvel {
namespace {

using check::Comparison;
using check::Sample;

// GiNaC recurses over its expressions and normal() grows with them: longer
// texts are checked by their values alone.
constexpr std::size_t kSymbolicCharacters = 2000;

struct Tally {
  const Sample* firstDifference = nullptr;  // in the order of the samples
  std::size_t compared = 0;                 // Equal or Different
};

Tally Compared(const std::vector<Sample>& samples) {
  Tally tally;
  for (const Sample& s : samples) {
    const Comparison c = check::Compare(s.expected, s.got, s.expectedNoise + s.gotNoise);
    if (c != Comparison::Unclear) ++tally.compared;
    if (c == Comparison::Different && tally.firstDifference == nullptr) tally.firstDifference = &s;
  }
  return tally;
}

std::vector<check::ChainInner> InnersOf(std::string_view expression) {
  if (expression.empty() || expression.size() > kSymbolicCharacters) return {};
  const Reading reading = Read(expression);
  return reading.tree ? check::ChainInners(*reading.tree) : std::vector<check::ChainInner>{};
}

AnswerCheck Unknown(AnswerCheck check, UnknownReason reason) {
  check.verdict = Verdict::Unknown;
  check.reason = reason;
  return check;
}

// The verdict on an answer that reads, against a derivative that reads.
AnswerCheck Judged(AnswerCheck check, const Node& derivative, const Node& answer,
                   std::string_view expression) {
  const bool equal = check.difference == 0.0;
  const bool different = check.difference && !equal;
  const std::vector<Sample> samples = check::CommonSamples(derivative, answer);
  const Tally tally = Compared(samples);
  check.commonPoints = tally.compared;
  if (const Sample* s = tally.firstDifference) {
    check.at = s->x;
    check.expected = s->expected;
    check.got = s->got;
    if (equal) return Unknown(std::move(check), UnknownReason::Disagreement);
    check.verdict = Verdict::Wrong;
    if (different) {
      check.hint = Hint::ConstantTerm;
      check.constant = -*check.difference;
    } else {
      check::FindHint(samples, InnersOf(expression), check);
    }
    return check;
  }
  if (samples.empty()) return Unknown(std::move(check), UnknownReason::NoCommonPoints);
  if (different) return Unknown(std::move(check), UnknownReason::Disagreement);
  if (!equal && tally.compared < kMinCommonPoints)
    return Unknown(std::move(check), UnknownReason::TooFewCommonPoints);
  check.verdict = Verdict::Correct;
  return check;
}

// Why a result has no tree. The reader warns of an empty result, a "?" and a
// malformed text; a text it reads without a warning and without a tree is too deep.
UnknownReason Unreadable(std::string_view result, const Reading& reading) {
  if (result.empty() || result.find('?') != std::string_view::npos)
    return UnknownReason::DerivativeUnreadable;
  return reading.warnings.empty() ? UnknownReason::DerivativeTooDeep
                                  : UnknownReason::DerivativeMalformed;
}

}  // namespace

AnswerCheck CheckAnswer(std::string_view expression, std::string_view result,
                        std::string_view answer) {
  AnswerCheck check;
  Reading reading = Read(answer);
  check.warnings = std::move(reading.warnings);
  if (answer.find_first_not_of(" \t") == std::string_view::npos)
    return Unknown(std::move(check), UnknownReason::NoAnswer);
  if (!reading.tree) return Unknown(std::move(check), UnknownReason::AnswerUnreadable);
  const Reading derivative = ReadResult(result);
  if (!derivative.tree) return Unknown(std::move(check), Unreadable(result, derivative));
  if (result.size() + answer.size() <= kSymbolicCharacters)
    check.difference = simplify::ConstantDifference(*derivative.tree, *reading.tree);
  return Judged(std::move(check), *derivative.tree, *reading.tree, expression);
}

}  // namespace quorvel
