// LayoutOf(GiNaC::ex): the textbook order and signs of a simplified form.
// Sums: terms with x by falling degree in x, constants last, a two-term sum
// led by its positive term. Products: the numeric coefficient, then powers of
// x, then other factors, then functions; factors with negative exponents and
// the coefficient's denominator below a fraction bar.
#include <algorithm>
#include <string_view>
#include <utility>

#include "conversion.h"
#include "layout.h"

namespace quorvel::algebra {
namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::numeric;

Layout Atom(std::string text) { return Layout{Layout::Kind::Atom, std::move(text), {}, {}}; }
Layout Compound(Layout::Kind kind, std::vector<Layout> parts) {
  return Layout{kind, {}, std::move(parts), {}};
}

// The digits of a whole number, without GiNaC's printer.
std::string Digits(numeric n) {
  if (n.is_zero()) return "0";
  std::string reversed;
  const numeric ten(10);
  while (!n.is_zero()) {
    reversed.push_back(static_cast<char>('0' + GiNaC::irem(n, ten).to_int()));
    n = GiNaC::iquo(n, ten);
  }
  return {reversed.rbegin(), reversed.rend()};
}

// A non-negative rational: a whole number, or p/q.
Layout Magnitude(const numeric& n) {
  if (n.is_integer()) return Atom(Digits(n));
  return Compound(Layout::Kind::Quotient, {Atom(Digits(n.numer())), Atom(Digits(n.denom()))});
}

std::string_view FunctionName(std::string_view ginacName) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"sin", "sin"},       {"cos", "cos"},     {"tan", "tan"},     {"cot", "cot"},
      {"sec", "sec"},       {"csc", "csc"},     {"log", "ln"},      {"lg", "lg"},
      {"exp", "exp"},       {"asin", "arcsin"}, {"acos", "arccos"}, {"atan", "arctan"},
      {"arccot", "arccot"},
  };
  for (const auto& [ginac, ours] : kNames)
    if (ginac == ginacName) return ours;
  throw Unsupported("function without a name in the input language");
}

// The numeric coefficient of a term (1 for a term without one).
numeric Coefficient(const ex& e) {
  if (is_a<numeric>(e)) return GiNaC::ex_to<numeric>(e);
  if (is_a<GiNaC::mul>(e)) {
    const ex last = e.op(e.nops() - 1);
    if (is_a<numeric>(last)) return GiNaC::ex_to<numeric>(last);
  }
  return 1;
}

bool LooksNegative(const ex& e) { return Coefficient(e).is_negative(); }

// The power of x in a term: 2 for 3*x^2*sin(x), -1 for 1/x, 0 for sin(x).
numeric Degree(const ex& e) {
  if (e.is_equal(X())) return 1;
  if (is_a<GiNaC::power>(e) && e.op(0).is_equal(X()) && is_a<numeric>(e.op(1)))
    return GiNaC::ex_to<numeric>(e.op(1));
  numeric degree = 0;
  if (is_a<GiNaC::mul>(e))
    for (const ex& factor : e) degree += Degree(factor);
  return degree;
}

bool IsSquareRoot(const ex& e) {
  return is_a<GiNaC::power>(e) && e.op(1).is_equal(GiNaC::ex(1) / 2);
}

// Where a factor stands in a product: powers of x, other factors, functions.
int FactorGroup(const ex& e) {
  const ex base = is_a<GiNaC::power>(e) ? e.op(0) : e;
  if (base.is_equal(X())) return 0;
  if (is_a<GiNaC::function>(base) || IsSquareRoot(e)) return 2;
  return 1;
}

struct Placed {
  Layout layout;
  std::string text;  // decides between equals, so the order never depends on hashes
};

Layout FactorLayout(const ex& e) {
  if (!is_a<GiNaC::power>(e)) return LayoutOf(e);
  if (IsSquareRoot(e)) {
    Layout call = Compound(Layout::Kind::Call, {LayoutOf(e.op(0))});
    call.text = "sqrt";
    return call;
  }
  return Compound(Layout::Kind::Power, {LayoutOf(e.op(0)), LayoutOf(e.op(1))});
}

// The factors of one side of a fraction bar, in their groups, after a leading number.
Layout Side(const numeric& number, std::vector<ex> factors) {
  std::vector<std::pair<int, Placed>> placed;
  for (const ex& f : factors) {
    Layout layout = FactorLayout(f);
    std::string text = Text(layout);
    placed.push_back({FactorGroup(f), Placed{std::move(layout), std::move(text)}});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.text < b.second.text;
  });
  std::vector<Layout> parts;
  if (number != 1 || placed.empty()) parts.push_back(Magnitude(number));
  for (auto& [group, p] : placed) parts.push_back(std::move(p.layout));
  if (parts.size() == 1) return std::move(parts.front());
  return Compound(Layout::Kind::Product, std::move(parts));
}

