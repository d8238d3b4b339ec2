// DaoEngine: symbolic differentiation of a function of x by string rewriting.
//
// How to call it
// --------------
// Differentiate(text) takes an expression as the user typed it and returns
// the text of its derivative with respect to x. It returns, in every case:
//   - the derivative, for instance "6*x^2" for "2x^3";
//   - a derivative holding "?" where it met a function it does not know,
//     after the notice "未知函数:" followed by the name;
//   - the empty text without a notice for some malformed input ("x*");
//   - the empty text after the notice "表达式过长" for input of more than
//     kMaxInputLength characters (no trace line is written then), or after
//     "结果过长" when a text built on the way would exceed kMaxTextLength.
// A divisor 0 gives the notice "不能被零除" and the quotient unfolded. No
// input is refused by an exception and none ends the program.
//
// Notices go to the notice handler and trace lines to the trace sink. Both
// run synchronously on the thread that called Differentiate, one at a time,
// in the order in which the recursion meets their causes (depth-first, left
// operand first), and the differentiation goes on when a handler returns.
// Collect is the same call for front ends that want values instead: it
// returns the result, the notices and, when asked, the trace lines.
//
// If a handler throws, the differentiation stops, and the exception leaves
// Differentiate (or Collect) once the engine has stopped working on the text;
// no further handler is called for it, the handlers stay set, and the engine
// is ready for the next text. A handler that calls Differentiate, Collect,
// SetTraceSink or SetNoticeHandler on the same engine while it works gets
// ReentrantCall thrown from that call.
//
// One engine serves one thread at a time; separate engines are independent.
// A recursion whose depth needs no more than 64 KiB of stack runs on the
// caller's stack, so the calling thread needs that much free, and more for
// what its handlers use; a deeper one runs on a thread of the engine's own
// while the caller waits and runs the handlers.
//
// How it works
// ------------
// No expression tree is ever built. Every step splits a text at its top-level
// operator, differentiates the pieces recursively and joins the results with
// builders that simplify as they join. Texts are UTF-8; only the ASCII
// characters a-z, 0-9, ( ) + - * / ^ . and the E of a number's exponent carry
// a meaning, everything else is carried through unchanged. Positions are
// 1-based byte positions.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "operators.h"
#include "text_limits.h"
#include "text_rules.h"

namespace quorvel {

// Thrown by a call that a handler makes on the engine that is calling it.
class ReentrantCall : public std::logic_error {
 public:
  ReentrantCall() : std::logic_error("DaoEngine called from its own handler") {}
};

// The rule a step of the recursion applies.
enum class StepRule {
  Sum,               // (u+v)′
  Difference,        // (u−v)′
  Product,           // (uv)′
  Quotient,          // (u/v)′
  Power,             // (uⁿ)′, a numeric exponent n
  Exponential,       // (aᵘ)′, a numeric base a
  PowerExponential,  // (uᵛ)′, the general power
  Chain,             // f(u)′
};

// The rule's Chinese name ("积的求导法则") and formula ("(uv)′ = u′v + v′u").
std::string_view RuleName(StepRule rule);
std::string_view RuleFormula(StepRule rule);

// A part of a step ("u", "v", "n", "a", "f") as it stands in the step's text.
struct StepPart {
  std::string_view name;
  std::string_view text;
};

// A part's derivative ("u′", "v′", "f′(u)") as the recursion returned it.
struct StepDerivative {
  std::string_view name;
  std::string text;
};

// One call of the recursion on a text that holds x and is not x itself: the
// text, the rule it takes, its parts and their derivatives, and the result as
// the builders joined it. A part without x (derivative 0) and x itself
// (derivative 1) are values here, not steps of their own. The text and the
// parts view the normalised input that Collected::stepsSource holds.
struct Step {
  int depth = 1;       // 1 for the whole text
  std::string number;  // "1", "1.1", "1.2", "1.2.1", ...
  StepRule rule = StepRule::Sum;
  std::string_view functionFormula;  // f's own, for the chain rule ("(sin u)′ = cos u")
  std::string_view text;             // without redundant outer brackets
  std::vector<StepPart> parts;
  std::vector<StepDerivative> derivatives;
  std::string result;
  std::vector<std::string> notices;  // those met during the step, outside its substeps
  // The derivatives and the result are left empty when the record cannot
  // hold them; the whole text's step always holds them.
  bool omitted = false;
};

// What Collect gathers besides the result and the notices.
struct CollectOptions {
  bool trace = false;
  bool steps = false;
};

// What one differentiation gave, all from the same recursion.
struct Collected {
  std::string result;
  std::vector<std::string> notices;  // in the order they arose
  std::vector<std::string> trace;    // only when CollectOptions::trace
  // Only when CollectOptions::steps: the first kMaxSteps steps in the order
  // of their numbers (the whole text's step first), and how many more there were.
  std::vector<Step> steps;
  std::size_t stepsLeftOut = 0;
  std::shared_ptr<const std::string> stepsSource;
};

class DeepStack;
class OperatorIndex;
class StepRecorder;
// The builders' working types, in builders.h.
struct OperatorAt;
struct Operand;

class DaoEngine {
 public:
  DaoEngine();
  DaoEngine(DaoEngine&&) noexcept;
  DaoEngine& operator=(DaoEngine&&) noexcept;
  ~DaoEngine();

