// The check's texts: the verdict for the user and for scripts, the hint, the
// reason and the explanation after the verdict. Numbers are written as the
// engine writes them; a constant of a hint that is a simple fraction as one.
#include <cmath>

#include "answer_check.h"
#include "reader.h"
#include "text_rules.h"

namespace quorvel {
namespace {

// Bounds the search in Constant: 3/64 can come out as a fraction, while 1/128 falls through to the
// decimal form.
constexpr int kMaxDenominator = 100;

struct VerdictName {
  const char* text;
  const char* key;
};
// In the order of Verdict.
constexpr VerdictName kVerdictNames[] = {
    {"正确", "correct"}, {"错误", "wrong"}, {"无法判断", "unknown"}};

// The enumerator's value is the position in kVerdictNames, so a verdict added or moved in the enum
// needs the same change in that table.
std::size_t Index(Verdict verdict) { return static_cast<std::size_t>(verdict); }

std::string Number(double v) { return NumberText(v); }

// p/q when v is one with a small q, else the number.
std::string Constant(double v) {
  // Trying q upwards makes the first match the one in lowest terms. For 0.75, q = 1, 2 and 3 miss,
  // then q = 4 gives p = 3 and "3/4", before 6/8 is reached.
  for (int q = 1; q <= kMaxDenominator; ++q) {
    const double p = std::round(v * q);
    // The tolerance is relative to v, so a tiny constant is not taken for a nearby fraction, yet
    // 1/3 with rounding in its last digits still matches. When v is 0, p is 0 for each q and the
    // plain number is returned.
    if (p == 0 || std::abs(p / q - v) > 1e-9 * std::abs(v)) continue;
    return q == 1 ? Number(p) : Number(p) + "/" + std::to_string(q);
  }
  return Number(v);
}

std::string Values(const AnswerCheck& check) {
  return "在 x = " + Number(check.at) + " 处，导数的值为 " + Number(check.expected) +
         "，答案的值为 " + Number(check.got);
}

}  // namespace

std::string VerdictText(Verdict verdict) { return kVerdictNames[Index(verdict)].text; }

std::string VerdictKey(Verdict verdict) { return kVerdictNames[Index(verdict)].key; }

// Empty when there is no hint to word; DetailText relies on that to leave out the separator after
// the values.
std::string HintText(const AnswerCheck& check) {
  switch (check.hint) {
    case Hint::Sign:
      return "答案与导数只差一个正负号";
    case Hint::ConstantFactor:
      return "答案是导数的 " + Constant(check.constant) + " 倍，可能多乘或漏乘了一个常数";
    case Hint::ConstantTerm:
      return "答案与导数差一个常数：答案减导数等于 " + Constant(check.constant);
    case Hint::ChainFactor:
      // An empty innerVariable means the slope is taken with respect to x, and the " 对 " part is
      // dropped.
      return "可能漏乘了内层函数的导数（内层函数 " + check.inner +
             (check.innerVariable.empty() ? "" : " 对 " + check.innerVariable) + " 的导数为 " +
             check.innerSlope + "）";
    default:
      return {};
  }
}

std::string ReasonText(UnknownReason reason) {
  switch (reason) {
    case UnknownReason::NoAnswer:
      return "没有答案";
    case UnknownReason::AnswerUnreadable:
      return "答案无法读取";
    case UnknownReason::DerivativeUnreadable:
      return "导数无法读取（结果为空或含有未知函数）";
    case UnknownReason::DerivativeMalformed:
      return "导数无法读取：它不是一个完整的式子";
    case UnknownReason::DerivativeTooDeep:
      return "导数无法读取：它的运算嵌套超过 " + std::to_string(kMaxReadDepth) +
             " 层（一连串相加的项，每项算一层）";
    case UnknownReason::NoCommonPoints:
      return "在所取的点上，导数和答案没有同时有定义的点";
    case UnknownReason::TooFewCommonPoints:
      return "导数和答案同时有定义、数值又足够精确的点太少";
    case UnknownReason::Disagreement:
      return "化简的结论与数值比较的不一致";
    default:
      return {};
  }
}

std::string DetailText(const AnswerCheck& check) {
  switch (check.verdict) {
    case Verdict::Correct:
      // Tests whether a difference is present, not its value: a stored 0.0 counts as present.
      // Without one, the verdict rests on the sample points and their number is given.
      if (check.difference) return "导数与答案之差化简为 0";
      return "在 " + std::to_string(check.commonPoints) +
             " 个两者都有定义的点上，导数与答案的值相同";
    case Verdict::Wrong: {
      const std::string hint = HintText(check);
      return Values(check) + (hint.empty() ? "" : "。" + hint);
    }
    default:
      break;
  }
  std::string text = ReasonText(check.reason);
  // An empty optional compares unequal to 0.0 and so goes on to the second branch, which
  // dereferences it: a Disagreement must arrive with its difference set.
  if (check.reason == UnknownReason::Disagreement && check.difference == 0.0)
    text += "：导数与答案之差化简为 0，" + Values(check);
  else if (check.reason == UnknownReason::Disagreement)
    text += "：导数与答案之差化简为 " + Constant(*check.difference) + "，各点的数值却相同";
  if (check.reason == UnknownReason::TooFewCommonPoints)
    text += "（只有 " + std::to_string(check.commonPoints) + " 个）";
  return text;
}

}  // namespace quorvel
