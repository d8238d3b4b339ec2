// LayoutOf(GiNaC::ex): the textbook order and signs of a simplified form.
// Sums: terms with x by falling degree in x, constants last, a two-term sum
// led by its positive term. Products: the numeric coefficient, then powers of
// x, then other factors, then functions; factors with negative exponents and
// the coefficient's denominator below a fraction bar.
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "conversion.h"
#include "functions.h"
#include "layout_ginac.h"
#include "text_rules.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::is_exactly_a;
using GiNaC::numeric;

Layout Atom(std::string text) { return Layout{Layout::Kind::Atom, std::move(text), {}, {}}; }

// The digits of a whole number, without GiNaC's printer.
std::string Digits(numeric n) {
  if (n.is_pos_integer() && n < numeric(1000000000)) return std::to_string(n.to_long());
  if (n.is_zero()) return "0";
  std::string reversed;
  const numeric ten(10);
  while (!n.is_zero()) {
    reversed.push_back(static_cast<char>('0' + GiNaC::irem(n, ten).to_int()));
    n = GiNaC::iquo(n, ten);
  }
  return {reversed.rbegin(), reversed.rend()};
}

// The style of the LayoutCache::Of call in progress on this thread.
thread_local Style activeStyle;

// Fractions with more digits than this came from a long decimal, not from a
// fraction anybody wrote.
constexpr int kMaxFractionDigits = 6;

// The engine's text of a non-integer fraction, where the form writes it as a
// decimal: when the text is the fraction exactly, or when the fraction's
// digits are so many that it can only have come from a long decimal.
std::optional<std::string> DecimalText(const numeric& n) {
  if (!activeStyle.decimals || n.is_integer()) return std::nullopt;
  std::string text = NumberText(n.to_double());
  if (ExactNumber(text) == n) return text;
  const auto digits = [](const numeric& k) { return Digits(GiNaC::abs(k)).size(); };
  if (std::max(digits(n.numer()), digits(n.denom())) > kMaxFractionDigits) return text;
  return std::nullopt;
}

// A non-negative rational: a whole number, a decimal, or p/q.
Layout Magnitude(const numeric& n) {
  if (n.is_integer()) return Atom(Digits(n));
  if (auto decimal = DecimalText(n)) return Atom(std::move(*decimal));
  return Compose(Layout::Kind::Quotient, Atom(Digits(n.numer())), Atom(Digits(n.denom())));
}

std::string_view FunctionName(Function f) {
  static constexpr std::pair<Function, std::string_view> kNames[] = {
      {Function::Sin, "sin"},       {Function::Cos, "cos"},       {Function::Tan, "tan"},
      {Function::Cot, "cot"},       {Function::Sec, "sec"},       {Function::Csc, "csc"},
      {Function::Ln, "ln"},         {Function::Lg, "lg"},         {Function::Exp, "exp"},
      {Function::Arcsin, "arcsin"}, {Function::Arccos, "arccos"}, {Function::Arctan, "arctan"},
      {Function::Arccot, "arccot"},
  };
  for (const auto& [function, name] : kNames)
    if (function == f) return name;
  throw Unsupported("function without a name in the input language");
}

// The numeric coefficient of a term (1 for a term without one).
numeric Coefficient(const ex& e) {
  if (is_exactly_a<numeric>(e)) return GiNaC::ex_to<numeric>(e);
  if (is_exactly_a<GiNaC::mul>(e)) {
    const ex last = e.op(e.nops() - 1);
    if (is_exactly_a<numeric>(last)) return GiNaC::ex_to<numeric>(last);
  }
  return 1;
}

bool LooksNegative(const ex& e) { return Coefficient(e).is_negative(); }

// The power of x in a term: 2 for 3*x^2*sin(x), -1 for 1/x, 0 for sin(x).
numeric Degree(const ex& e) {
  if (e.is_equal(X())) return 1;
  if (is_exactly_a<GiNaC::power>(e) && e.op(0).is_equal(X()) && is_exactly_a<numeric>(e.op(1)))
    return GiNaC::ex_to<numeric>(e.op(1));
  numeric degree = 0;
  if (is_exactly_a<GiNaC::mul>(e))
    for (const ex& factor : e) degree += Degree(factor);
  return degree;
}