  using TraceSink = std::function<void(std::string_view line)>;
  using NoticeHandler = std::function<void(const std::string& text)>;

  static constexpr std::size_t kMaxInputLength = quorvel::kMaxInputLength;
  static constexpr std::size_t kMaxTextLength = quorvel::kMaxTextLength;
  // Collect records at most this many steps, and starts none once the
  // derivatives and results of those it holds have this many characters.
  static constexpr std::size_t kMaxSteps = 2000;
  static constexpr std::size_t kMaxStepsLength = 4 * kMaxTextLength;

  static constexpr std::string_view kNoticeDivideByZero = "不能被零除";
  static constexpr std::string_view kNoticeUnknownFunction = "未知函数:";
  static constexpr std::string_view kNoticeInputTooLong = "表达式过长";
  static constexpr std::string_view kNoticeResultTooLong = "结果过长";

  // Where trace lines go; none by default, and then no trace line is built.
  void SetTraceSink(TraceSink sink);
  bool Tracing() const { return static_cast<bool>(traceSink_); }
  // Who shows notices to the user; a notice waits until the handler returns.
  void SetNoticeHandler(NoticeHandler handler);

  // Derivative driver and differentiate entry.
  std::string Differentiate(std::string_view text);
  // Differentiate, with the notices and the trace collected instead of handed
  // to the handlers, which are not called.
  Collected Collect(std::string_view text, const CollectOptions& options = {});

  // Text primitives, as the engine tells, reads and writes characters and
  // numbers; they need no engine (text_rules.h).
  static bool IsLetter(char x) { return quorvel::IsLetter(x); }
  static bool IsNum(char x) { return quorvel::IsNum(x); }
  static bool IsNumericText(std::string_view s) { return quorvel::IsNumericText(s); }
  static double NumberValue(std::string_view s) { return quorvel::NumberValue(s); }
  static std::string NumberText(double d) { return quorvel::NumberText(d); }
  // Whether FuncDao knows f, and f's derivative as a textbook writes it
  // ("(sin u)′ = cos u"), empty when unknown.
  static bool IsKnownFunction(std::string_view f);
  static std::string_view FunctionFormula(std::string_view f);

 private:
  // The engine's own tests call the building blocks below one by one.
  friend class BuildingBlocks;

  // The engine's building blocks, named operations of its own; their working
  // types and inline bodies are in builders.h.
  // State shared by the operations.
  int Depth = 0;
  std::ptrdiff_t OperPos = 0;

  std::string Dao(std::string_view x);

  // Elementary function derivatives.
  std::string FuncDao(std::string_view f, std::string_view V);
  // FuncDao's table (functions.cpp), in a member so that its rules may call the builders.
  struct Function;
  static const Function* FindFunction(std::string_view f);

  // Simplifying builders.
  std::string SimpAdd(std::string_view A, std::string_view B);
  std::string SimpSub(std::string_view A, std::string_view B);
  std::string SimpMul(std::string_view A, std::string_view B);
  // The same, for an A the caller gives up: a result that starts with all of
  // A is appended to it instead of copying it (when no trace is recorded).
  template <std::same_as<std::string> Text>
  std::string SimpAdd(Text&& A, std::string_view B);
  template <std::same_as<std::string> Text>
  std::string SimpSub(Text&& A, std::string_view B);
  template <std::same_as<std::string> Text>
  std::string SimpMul(Text&& A, std::string_view B);
  std::string SimpDiv(std::string_view A, std::string_view B);
  std::string SimpPow(std::string_view A, std::string_view B);

  // Input normalisation: StandardForm, traced.
  std::string StdInput(std::string_view x);
  std::string StdOutput(std::string x) { return x; }

  // Operator scanner and bracket rules. GetOper also leaves the position in
  // OperPos; FindOper returns both and leaves the state alone.
  OperCode GetOper(std::string_view x);
  OperatorAt FindOper(std::string_view x) const;
  std::string_view RemoveOuterBracket(std::string_view x);
  // Where no operator of x could call for brackets, x is not scanned.
  [[gnu::always_inline]] Operand AddBracketIfNecessary(std::string_view x, OperCode LinkOper,
                                                       bool OperLeft) const;

