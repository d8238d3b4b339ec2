// Derivative driver and differentiate entry: Differentiate normalises the
// typed text and hands it to Dao, which splits a text at its top-level
// operator, differentiates the operands by calling itself and joins the
// results with the builders; a text without operator is x itself or a
// function application (chain rule).
//
// Builders that can raise no notice (all but SimpDiv), and the outer
// derivative of a known function, run after the recursive calls of their rule
// when no trace is recorded, so that no level holds a text it has built while
// the recursion below it runs: that keeps the memory of a long chain linear.
// With a trace they run in the order of the rule's steps, which the trace
// shows. Results and notices are the same either way.
#include <algorithm>
#include <cmath>

#include "dao_engine.h"
#include "deep_stack.h"
#include "operator_index.h"

namespace quorvel {

namespace {

// Stack that one level of the recursion may take, with room to spare; frames
// under AddressSanitizer are several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kStackPerLevel = 16 << 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kStackPerLevel = 16 << 10;
#else
constexpr std::size_t kStackPerLevel = 2 << 10;
#endif
#else
constexpr std::size_t kStackPerLevel = 2 << 10;
#endif
// A recursion that fits in this much stack runs on the caller's own stack:
// well within the smallest thread stacks in common use.
constexpr std::size_t kInlineStack = 192 << 10;
constexpr std::size_t kStackReserve = 1 << 20;

// Every level of the recursion consumes one operator or one "(" of its text,
// so their number bounds its depth.
std::size_t DepthBound(std::string_view m) {
  return 1 + static_cast<std::size_t>(std::count_if(m.begin(), m.end(), [](char c) {
           return c == '(' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
         }));
}

}  // namespace

DaoEngine::DaoEngine() = default;
DaoEngine::DaoEngine(DaoEngine&&) noexcept = default;
DaoEngine& DaoEngine::operator=(DaoEngine&&) noexcept = default;
DaoEngine::~DaoEngine() = default;

std::string DaoEngine::Differentiate(std::string_view text) {
  Depth = 0;
  if (CharCount(text) > kMaxInputLength) {
    ShowNotice(std::string(kNoticeInputTooLong));
    return "";
  }
  Msg("----------start----------");
  std::string r;
  try {
    const std::string m = StdInput(text);
    const std::size_t depth = DepthBound(m);
    if (depth * kStackPerLevel <= kInlineStack) {
      r = StdOutput(Dao(m));
    } else {
      index_ = std::make_unique<OperatorIndex>(m);
      r = StdOutput(DaoOnDeepStack(m, depth));
      index_.reset();
    }
  } catch (const TextTooLong&) {
    index_.reset();
    Depth = 0;
    ShowNotice(std::string(kNoticeResultTooLong));
  }
  Msg("----------end----------");
  return r;
}

std::string DaoEngine::DaoOnDeepStack(std::string_view m, std::size_t depth) {
  if (!deepStack_) deepStack_ = std::make_unique<DeepStack>();
  DeepStack& stack = *deepStack_;
  TraceSink trace = std::move(traceSink_);
  NoticeHandler notice = std::move(noticeHandler_);
  if (trace) {
    traceSink_ = [&](std::string_view line) {
      stack.RunOnCaller([&trace, line = std::string(line)] { trace(line); }, false);
    };
  }
  if (notice) {
    noticeHandler_ = [&](const std::string& text) {
      stack.RunOnCaller([&] { notice(text); }, true);
    };
  }

  std::string d;
  std::exception_ptr failure;
  stack.Run(kStackReserve + depth * kStackPerLevel, [&] {
    try {
      d = Dao(m);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  traceSink_ = std::move(trace);
  noticeHandler_ = std::move(notice);
  if (failure) std::rethrow_exception(failure);
  return d;
}

std::string DaoEngine::Dao(std::string_view x) {
  ++Depth;
  Msg("{");
  Msg("求导:[", x, "]");
  std::string result = Derivative(x);
  Msg("返回:[", result, "]");
  Msg("}");
  --Depth;
  return result;
}

std::string DaoEngine::Derivative(std::string_view x) {
  if (x.find('x') == std::string_view::npos) return "0";  // a constant

  x = RemoveOuterBracket(x);
  const OperCode a = GetOper(x);
  const auto at = static_cast<std::size_t>(OperPos);  // every later scan overwrites it
  if (a != kOperNone) {
    const std::string_view A = RemoveOuterBracket(x.substr(0, at - 1));
    const std::string_view B = RemoveOuterBracket(x.substr(at));
    Msg("运算:[", static_cast<char>('0' + a), "] A:[", A, "] B:[", B, "]");
    switch (a) {
      case kOperAdd:
        return SumRule(A, B);
      case kOperSub:
        return DifferenceRule(A, B);
      case kOperMul:
        return ProductRule(A, B);
      case kOperDiv:
        return QuotientRule(A, B);
      default:
        return PowerRule(A, B);
    }
  }
  if (x == "x") {
    Msg("x求导为[1]");
    return "1";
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
  std::string t1;
  if (Tracing()) t1 = SimpMul(std::move(dA), B);
  std::string dB = Dao(B);
  if (!Tracing()) t1 = SimpMul(std::move(dA), B);
  std::string t2 = SimpMul(std::move(dB), A);
  return {std::move(t1), std::move(t2)};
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
  if (IsNumericText(B)) {
    const double b = NumberValue(B);
    // An exponent beyond the double range has no finite B-1 to write.
    if (b >= 1 && std::isfinite(b)) return NumericExponentRule(A, B, b);
  }
  if (IsNumericText(A) && NumberValue(A) > 0) return NumericBaseRule(A, B);
  return GeneralPowerRule(A, B);
}

// (A^b)' = b * A^(b-1) * A'
std::string DaoEngine::NumericExponentRule(std::string_view A, std::string_view B, double b) {
  const std::string e = NumberText(b - 1);
  if (!Tracing()) {
    std::string dA = Dao(A);
    return SimpMul(SimpMul(B, SimpPow(A, e)), dA);
  }
  std::string p = SimpPow(A, e);
  std::string t = SimpMul(B, p);
  std::string dA = Dao(A);
  return SimpMul(std::move(t), dA);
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
  std::string p;
  std::string t1;
  std::string dB;
  if (Tracing()) {
    p = SimpPow(A, B);
    dB = Dao(B);
    t1 = SimpMul(std::move(dB), Join("ln(", A, ")"));
  } else {
    dB = Dao(B);
  }
  std::string dA = Dao(A);
  if (!Tracing()) t1 = SimpMul(std::move(dB), Join("ln(", A, ")"));
  std::string t2 = SimpMul(std::move(dA), B);
  std::string t3 = SimpDiv(t2, A);
  std::string s = SimpAdd(std::move(t1), t3);
  if (!Tracing()) p = SimpPow(A, B);
  return SimpMul(std::move(p), s);
}

// f(V)' = f'(V) * V'. A text with no "(" to open an argument, or whose first
// "(" is its last character, is reported whole as an unknown function.
std::string DaoEngine::ChainRule(std::string_view x) {
  const std::size_t p = x.find('(');
  if (p == std::string_view::npos || p + 1 == x.size()) {
    ShowNotice(Join(kNoticeUnknownFunction, x));
    return "?";
  }
  const std::string_view name = x.substr(0, p);
  const std::string_view arg = x.substr(p + 1, x.size() - p - 1 - LastCharSize(x));
  Msg("复合函数:[", name, "] 自变量:[", arg, "]");
  // A known function raises a notice only for an argument without x, whose
  // derivative raises none, so its outer derivative can wait for the inner.
  if (!Tracing() && IsKnownFunction(name)) {
    std::string g = Dao(arg);
    return SimpMul(FuncDao(name, arg), g);
  }
  std::string o = FuncDao(name, arg);
  std::string g = Dao(arg);
  return SimpMul(std::move(o), g);
}

}  // namespace quorvel
