// DaoEngine: symbolic differentiation of a function of x by string rewriting.
//
// No expression tree is ever built. Every step splits a text at its top-level
// operator, differentiates the pieces recursively and joins the results with
// builders that simplify as they join. Texts are UTF-8; only the ASCII
// characters a-z, 0-9, ( ) + - * / ^ and . carry a meaning, everything else is
// carried through unchanged. Positions are 1-based byte positions.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorvel {

// The operator code that GetOper returns and AddBracketIfNecessary takes.
using OperCode = int;
inline constexpr OperCode kOperNone = 0;
inline constexpr OperCode kOperAdd = 1;
inline constexpr OperCode kOperSub = 2;
inline constexpr OperCode kOperMul = 3;
inline constexpr OperCode kOperDiv = 4;
inline constexpr OperCode kOperPow = 5;

// A builder's working copy of an operand: a view of the text, written with or
// without a pair of brackets around it. Keeping the flag instead of a bracketed
// copy lets the builders append operands straight into their result.
struct Operand {
  std::string_view text;
  bool bracketed = false;

  std::size_t size() const { return text.size() + (bracketed ? 2 : 0); }
  std::string str() const;
};

class DeepStack;
class OperatorIndex;

class DaoEngine {
 public:
  DaoEngine();
  DaoEngine(DaoEngine&&) noexcept;
  DaoEngine& operator=(DaoEngine&&) noexcept;
  ~DaoEngine();

  using TraceSink = std::function<void(std::string_view line)>;
  using NoticeHandler = std::function<void(const std::string& text)>;

  // A typed expression longer than this many characters is refused.
  static constexpr std::size_t kMaxInputLength = 32767;
  // No text built during a differentiation may hold more characters than this.
  static constexpr std::size_t kMaxTextLength = 1048576;

  static constexpr std::string_view kNoticeDivideByZero = "不能被零除";
  static constexpr std::string_view kNoticeUnknownFunction = "未知函数:";
  static constexpr std::string_view kNoticeInputTooLong = "表达式过长";
  static constexpr std::string_view kNoticeResultTooLong = "结果过长";

  // Where trace lines go; none by default, and then no trace line is built.
  void SetTraceSink(TraceSink sink) { traceSink_ = std::move(sink); }
  bool Tracing() const { return static_cast<bool>(traceSink_); }
  // Who shows notices to the user; ShowNotice returns when it returns.
  void SetNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }

  // State shared by the operations.
  int Depth = 0;
  std::ptrdiff_t OperPos = 0;

  // Derivative driver and differentiate entry.
  std::string Differentiate(std::string_view text);
  std::string Dao(std::string_view x);

  // Elementary function derivatives.
  std::string FuncDao(std::string_view f, std::string_view V);
  static bool IsKnownFunction(std::string_view f);

  // Simplifying builders.
  std::string SimpAdd(std::string_view A, std::string_view B);
  std::string SimpSub(std::string_view A, std::string_view B);
  std::string SimpMul(std::string_view A, std::string_view B);
  // The same, for an A the caller gives up: a result that starts with all of
  // A is appended to it instead of copying it (when no trace is recorded).
  template <std::same_as<std::string> Text>
  std::string SimpAdd(Text&& A, std::string_view B) {
    return Sum(A, B, Reusable(A));
  }
  template <std::same_as<std::string> Text>
  std::string SimpSub(Text&& A, std::string_view B) {
    return Difference(A, B, Reusable(A));
  }
  template <std::same_as<std::string> Text>
  std::string SimpMul(Text&& A, std::string_view B) {
    return Product(A, B, Reusable(A));
  }
  std::string SimpDiv(std::string_view A, std::string_view B);
  std::string SimpPow(std::string_view A, std::string_view B);

  // Input normalisation.
  std::string StdInput(std::string_view x);
  std::string StdOutput(std::string x) { return x; }

  // Operator scanner and bracket rules.
  OperCode GetOper(std::string_view x);
  std::string_view RemoveOuterBracket(std::string_view x) {
    if (x.size() < 2 || x.front() != '(' || x.back() != ')') return x;
    return PeelBrackets(x);
  }
  Operand AddBracketIfNecessary(std::string_view x, OperCode LinkOper, bool OperLeft);

  // Text primitives.
  static bool IsLetter(char x) { return x >= 'a' && x <= 'z'; }
  static bool IsNum(char x) { return x >= '0' && x <= '9'; }
  static bool IsNumericText(std::string_view s);
  static double NumberValue(std::string_view s);
  static std::string NumberText(double d);
  static std::int32_t GCD(std::int32_t M, std::int32_t N);
  static void SwapStr(std::string_view& A, std::string_view& B) { std::swap(A, B); }
  static void SwapLong(std::int32_t& M, std::int32_t& N) { std::swap(M, N); }

  // Trace hook: one line of Depth spaces and the parts, only when a sink listens.
  template <typename... Parts>
  void Msg(const Parts&... parts) {
    if (traceSink_) EmitTrace(parts...);
  }
  void ShowNotice(const std::string& text);

 private:
  template <typename... Parts>
  void EmitTrace(const Parts&... parts);

  // The frame every builder starts from: its operands with their outer
  // brackets removed, which of them are numbers, and their values (0 for a
  // text that is not a number).
  struct Frame {
    Operand a, b;
    bool numericA = false, numericB = false;
    double valueA = 0, valueB = 0;
  };
  Frame Strip(std::string_view A, std::string_view B);
  // The trace shows the working copies after the result is formed, so a
  // traced builder never appends to its operand.
  std::string* Reusable(std::string& A) { return Tracing() ? nullptr : &A; }
  std::string Sum(std::string_view A, std::string_view B, std::string* owner);
  std::string Difference(std::string_view A, std::string_view B, std::string* owner);
  std::string Product(std::string_view A, std::string_view B, std::string* owner);
  std::string DaoOnDeepStack(std::string_view m, std::size_t depth);
  std::string Derivative(std::string_view x);
  std::string SumRule(std::string_view A, std::string_view B);
  std::string DifferenceRule(std::string_view A, std::string_view B);
  std::pair<std::string, std::string> CrossProducts(std::string_view A, std::string_view B);
  std::string ProductRule(std::string_view A, std::string_view B);
  std::string QuotientRule(std::string_view A, std::string_view B);
  std::string PowerRule(std::string_view A, std::string_view B);
  std::string NumericExponentRule(std::string_view A, std::string_view B, double b);
  std::string NumericBaseRule(std::string_view A, std::string_view B);
  std::string GeneralPowerRule(std::string_view A, std::string_view B);
  std::string ChainRule(std::string_view x);

  std::string_view PeelBrackets(std::string_view x);
  // While a long text is differentiated, its operators by bracket level, so
  // that scans of its parts need not read them.
  std::unique_ptr<OperatorIndex> index_;

  TraceSink traceSink_;
  NoticeHandler noticeHandler_;
  std::unique_ptr<DeepStack> deepStack_;  // made on the first deep input
};