// An exponent that is better written below a fraction bar: -2, -1/2, -x.
bool NegativeExponent(const ex& e) { return is_a<GiNaC::power>(e) && LooksNegative(e.op(1)); }

Layout Fraction(const numeric& coefficient, const std::vector<ex>& factors) {
  std::vector<ex> above, below;
  for (const ex& f : factors) {
    if (NegativeExponent(f))
      below.push_back(GiNaC::pow(f.op(0), -f.op(1)));
    else
      above.push_back(f);
  }
  const numeric magnitude = GiNaC::abs(coefficient);
  Layout top = Side(magnitude.numer(), std::move(above));
  Layout layout = top;
  if (!below.empty() || magnitude.denom() != 1)
    layout = Compound(Layout::Kind::Quotient, {std::move(top), Side(magnitude.denom(), below)});
  if (!coefficient.is_negative()) return layout;
  return Compound(Layout::Kind::Negative, {std::move(layout)});
}

Layout ProductLayout(const ex& e) {
  std::vector<ex> factors;
  numeric coefficient = 1;
  if (is_a<GiNaC::mul>(e)) {
    for (const ex& f : e) {
      if (is_a<numeric>(f))
        coefficient *= GiNaC::ex_to<numeric>(f);
      else
        factors.push_back(f);
    }
  } else {
    factors.push_back(e);
  }
  Layout layout = Fraction(coefficient, factors);
  if (!coefficient.is_negative()) return layout;
  // -(x-1)*y is also (1-x)*y: the minus taken into the first sum, where shorter.
  for (ex& f : factors) {
    if (!is_a<GiNaC::add>(f)) continue;
    f = -f;
    Layout inside = Fraction(-coefficient, factors);
    if (Text(inside).size() < Text(layout).size()) return inside;
    break;
  }
  return layout;
}

struct Term {
  bool minus;
  bool hasX;
  numeric degree;
  Placed placed;
};

bool Before(const Term& a, const Term& b) {
  if (a.hasX != b.hasX) return a.hasX;
  if (a.degree != b.degree) return a.degree > b.degree;
  return a.placed.text < b.placed.text;
}

Layout SumLayout(const ex& e) {
  std::vector<Term> terms;
  for (const ex& t : e) {
    const bool minus = LooksNegative(t);
    const ex magnitude = minus ? -t : t;
    Layout layout = LayoutOf(magnitude);
    std::string text = Text(layout);
    terms.push_back(Term{minus, magnitude.has(X()), Degree(magnitude),
                         Placed{std::move(layout), std::move(text)}});
  }
  std::stable_sort(terms.begin(), terms.end(), Before);
  if (terms.size() == 2 && terms[0].minus && !terms[1].minus) std::swap(terms[0], terms[1]);
  Layout sum{Layout::Kind::Sum, {}, {}, {}};
  for (Term& t : terms) {
    sum.parts.push_back(std::move(t.placed.layout));
    sum.minus.push_back(t.minus);
  }
  return sum;
}

Layout FunctionLayout(const GiNaC::function& f) {
  if (f.get_name() == "exp" && f.op(0).is_equal(1)) return Atom("e");
  Layout call = Compound(Layout::Kind::Call, {LayoutOf(f.op(0))});
  call.text = FunctionName(f.get_name());
  return call;
}

}  // namespace

Layout LayoutOf(const ex& e) {
  if (is_a<numeric>(e)) {
    const numeric& n = GiNaC::ex_to<numeric>(e);
    if (!n.is_rational()) throw Unsupported("number that is not rational");
    if (n.is_negative()) return Compound(Layout::Kind::Negative, {Magnitude(-n)});
    return Magnitude(n);
  }
  if (is_a<GiNaC::symbol>(e)) return Atom(GiNaC::ex_to<GiNaC::symbol>(e).get_name());
  if (e.is_equal(GiNaC::Pi)) return Atom("pi");
  if (is_a<GiNaC::add>(e)) return SumLayout(e);
  if (is_a<GiNaC::mul>(e) || is_a<GiNaC::power>(e)) return ProductLayout(e);
  if (is_a<GiNaC::function>(e)) return FunctionLayout(GiNaC::ex_to<GiNaC::function>(e));
  throw Unsupported("expression the input language cannot write");
}

}  // namespace quorvel::algebra
