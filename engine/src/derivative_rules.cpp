// Derivative driver: Dao splits a text at its top-level operator,
// differentiates the operands by calling itself and joins the results with the
// builders; a text without operator is x itself or a function application
// (chain rule). Each rule is written in the order of its formula.
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "builders.h"
#include "join.h"
#include "operators.h"
#include "utf8.h"

namespace quorvel {

namespace {

// One builder step of a rule, written where the rule's formula puts it. It
// runs there when `now`, which every rule asks for while a trace is recorded,
// since the trace shows the steps in formula order. Otherwise it runs at its
// first use, after the recursive calls that follow it in the formula, so that
// no level of the recursion holds a text it has built (often a copy of its
// operand) while the levels below it run: that keeps the memory of a long
// chain linear instead of quadratic. Only a step that can raise no notice may
// wait, so the results and notices are the same either way.
template <typename Build>
class Deferred {
 public:
  Deferred(bool now, Build build) : step_(std::move(build)) {
    if (now) {
      std::string value = std::get<Build>(step_)();
      step_.template emplace<std::string>(std::move(value));
    }
  }

  std::string Take() {
    if (std::string* value = std::get_if<std::string>(&step_)) return std::move(*value);
    return std::get<Build>(step_)();
  }

 private:
  std::variant<Build, std::string> step_;  // the step, or its result once it has run
};

}  // namespace

std::string DaoEngine::Dao(std::string_view x) {
  ++Depth;
  Msg("{");
  Msg("求导:[", x, "]");
  std::string result = Derivative(x);
  if (steps_) [[unlikely]]
    RecordClose(result);
  Msg("返回:[", result, "]");
  Msg("}");
  --Depth;
  return result;
}

std::string DaoEngine::Derivative(std::string_view x) {
  if (x.find('x') == std::string_view::npos) return "0";  // a constant

  x = RemoveOuterBracket(x);
  // x itself, the commonest text of all, has no operator to look for.
  if (x == "x") {
    Msg("x求导为[1]");
    return "1";
  }
  const auto [a, at] = FindOper(x);
  std::string_view A, B;
  if (a != OperCode::None) {
    A = RemoveOuterBracket(x.substr(0, static_cast<std::size_t>(at) - 1));
    B = RemoveOuterBracket(x.substr(static_cast<std::size_t>(at)));
    Msg("运算:[", DigitOf(a), "] A:[", A, "] B:[", B, "]");
    if (steps_) [[unlikely]]
      RecordOpen(x, a, A, B);
  }
  // By binding first: a few tests instead of a jump table, whose one
  // indirect branch predicts the rule of the next level badly.
  switch (BindingOf(a)) {
    case Binding::Whole:
      break;
    case Binding::Loose:
      return a == OperCode::Add ? SumRule(A, B) : DifferenceRule(A, B);
    case Binding::Middle:
      return a == OperCode::Mul ? ProductRule(A, B) : QuotientRule(A, B);
    case Binding::Tight:
      return PowerRule(A, B);
  }
  return ChainRule(x);
}

// (A+B)' = A'+B'
std::string DaoEngine::SumRule(std::string_view A, std::string_view B) {
  std::string dA = Dao(A);
  std::string dB = Dao(B);
  return SimpAdd(std::move(dA), dB);
}

// (A-B)' = A'-B'
std::string DaoEngine::DifferenceRule(std::string_view A, std::string_view B) {
  std::string dA = Dao(A);
  std::string dB = Dao(B);
  return SimpSub(std::move(dA), dB);
}

// A'*B and B'*A: the two products of the product and quotient rules.
std::pair<std::string, std::string> DaoEngine::CrossProducts(std::string_view A,
                                                             std::string_view B) {
  std::string dA = Dao(A);
  Deferred t1(Tracing(), [&] { return SimpMul(std::move(dA), B); });
  std::string dB = Dao(B);
  return {t1.Take(), SimpMul(std::move(dB), A)};
}

// (A*B)' = A'*B + B'*A
std::string DaoEngine::ProductRule(std::string_view A, std::string_view B) {
  auto [t1, t2] = CrossProducts(A, B);
  return SimpAdd(std::move(t1), t2);
}

// (A/B)' = (A'*B - B'*A) / B^2
std::string DaoEngine::QuotientRule(std::string_view A, std::string_view B) {
  auto [t1, t2] = CrossProducts(A, B);
  std::string n = SimpSub(std::move(t1), t2);
  std::string q = SimpPow(B, "2");
  return SimpDiv(n, q);
}

// (A^B)': a numeric exponent of at least 1, a positive numeric base, or the
// general rule. Each branch has a function of its own so that a level of the
// recursion holds only the texts of its own branch.
std::string DaoEngine::PowerRule(std::string_view A, std::string_view B) {
  switch (PowerRuleOf(A, B)) {
    case StepRule::Power:
      return NumericExponentRule(A, B, NumberValue(B));
    case StepRule::Exponential:
      return NumericBaseRule(A, B);
    default:
      return GeneralPowerRule(A, B);
  }
}

StepRule DaoEngine::PowerRuleOf(std::string_view A, std::string_view B) {
  // An exponent beyond the double range has no finite B-1 to write.
  if (double b = 0; NumericValue(B, b) && b >= 1 && std::isfinite(b)) return StepRule::Power;
  if (double a = 0; NumericValue(A, a) && a > 0) return StepRule::Exponential;
  return StepRule::PowerExponential;
}

// (A^b)' = b * A^(b-1) * A'
std::string DaoEngine::NumericExponentRule(std::string_view A, std::string_view B, double b) {
  const std::string e = NumberText(b - 1);
  Deferred t(Tracing(), [&] { return SimpMul(B, SimpPow(A, e)); });
  std::string dA = Dao(A);
  return SimpMul(t.Take(), dA);
}

// (a^B)' = B' * a^B * ln(a)
std::string DaoEngine::NumericBaseRule(std::string_view A, std::string_view B) {
  std::string dB = Dao(B);
  std::string p = SimpPow(A, B);
  std::string t = SimpMul(std::move(dB), p);
  return SimpMul(std::move(t), Join("ln(", A, ")"));
}

// (A^B)' = A^B * (B'*ln(A) + A'*B/A)
std::string DaoEngine::GeneralPowerRule(std::string_view A, std::string_view B) {
  Deferred p(Tracing(), [&] { return SimpPow(A, B); });
  std::string dB = Dao(B);
  Deferred t1(Tracing(), [&] { return SimpMul(std::move(dB), Join("ln(", A, ")")); });
  std::string dA = Dao(A);
  std::string t2 = SimpMul(std::move(dA), B);
  std::string t3 = SimpDiv(t2, A);
  std::string s = SimpAdd(t1.Take(), t3);
  return SimpMul(p.Take(), s);
}

// f(V)' = f'(V) * V'. A text with no "(" to open an argument, or whose first
// "(" is its last character, is reported whole as an unknown function.
std::string DaoEngine::ChainRule(std::string_view x) {
  const std::size_t p = x.find('(');
  if (p == std::string_view::npos || p + 1 == x.size()) {
    OpenStep(StepRule::Chain, x, {x});
    ShowNotice(Join(kNoticeUnknownFunction, x));
    std::string unknown = "?";
    NoteDerivative(0, unknown);
    return unknown;
  }
  const std::string_view name = x.substr(0, p);
  const std::string_view arg = x.substr(p + 1, x.size() - p - 1 - LastCharSize(x));
  Msg("复合函数:[", name, "] 自变量:[", arg, "]");
  OpenStep(StepRule::Chain, x, {name, arg});
  // An unknown name's notice comes before those of the argument. A known
  // function raises a notice only for an argument without x, whose
  // derivative raises none, so its outer derivative may wait.
  Deferred o(Tracing() || !IsKnownFunction(name), [&] { return FuncDao(name, arg); });
  std::string g = Dao(arg);
  std::string outer = o.Take();
  NoteDerivative(0, outer);
  return SimpMul(std::move(outer), g);
}

}  // namespace quorvel
