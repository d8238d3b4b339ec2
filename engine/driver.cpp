// Derivative driver and differentiate entry: Differentiate normalises the
// typed text and hands it to Dao, which splits a text at its top-level
// operator, differentiates the operands by calling itself and joins the
// results with the builders; a text without operator is x itself or a
// function application (chain rule).
//
// Builders that can raise no notice (all but SimpDiv) run after the
// recursive calls of their rule when no trace is recorded, so that no level
// holds a text it has built while the recursion below it runs: that keeps the
// memory of a long chain linear. With a trace they run in the order of the
// rule's steps, which the trace shows. Results and notices are the same.
#include <cmath>

#include "dao_engine.h"
#include "deep_stack.h"

namespace quorvel {

namespace {

// Texts up to this many bytes recurse on the caller's stack: their depth is
// bounded well within the smallest thread stacks. Longer ones get a stack of
// their own, sized per byte of text, since every level consumes at least one.
constexpr std::size_t kInlineLength = 128;
constexpr std::size_t kStackPerByte = 4096;
constexpr std::size_t kStackReserve = 1 << 20;

}  // namespace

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
    const std::string d = m.size() <= kInlineLength ? Dao(m) : DaoOnDeepStack(m);
    r = StdOutput(d);
  } catch (const TextTooLong&) {
    Depth = 0;
    ShowNotice(std::string(kNoticeResultTooLong));
  }
  Msg("----------end----------");
  return r;
}

std::string DaoEngine::DaoOnDeepStack(std::string_view m) {
  DeepStack stack;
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
  stack.Run(kStackReserve + m.size() * kStackPerByte, [&] {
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
  return SimpAdd(dA, dB);
}

// (A-B)' = A'-B'
std::string DaoEngine::DifferenceRule(std::string_view A, std::string_view B) {
  std::string dA = Dao(A);
  std::string dB = Dao(B);
  return SimpSub(dA, dB);
}

// (A*B)' = A'*B + B'*A
std::string DaoEngine::ProductRule(std::string_view A, std::string_view B) {
  std::string dA = Dao(A);
  std::string t1;
  if (Tracing()) t1 = SimpMul(dA, B);
  std::string dB = Dao(B);
  if (!Tracing()) t1 = SimpMul(dA, B);
  std::string t2 = SimpMul(dB, A);
  return SimpAdd(t1, t2);
}

// (A/B)' = (A'*B - B'*A) / B^2
std::string DaoEngine::QuotientRule(std::string_view A, std::string_view B) {
  std::string dA = Dao(A);
  std::string t1;
  if (Tracing()) t1 = SimpMul(dA, B);
  std::string dB = Dao(B);
  if (!Tracing()) t1 = SimpMul(dA, B);
  std::string t2 = SimpMul(dB, A);
  std::string n = SimpSub(t1, t2);
  std::string q = SimpPow(B, "2");
  return SimpDiv(n, q);
}

// (A^B)': a numeric exponent of at least 1, a positive numeric base, or
// the general rule A^B * (B'*ln(A) + A'*B/A).
std::string DaoEngine::PowerRule(std::string_view A, std::string_view B) {
  if (IsNumericText(B)) {
    const double b = NumberValue(B);
    // An exponent beyond the double range has no finite B-1 to write.
    if (b >= 1 && std::isfinite(b)) {
      const std::string e = NumberText(b - 1);
      if (!Tracing()) {
        std::string dA = Dao(A);
        return SimpMul(SimpMul(B, SimpPow(A, e)), dA);
      }
      std::string p = SimpPow(A, e);
      std::string t = SimpMul(B, p);
      std::string dA = Dao(A);
      return SimpMul(t, dA);
    }
  }
  if (IsNumericText(A) && NumberValue(A) > 0) {
    std::string dB = Dao(B);
    std::string p = SimpPow(A, B);
    std::string t = SimpMul(dB, p);
    return SimpMul(t, Join("ln(", A, ")"));
  }

  std::string p;
  std::string t1;
  std::string dB;
  if (Tracing()) {
    p = SimpPow(A, B);
    dB = Dao(B);
    t1 = SimpMul(dB, Join("ln(", A, ")"));
  } else {
    dB = Dao(B);
  }
  std::string dA = Dao(A);
  if (!Tracing()) t1 = SimpMul(dB, Join("ln(", A, ")"));
  std::string t2 = SimpMul(dA, B);
  std::string t3 = SimpDiv(t2, A);
  std::string s = SimpAdd(t1, t3);
  if (!Tracing()) p = SimpPow(A, B);
  return SimpMul(p, s);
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
  std::string o = FuncDao(name, arg);
  std::string g = Dao(arg);
  return SimpMul(o, g);
}

}  // namespace quorvel