// Number of characters in a UTF-8 text; a byte that starts no valid sequence
// counts as one character.
std::size_t CharCount(std::string_view s);
// Byte length of the last character of a non-empty UTF-8 text.
std::size_t LastCharSize(std::string_view s);

// Thrown by Join when a text would exceed kMaxTextLength; the differentiate
// entry catches it and tells the user.
struct TextTooLong {};

namespace detail {
inline std::size_t PieceSize(std::string_view s) { return s.size(); }
inline std::size_t PieceSize(const Operand& o) { return o.size(); }
inline std::size_t PieceSize(char) { return 1; }
inline std::size_t PieceChars(std::string_view s) { return CharCount(s); }
inline std::size_t PieceChars(const Operand& o) {
  return CharCount(o.text) + (o.bracketed ? 2 : 0);
}
inline std::size_t PieceChars(char) { return 1; }
inline void AppendPiece(std::string& out, std::string_view s) { out.append(s); }
inline void AppendPiece(std::string& out, char c) { out.push_back(c); }
inline void AppendPiece(std::string& out, const Operand& o) {
  if (o.bracketed) out.push_back('(');
  out.append(o.text);
  if (o.bracketed) out.push_back(')');
}
inline bool Within(std::string_view s, const std::string& owner) {
  const std::less_equal<const char*> le;
  return !s.empty() && le(owner.data(), s.data()) && le(s.data(), owner.data() + owner.size());
}
inline bool Within(const Operand& o, const std::string& owner) { return Within(o.text, owner); }
inline bool Within(char, const std::string&) { return false; }
template <typename T>
decltype(auto) AsPiece(const T& part) {
  if constexpr (std::is_same_v<T, Operand> || std::is_same_v<T, char>)
    return (part);
  else
    return std::string_view(part);
}
}  // namespace detail

// Concatenates texts, characters and operands into a new text of at most
// kMaxTextLength characters.
template <typename... Parts>
std::string Join(const Parts&... parts) {
  const std::size_t bytes = (detail::PieceSize(detail::AsPiece(parts)) + ... + 0);
  // Characters never outnumber bytes, so they are only counted for long texts.
  if (bytes > DaoEngine::kMaxTextLength &&
      (detail::PieceChars(detail::AsPiece(parts)) + ... + 0) > DaoEngine::kMaxTextLength)
    throw TextTooLong{};
  std::string out;
  out.reserve(bytes);
  (detail::AppendPiece(out, detail::AsPiece(parts)), ...);
  return out;
}

// Joins a and the parts after it. When a is the whole of *owner, unbracketed,
// the parts are appended to *owner and the result takes over its buffer.
template <typename... Parts>
std::string JoinAfter(std::string* owner, const Operand& a, const Parts&... parts) {
  if (!owner || a.bracketed || a.text.data() != owner->data() || a.text.size() != owner->size() ||
      (detail::Within(detail::AsPiece(parts), *owner) || ...))
    return Join(a, parts...);
  const std::size_t bytes = owner->size() + (detail::PieceSize(detail::AsPiece(parts)) + ... + 0);
  if (bytes > DaoEngine::kMaxTextLength &&
      CharCount(*owner) + (detail::PieceChars(detail::AsPiece(parts)) + ... + 0) >
          DaoEngine::kMaxTextLength)
    throw TextTooLong{};
  // No exact reserve: growing by the string's own doubling keeps a chain of
  // appends linear.
  (detail::AppendPiece(*owner, detail::AsPiece(parts)), ...);
  return std::move(*owner);
}

template <typename... Parts>
void DaoEngine::EmitTrace(const Parts&... parts) {
  const std::size_t indent = Depth > 0 ? static_cast<std::size_t>(Depth) : 0;
  std::string line(indent, ' ');
  (detail::AppendPiece(line, detail::AsPiece(parts)), ...);
  traceSink_(line);
}

}  // namespace quorvel
