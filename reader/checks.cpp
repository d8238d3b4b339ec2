// Check: the warnings of a text, token by token: brackets, operators, names,
// numbers and characters without a meaning, each placed in the typed text
// and, where a likely meaning is clear, with the text to type instead.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "steps.h"
#include "text_rules.h"

namespace quorvel::reading {
namespace {

// How many warnings of one text carry a suggestion.
constexpr std::size_t kSuggested = 20;

constexpr std::array<std::string_view, 15> kFunctionNames = {
    "sin", "cos", "tan",  "cot",    "sec",    "csc",    "ln",    "lg",
    "log", "exp", "sqrt", "arcsin", "arccos", "arctan", "arccot"};

// The typed characters that mean something else in the language, with what
// to type instead. Full-width ASCII forms are handled apart.
struct Counterpart {
  std::string_view typed;
  std::string_view ascii;
};
constexpr Counterpart kCounterparts[] = {
    {"×", "*"}, {"÷", "/"},  {"·", "*"},  {"²", "^2"}, {"³", "^3"}, {"π", "pi"}, {"−", "-"},
    {"–", "-"}, {"　", " "}, {"\t", " "}, {"。", "."}, {"（", "("}, {"）", ")"},
};

// The ASCII counterpart of a character without a meaning, or an empty text.
std::string AsciiCounterpart(std::string_view c) {
  for (const Counterpart& counterpart : kCounterparts) {
    if (counterpart.typed == c) return std::string(counterpart.ascii);
  }
  // U+FF01 to U+FF5E are the full-width forms of "!" to "~".
  if (c.size() == 3 && static_cast<unsigned char>(c[0]) == 0xEF) {
    const unsigned code = ((static_cast<unsigned char>(c[0]) & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(c[1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(c[2]) & 0x3Fu);
    if (code >= 0xFF01 && code <= 0xFF5E) {
      char ascii = static_cast<char>(code - 0xFF01 + '!');
      if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<char>(ascii - 'A' + 'a');
      if (ascii != ',') return std::string(1, ascii);
    }
  }
  return {};
}

bool IsComma(std::string_view c) { return c == "," || c == "，"; }

// A letter as typed, before the standard form lowers it.
bool IsTypedLetter(char c) { return IsLetter(c) || (c >= 'A' && c <= 'Z'); }

int Precedence(char op) { return op == '+' || op == '-' ? 1 : op == '^' ? 3 : 2; }

// The longest function name that starts the text, or an empty view.
std::string_view FunctionAtStart(std::string_view s) {
  std::string_view best;
  for (std::string_view name : kFunctionNames) {
    if (s.starts_with(name) && name.size() > best.size()) best = name;
  }
  return best;
}

std::string Quoted(std::string_view s) { return "“" + std::string(s) + "”"; }

class Checker {
 public:
  explicit Checker(const Source& source) : s_(source), t_(source.tokens()) {}

  Checked Run() {
    Brackets();
    for (k_ = 0; k_ < t_.size(); ++k_) {
      switch (t_[k_].kind) {
        case TokenKind::Operator:
          Operator();
          break;
        case TokenKind::Name:
          Name();
          break;
        case TokenKind::Number:
          Number();
          break;
        case TokenKind::Other:
          Other();
          break;
        default:
          break;
      }
      MissingOperator();
    }
    std::stable_sort(out_.warnings.begin(), out_.warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.at < b.at; });
    return std::move(out_);
  }

 private:
  const Token* At(std::size_t k) const { return k < t_.size() ? &t_[k] : nullptr; }
  const Token* Before() const { return k_ > 0 ? &t_[k_ - 1] : nullptr; }
  const Token* After() const { return At(k_ + 1); }
  static bool Is(const Token* t, TokenKind kind) { return t && t->kind == kind; }

  // Each suggestion is the whole typed text corrected, so only the first few
  // warnings make one: a text with a mistake at every character would
  // otherwise take memory and time that grow with the square of its length.
  void Add(std::size_t byte, std::string message, const std::function<std::string()>& suggest = {},
           bool structural = true) {
    std::string suggestion =
        suggest && out_.warnings.size() < kSuggested ? suggest() : std::string();
    out_.warnings.push_back({s_.CharAt(byte), std::move(message), std::move(suggestion)});
    if (structural) out_.wellFormed = false;
  }

  // Brackets: a ")" that closes nothing, and an empty pair.
  void Brackets() {
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < t_.size(); ++k) {
      const Token& t = t_[k];
      if (t.kind == TokenKind::Open) {
        open.push_back(k);
      } else if (t.kind == TokenKind::Close && open.empty()) {
        Add(t.begin, "多余的“)”：它前面没有对应的“(”", [&] { return s_.Edit(t.begin, t.end, ""); });
      } else if (t.kind == TokenKind::Close) {
        const std::size_t o = open.back();
        open.pop_back();
        if (o + 1 == k) EmptyBracket(o, t);
      }
    }
  }

  void EmptyBracket(std::size_t o, const Token& close) {
    const Token& open = t_[o];
    const bool call = o > 0 && Is(At(o - 1), TokenKind::Name);
    if (close.Typed()) {
      Add(open.begin, "空括号：括号里没有内容");
    } else if (call) {
      Add(open.begin, "“(”没有对应的“)”，括号里也没有内容");
    } else {
      Add(open.begin, "“(”没有对应的“)”，括号里也没有内容",
          [&] { return s_.Edit(open.begin, open.end, ""); });
    }
  }

  void Operator() {
    const Token& op = t_[k_];
    const Token* before = Before();
    const Token* after = After();
    if (Is(before, TokenKind::Operator)) {
      OperatorAfterOperator(*before, op);
    } else if ((!before || before->kind == TokenKind::Open) && !op.Is('-')) {
      Add(op.begin, Quoted(op.text) + "的左边没有内容",
          [&] { return s_.Edit(op.begin, op.end, ""); });
    }
    if (!after || after->kind == TokenKind::Close)
      Add(op.begin, Quoted(op.text) + "的右边没有内容",
          [&] { return s_.Edit(op.begin, op.end, ""); });
    if (op.Is('^') && op.Typed() && after) PowerAfterImplicitPower();
  }

  // "ln(3)3^(2x)": the 3 is read as an exponent of ln(3), and the typed "^"
  // then raises that power, as (ln(3)^3)^(2x), where a product was meant.
  void PowerAfterImplicitPower() {
    if (k_ < 3 || !Is(Before(), TokenKind::Number)) return;
    const Token& implicit = t_[k_ - 2];
    if (implicit.kind != TokenKind::Operator || !implicit.Is('^') || implicit.Typed()) return;
    // Only before an exponent: "x2^" and "x2^()" have warnings of their own.
    const Token& exponent = t_[k_ + 1];
    if (exponent.kind != TokenKind::Number && exponent.kind != TokenKind::Name &&
        exponent.kind != TokenKind::Open)
      return;
    const std::size_t lastIndex = OperandLast(k_ + 1);
    if (t_[lastIndex].kind == TokenKind::Close && t_[lastIndex - 1].kind == TokenKind::Open) return;
    const Token& number = t_[k_ - 1];
    const Token& first = t_[OperandFirst(k_ - 3)];
    const Token& last = t_[lastIndex];
    // How it is read, in the read text: the standard form brackets and stars.
    const auto read = [&](const Token& from, const Token& to) {
      return std::string(from.text.data(), to.text.data() + to.text.size());
    };
    std::size_t end = first.begin;
    for (std::size_t k = k_ + 1; &t_[k - 1] != &last; ++k)
      if (t_[k].Typed()) end = t_[k].end;
    const std::string meaning = "(" + read(first, t_[k_ - 3]) + "^" + std::string(number.text) +
                                ")^" + read(t_[k_ + 1], last);
    Add(
        number.begin,
        Quoted(s_.typed().substr(first.begin, end - first.begin)) + "被读作" + Quoted(meaning) +
            "：紧跟的数字是乘方的指数，相乘请加“*”",
        [&] { return s_.Edit(number.begin, number.begin, "*"); }, false);
  }

  // The first token of the operand that ends with token k: a name or number,
  // or a bracket with the function name before it.
  std::size_t OperandFirst(std::size_t k) const {
    if (t_[k].kind != TokenKind::Close) return k;
    int depth = 0;
    for (std::size_t j = k + 1; j-- > 0;) {
      if (t_[j].kind == TokenKind::Close) ++depth;
      if (t_[j].kind == TokenKind::Open && --depth == 0)
        return j > 0 && Is(At(j - 1), TokenKind::Name) ? j - 1 : j;
    }
    return k;
  }

  // The last token of the operand that starts with token k, brackets and a
  // function's argument included.
  std::size_t OperandLast(std::size_t k) const {
    std::size_t j = k;
    if (Is(At(j), TokenKind::Name) && Is(At(j + 1), TokenKind::Open)) ++j;
    if (!Is(At(j), TokenKind::Open)) return j;
    int depth = 0;
    for (; j + 1 < t_.size(); ++j) {
      if (t_[j].kind == TokenKind::Open) ++depth;
      if (t_[j].kind == TokenKind::Close && --depth == 0) break;
    }
    return j;
  }

  void OperatorAfterOperator(const Token& first, const Token& op) {
    if (op.Is('-')) {
      // Results write negative numbers so; the engine brackets them again.
      if (s_.mode() == Mode::Result && Is(After(), TokenKind::Number)) return;
      Add(op.begin, Quoted(first.text) + "后面紧跟着“-”：负数或负的式子请加括号",
          [&] { return BracketNegative(Precedence(first.text[0])); });
    } else if (first.Is('*') && op.Is('*')) {
      Add(first.begin, "“**”不是乘方：乘方请用“^”",
          [&] { return s_.Edit(first.begin, op.end, "^"); });
    } else {
      Add(op.begin, Quoted(first.text) + "后面紧跟着" + Quoted(op.text),
          [&] { return s_.Edit(op.begin, op.end, ""); });
    }
  }

  // The typed text with the "-" at k_ and the operand after it in brackets:
  // the operand ends before the next operator that binds as loosely as the
  // one before the "-" (a power's operand takes the whole power: e^-x^2 is
  // e^(-x^2)).
  std::string BracketNegative(int before) const {
    const int stop = before == 1 ? 1 : 2;
    std::size_t end = t_[k_].end;
    int depth = 0;
    for (std::size_t k = k_ + 1; k < t_.size(); ++k) {
      const Token& t = t_[k];
      if (t.kind == TokenKind::Open) ++depth;
      if (t.kind == TokenKind::Close && --depth < 0) break;
      if (depth == 0 && t.kind == TokenKind::Operator && Precedence(t.text[0]) <= stop) break;
      if (t.Typed()) end = t.end;
    }
    std::string inside(s_.typed().substr(t_[k_].begin, end - t_[k_].begin));
    return s_.Edit(t_[k_].begin, end, "(" + inside + ")");
  }

  void Name() {
    const Token& name = t_[k_];
    if (Is(After(), TokenKind::Open)) {
      if (!IsKnownFunction(name.text)) UnknownFunction(name);
      return;
    }
    if (name.text == "x" && s_.mode() == Mode::Point) Add(name.begin, "点的式子里不能含有 x");
    if (name.text == "x" || s_.mode() == Mode::Result) return;
    if (s_.mode() == Mode::Point && (name.text == "pi" || name.text == "e")) return;
    if (NameWithoutBracket(name)) return;
    if (name.text.find('x') == std::string_view::npos) {
      Constant(name);
    } else {
      Add(name.begin, "无法识别的名称" + Quoted(name.text), [&] { return Spelled(name); });
    }
  }

  void UnknownFunction(const Token& name) {
    // "xsin(x)": a product written without its "*".
    Add(name.begin, "未知的函数名" + Quoted(name.text), [&] {
      for (std::size_t cut = 1; cut < name.text.size(); ++cut) {
        if (IsKnownFunction(name.text.substr(cut))) {
          const std::size_t at = s_.Origin(name.text.substr(cut));
          return s_.Edit(at, at, "*");
        }
      }
      return std::string();
    });
  }

  // A letter other than x, or a name without x, is a constant to the engine.
  void Constant(const Token& name) {
    if (name.text == "e") {
      // e^x is the exponential written as usual, and its derivative is right.
      if (Is(After(), TokenKind::Operator) && After()->Is('^')) return;
      Add(name.begin, "e 被当作常数；指数函数请写 exp(x)", {}, false);
      return;
    }
    Add(name.begin, std::string(name.text) + " 被当作常数", {}, false);
  }

  // A name that holds a function name without its bracket: "sinx", "xlnx",
  // "sin" of "sin2x". The suggestion brackets what follows each function:
  // letters close every open bracket, a function opens one more.
  bool NameWithoutBracket(const Token& name) {
    const std::string_view text = name.text;
    std::size_t first = std::string_view::npos;
    std::string fixed;
    std::size_t open = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::string_view function = FunctionAtStart(text.substr(i));
      if (function.empty()) {
        std::size_t j = i + 1;
        while (j < text.size() && FunctionAtStart(text.substr(j)).empty()) ++j;
        fixed.append(text.substr(i, j - i)).append(open, ')');
        open = 0;
        i = j;
        continue;
      }
      if (first == std::string_view::npos) first = i;
      if (!fixed.empty() && IsLetter(fixed.back())) fixed += '*';
      fixed.append(function).append("(");
      ++open;
      i += function.size();
    }
    if (first == std::string_view::npos) return false;

    const std::string message =
        "函数名" + Quoted(FunctionAtStart(text.substr(first))) + "后面缺少括号";
    const std::size_t at = s_.Origin(text.substr(first));
    std::size_t end = name.end;
    if (open > 0) {
      // Nothing after the last function in the name: take what is juxtaposed
      // to it in the typed text ("sin2x").
      for (std::size_t k = k_ + 1; k + 1 < t_.size() && t_[k].kind == TokenKind::Operator &&
                                   !t_[k].Typed() && t_[k + 1].kind != TokenKind::Open;
           k += 2)
        end = t_[k + 1].end;
      if (end == name.end) {
        Add(at, message);
        return true;
      }
      fixed.append(s_.typed().substr(name.end, end - name.end)).append(open, ')');
    }
    Add(at, message, [&] { return s_.Edit(name.begin, end, fixed); });
    return true;
  }

  // "xx" as the product of its letters.
  std::string Spelled(const Token& name) const {
    std::string product;
    for (char c : name.text) {
      if (!product.empty()) product += '*';
      product += c;
    }
    return s_.Edit(name.begin, name.end, product);
  }

  void Number() {
    const Token& number = t_[k_];
    if (!IsNumericText(number.text)) Add(number.begin, Quoted(number.text) + "不是一个数");
  }

  void Other() {
    const Token& c = t_[k_];
    if (IsComma(c.text) && Is(Before(), TokenKind::Number) && Is(After(), TokenKind::Number)) {
      Add(c.begin, "数字中的" + Quoted(c.text) + "没有意义：小数点请用“.”",
          [&] { return s_.Edit(c.begin, c.end, "."); });
      return;
    }
    if (s_.mode() == Mode::Result) return;  // "?" is told by ResultWarnings
    const std::string ascii = AsciiCounterpart(c.text);
    if (ascii.empty()) {
      Add(c.begin, Quoted(c.text) + "在表达式中没有意义");
    } else {
      Add(c.begin, Quoted(c.text) + "在表达式中没有意义：请用" + Quoted(ascii),
          [&] { return AllReplaced(); });
    }
  }

  // The typed text with every character that has an ASCII counterpart
  // replaced by it.
  std::string AllReplaced() const {
    std::string out;
    std::size_t from = 0;
    for (const Token& t : t_) {
      if (t.kind != TokenKind::Other) continue;
      std::string ascii = AsciiCounterpart(t.text);
      if (ascii.empty()) continue;
      out.append(s_.typed().substr(from, t.begin - from));
      // "πx" is pi*x, not the name pix.
      const std::string_view typed = s_.typed();
      if (IsTypedLetter(ascii.front()) && !out.empty() && IsTypedLetter(out.back())) out += '*';
      if (IsTypedLetter(ascii.back()) && t.end < typed.size() &&
          (IsTypedLetter(typed[t.end]) || IsNum(typed[t.end])))
        ascii += '*';
      out.append(ascii);
      from = t.end;
    }
    return out.append(s_.typed().substr(from));
  }

  // Two operands side by side that normalisation left apart ("x.5").
  void MissingOperator() {
    const Token& t = t_[k_];
    const Token* after = After();
    if (!after) return;
    const bool operandEnds = t.kind == TokenKind::Number || t.kind == TokenKind::Close ||
                             (t.kind == TokenKind::Name && after->kind != TokenKind::Open);
    const bool operandStarts = after->kind == TokenKind::Number || after->kind == TokenKind::Name ||
                               after->kind == TokenKind::Open;
    if (operandEnds && operandStarts)
      Add(after->begin, Quoted(t.text) + "和" + Quoted(after->text) + "之间缺少运算符",
          [&] { return s_.Edit(after->begin, after->begin, "*"); });
  }

  const Source& s_;
  const std::vector<Token>& t_;
  std::size_t k_ = 0;
  Checked out_;
};

}  // namespace

Checked Check(const Source& source) { return Checker(source).Run(); }

}  // namespace quorvel::reading