  // Whether s IsNumericText, and then its NumberValue in value, which is left
  // alone for any other text. Every builder step asks it twice, so it returns
  // no optional, whose return through memory stalls each call.
  static bool NumericValue(std::string_view s, double& value);
  static std::int32_t GCD(std::int32_t M, std::int32_t N);
  static void SwapStr(std::string_view& A, std::string_view& B) { std::swap(A, B); }
  static void SwapLong(std::int32_t& M, std::int32_t& N) { std::swap(M, N); }

  // Trace hook: one line of Depth spaces and the parts (texts or operands),
  // formed only when a sink listens.
  template <typename... Parts>
  void Msg(const Parts&... parts);
  void ShowNotice(const std::string& text);

  static Operand Piece(std::string_view s);
  static const Operand& Piece(const Operand& o);
  // Kept out of line, so that a level of the recursion does not hold the
  // pieces of its trace lines on its stack.
  template <typename... Parts>
  [[gnu::noinline]] void EmitTrace(const Parts&... parts);
  void EmitLine(std::initializer_list<Operand> pieces);
  void RefuseWhileBusy() const;

  // Step hook: like the trace, nothing is recorded unless Collect asked for
  // steps. A step opens before its parts are differentiated, and each call of
  // Dao hands its result to the recorder: the result of a step, and the
  // derivative of a part of the step around it.
  void OpenStep(StepRule rule, std::string_view x, std::initializer_list<std::string_view> parts) {
    if (steps_) [[unlikely]]
      RecordOpen(rule, x, parts);
  }
  void NoteDerivative(std::size_t slot, const std::string& d) {
    if (steps_) [[unlikely]]
      RecordDerivative(slot, d);
  }
  [[gnu::noinline]] void RecordOpen(StepRule rule, std::string_view x,
                                    std::initializer_list<std::string_view> parts);
  [[gnu::noinline]] void RecordOpen(std::string_view x, OperCode a, std::string_view A,
                                    std::string_view B);
  [[gnu::noinline]] void RecordDerivative(std::size_t slot, const std::string& d);
  [[gnu::noinline]] void RecordClose(const std::string& result);

  // The frame every builder starts from (builders.h).
  struct Frame;
  Frame Strip(std::string_view A, std::string_view B);
  // Every builder's course (builders.h); inline, so that a builder stays one
  // call, as it was written out.
  template <typename Form>
  [[gnu::always_inline]] std::string Build(std::string_view traceHead, std::string_view A,
                                           std::string_view B, Form form);
  // The trace shows the working copies after the result is formed, so a
  // traced builder never appends to its operand.
  std::string* Reusable(std::string& A) { return Tracing() ? nullptr : &A; }
  std::string Sum(std::string_view A, std::string_view B, std::string* owner);
  std::string Difference(std::string_view A, std::string_view B, std::string* owner);
  std::string Product(std::string_view A, std::string_view B, std::string* owner);
  // The builders' texts from a stripped frame, returned where they are formed;
  // the operands as they are written stay in the frame for the trace.
  std::string SumOf(Frame& frame, std::string* owner);
  std::string DifferenceOf(Frame& frame, std::string* owner);
  std::string ProductOf(Frame& frame, std::string* owner, std::string& merged);
  std::string QuotientOf(Frame& frame);
  // A numeric quotient that is not whole, as a reduced fraction.
  static std::string ReducedFraction(double a, double b);
  std::string PowerOf(Frame& frame);
  std::string DaoOnDeepStack(std::string_view m, std::size_t depth);
  std::string Derivative(std::string_view x);
  std::string SumRule(std::string_view A, std::string_view B);
  std::string DifferenceRule(std::string_view A, std::string_view B);
  std::pair<std::string, std::string> CrossProducts(std::string_view A, std::string_view B);
  std::string ProductRule(std::string_view A, std::string_view B);
  std::string QuotientRule(std::string_view A, std::string_view B);
  std::string PowerRule(std::string_view A, std::string_view B);
  static StepRule PowerRuleOf(std::string_view A, std::string_view B);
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
  std::unique_ptr<StepRecorder> steps_;   // only while Collect records steps
  bool busy_ = false;                     // while Differentiate runs
  bool collecting_ = false;               // while Collect's own handlers are set
  DeepStack* relay_ = nullptr;            // hands the handlers' calls to the caller's thread
  std::unique_ptr<DeepStack> deepStack_;  // made on the first deep input
};

}  // namespace quorvel