bool IsSquareRoot(const ex& e) {
  static const ex half = GiNaC::ex(1) / 2;
  return is_exactly_a<GiNaC::power>(e) && e.op(1).is_equal(half);
}

// Where a factor stands in a product: powers of x, other factors, then
// functions in the order textbooks write them (e^x before sin x, sec x tan x,
// csc x cot x, sin^2 x cos x).
int FactorGroup(const ex& e) {
  const ex base = is_exactly_a<GiNaC::power>(e) ? e.op(0) : e;
  if (base.is_equal(X())) return 0;
  if (IsSquareRoot(e)) return 2;
  const Function f = FunctionOf(base);
  if (f == Function::None) return 1;
  static constexpr Function kOrder[] = {
      Function::Exp,    Function::Ln,     Function::Lg,    Function::Sin, Function::Sec,
      Function::Csc,    Function::Cos,    Function::Tan,   Function::Cot, Function::Arcsin,
      Function::Arccos, Function::Arctan, Function::Arccot};
  const auto rank = std::find(std::begin(kOrder), std::end(kOrder), f) - std::begin(kOrder);
  return 3 + static_cast<int>(rank);
}

// Sorts items by their keys; items whose key others share are put in the
// order of their printed texts, so that the order never depends on GiNaC's
// hash values, which change from run to run.
template <typename Item, typename KeyLess>
void SortPrinted(std::vector<Item>& items, KeyLess keyLess) {
  std::stable_sort(items.begin(), items.end(), keyLess);
  for (auto run = items.begin(); run != items.end();) {
    auto end = run + 1;
    while (end != items.end() && !keyLess(*run, *end)) ++end;
    if (end - run > 1) {
      std::vector<std::pair<std::string, Item>> printed;
      for (auto it = run; it != end; ++it) printed.emplace_back(Text(it->layout), std::move(*it));
      std::stable_sort(printed.begin(), printed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (auto& [text, item] : printed) *run++ = std::move(item);
    }
    run = end;
  }
}

struct Term {
  Layout layout;  // of the term without its minus
  bool minus;
  bool hasX;
  numeric degree;
};

// Terms with x by falling degree, then the others; a two-term sum led by its
// positive term (1-x^2) when `ledPositive`.
std::vector<Term> OrderedTerms(const ex& sum, bool ledPositive) {
  std::vector<Term> terms;
  for (const ex& t : sum) {
    const bool minus = LooksNegative(t);
    const ex magnitude = minus ? -t : t;
    terms.push_back(Term{LayoutOf(magnitude), minus, magnitude.has(X()), Degree(magnitude)});
  }
  SortPrinted(terms, [](const Term& a, const Term& b) {
    if (a.hasX != b.hasX) return a.hasX;
    return a.degree > b.degree;
  });
  if (ledPositive && terms.size() == 2 && terms[0].minus && !terms[1].minus)
    std::swap(terms[0], terms[1]);
  return terms;
}

// Whether the term of a sum with the highest degree has a minus.
bool LeadsNegative(const ex& sum) {
  std::vector<ex> leads;
  numeric degree = 0;
  for (const ex& t : sum) {
    if (!t.has(X())) continue;
    const numeric d = Degree(t);
    if (leads.empty() || d > degree) {
      leads.assign(1, t);
      degree = d;
    } else if (d == degree) {
      leads.push_back(t);
    }
  }
  if (leads.size() == 1) return LooksNegative(leads.front());
  return OrderedTerms(sum, false).front().minus;
}

// Whether a sum is written with a leading minus.
bool PrintsWithMinus(const ex& sum) { return OrderedTerms(sum, true).front().minus; }

// A whole power of a sum led by a minus, written with the sum negated:
// (1-x)^2 as (x-1)^2 and (1-x)^3 as -(x-1)^3.
bool Flipped(const ex& f) {
  return is_exactly_a<GiNaC::power>(f) && is_exactly_a<GiNaC::add>(f.op(0)) &&
         f.op(1).info(GiNaC::info_flags::integer) && LeadsNegative(f.op(0));
}

Layout FactorLayout(const ex& e) {
  if (!is_exactly_a<GiNaC::power>(e)) return LayoutOf(e);
  if (IsSquareRoot(e)) {
    Layout call = Compose(Layout::Kind::Call, LayoutOf(e.op(0)));
    call.text = "sqrt";
    return call;
  }
  // GiNaC would turn a power of the negated sum back, so it is negated here only.
  const ex base = Flipped(e) ? -e.op(0) : e.op(0);
  return Compose(Layout::Kind::Power, LayoutOf(base), LayoutOf(e.op(1)));
}

// The factors of one side of a fraction bar, in their groups, after a leading number.
struct Factor {
  Layout layout;
  int group;
};

Layout Side(const numeric& number, const std::vector<ex>& factors) {
  std::vector<Factor> placed;
  for (const ex& f : factors) placed.push_back(Factor{FactorLayout(f), FactorGroup(f)});
  SortPrinted(placed, [](const Factor& a, const Factor& b) { return a.group < b.group; });
  std::vector<Layout> parts;
  if (number != 1 || placed.empty()) parts.push_back(Magnitude(number));
  for (Factor& f : placed) parts.push_back(std::move(f.layout));
  if (parts.size() == 1) return std::move(parts.front());
  return Layout{Layout::Kind::Product, {}, std::move(parts), {}};
}

// An exponent that is better written below a fraction bar: -2, -1/2, -x.
bool NegativeExponent(const ex& e) {
  return is_exactly_a<GiNaC::power>(e) && LooksNegative(e.op(1));
}

// The two sides of a fraction bar, with the coefficient's sign made right
// for the flipped powers.
Layout Bar(const numeric& coefficient, const std::vector<ex>& above, const std::vector<ex>& below) {
  const numeric magnitude = GiNaC::abs(coefficient);
  // A decimal coefficient stands in front, whole: 1.5*cos(x), not 3*cos(x)/2.
  const bool decimal = DecimalText(magnitude).has_value();
  Layout layout = Side(decimal ? magnitude : magnitude.numer(), above);
  if (!below.empty() || (!decimal && magnitude.denom() != 1)) {
    layout = Compose(Layout::Kind::Quotient, std::move(layout),
                     Side(decimal ? numeric(1) : magnitude.denom(), below));
  }
  if (!coefficient.is_negative()) return layout;
  return Compose(Layout::Kind::Negative, std::move(layout));
}

bool IsExp(const ex& e) { return FunctionOf(e) == Function::Exp && !e.op(0).is_equal(1); }

Layout Fraction(numeric coefficient, const std::vector<ex>& factors) {
  std::vector<ex> above, below;
  for (const ex& f : factors) {
    if (NegativeExponent(f))
      below.push_back(GiNaC::pow(f.op(0), -f.op(1)));
    else
      above.push_back(f);
  }
  for (const auto* side : {&above, &below})
    for (const ex& f : *side)
      if (Flipped(f) && GiNaC::ex_to<numeric>(f.op(1)).is_odd()) coefficient = -coefficient;
  Layout layout = Bar(coefficient, above, below);
  // An exponential below the bar beside other factors may be shorter above
  // it: exp(-x)*tan(x)/3, not tan(x)/(3*exp(x)).
  const auto exps = std::count_if(below.begin(), below.end(), IsExp);
  const bool alone = below.size() == 1 && GiNaC::abs(coefficient).denom() == 1;
  if (exps == 0 || alone) return layout;
  std::vector<ex> rest;
  for (const ex& f : below)
    (IsExp(f) ? above : rest).push_back(IsExp(f) ? GiNaC::exp(-f.op(0)) : f);
  Layout moved = Bar(coefficient, above, rest);
  return Text(moved).size() < Text(layout).size() ? moved : layout;
}

Layout ProductLayout(const ex& e) {
  std::vector<ex> factors;
  numeric coefficient = 1;
  if (is_exactly_a<GiNaC::mul>(e)) {
    for (const ex& f : e) {
      if (is_exactly_a<numeric>(f))
        coefficient *= GiNaC::ex_to<numeric>(f);
      else
        factors.push_back(f);
    }
  } else {
    factors.push_back(e);
  }
  if (!coefficient.is_rational()) throw Unsupported("number that is not rational");
  // -(x-1)*y is also (1-x)*y: the minus taken into a sum, which is shorter
  // unless the sum would then start with a minus of its own. Of several such
  // sums, the one first in character order.
  if (coefficient.is_negative()) {
    ex* chosen = nullptr;
    std::string chosenText;
    for (ex& f : factors) {
      if (!is_exactly_a<GiNaC::add>(f) || (PrintsWithMinus(-f) && !PrintsWithMinus(f))) continue;
      std::string text = Text(LayoutOf(f));
      if (chosen != nullptr && text >= chosenText) continue;
      chosen = &f;
      chosenText = std::move(text);
    }
    if (chosen != nullptr) {
      *chosen = -*chosen;
      coefficient = -coefficient;
    }
  }
  return Fraction(coefficient, factors);
}

Layout SumLayout(const ex& e) {
  Layout sum{Layout::Kind::Sum, {}, {}, {}};
  for (Term& t : OrderedTerms(e, true)) {
    sum.parts.push_back(std::move(t.layout));
    sum.minus.push_back(t.minus);
  }
  return sum;
}

Layout FunctionLayout(const ex& e) {
  const Function f = FunctionOf(e);
  if (f == Function::Exp && e.op(0).is_equal(1)) return Atom("e");
  if (f == Function::Exp && activeStyle.ePowers)
    return Compose(Layout::Kind::Power, Atom("e"), LayoutOf(e.op(0)));
  const std::string_view name = FunctionName(f);
  Layout call = Compose(Layout::Kind::Call, LayoutOf(e.op(0)));
  call.text = name;
  return call;
}

// The cache of the LayoutCache::Of call in progress on this thread, if any:
// every part laid out during the call is looked up and remembered there.
thread_local LayoutCache::Map* activeCache = nullptr;

Layout Build(const ex& e) {
  if (is_exactly_a<numeric>(e)) {
    const numeric& n = GiNaC::ex_to<numeric>(e);
    if (!n.is_rational()) throw Unsupported("number that is not rational");
    if (n.is_negative()) return Compose(Layout::Kind::Negative, Magnitude(-n));
    return Magnitude(n);
  }
  if (is_a<GiNaC::symbol>(e)) return Atom(GiNaC::ex_to<GiNaC::symbol>(e).get_name());
  if (e.is_equal(GiNaC::Pi)) return Atom("pi");
  if (is_exactly_a<GiNaC::add>(e)) return SumLayout(e);
  if (is_exactly_a<GiNaC::mul>(e) || is_exactly_a<GiNaC::power>(e)) return ProductLayout(e);
  if (is_exactly_a<GiNaC::function>(e)) return FunctionLayout(e);
  throw Unsupported("expression the input language cannot write");
}

}  // namespace

Layout LayoutOf(const ex& e) {
  if (activeCache == nullptr) return Build(e);
  if (const auto it = activeCache->find(e); it != activeCache->end()) return it->second;
  Layout layout = Build(e);
  activeCache->emplace(e, layout);
  return layout;
}

Layout LayoutCache::Of(const ex& e) {
  struct Active {
    Active(Map* map, Style style) {
      activeCache = map;
      activeStyle = style;
    }
    ~Active() {
      activeCache = nullptr;
      activeStyle = Style{};
    }
  } active(&layouts_, style_);
  return LayoutOf(e);
}

}  // namespace quorvel::simplify
