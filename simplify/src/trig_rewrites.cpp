// InSinCos and TrigRewrite: bottom-up maps over an expression, each node
// rewritten after its operands.
#include "trig_rewrites.h"

#include <algorithm>
#include <vector>

#include "functions.h"

namespace quorvel::simplify {
namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::is_exactly_a;
using GiNaC::numeric;

// Sums of more terms than this are left alone: pairing terms is quadratic.
constexpr std::size_t kMaxPairedTerms = 64;

struct SinCosMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    switch (FunctionOf(mapped)) {
      case Function::Tan:
        return GiNaC::sin(mapped.op(0)) / GiNaC::cos(mapped.op(0));
      case Function::Cot:
        return GiNaC::cos(mapped.op(0)) / GiNaC::sin(mapped.op(0));
      case Function::Sec:
        return 1 / GiNaC::cos(mapped.op(0));
      case Function::Csc:
        return 1 / GiNaC::sin(mapped.op(0));
      default:
        return mapped;
    }
  }
};

// The powers of sin and cos of one argument in a product.
struct Pair {
  ex u;
  numeric sinPower = 0;
  numeric cosPower = 0;
};

}  // namespace

bool SinOrCosPower(const ex& f, bool& isSin, ex& u, numeric& k) {
  ex base = f;
  k = 1;
  if (is_exactly_a<GiNaC::power>(f)) {
    if (!f.op(1).info(GiNaC::info_flags::integer)) return false;
    base = f.op(0);
    k = GiNaC::ex_to<numeric>(f.op(1));
  }
  const Function function = FunctionOf(base);
  isSin = function == Function::Sin;
  if (!isSin && function != Function::Cos) return false;
  u = base.op(0);
  return true;
}

namespace {

// Whether the table has a row for these powers.
bool Rewritable(const Pair& p) {
  return p.sinPower < 0 || p.cosPower < 0 || (p.sinPower > 0 && p.sinPower == p.cosPower);
}

ex RewritePair(const Pair& p) {
  numeric s = p.sinPower, c = p.cosPower;
  ex out = 1;
  if (s > 0 && c < 0) {
    const numeric m = -c < s ? -c : s;
    out *= GiNaC::pow(GiNaC::tan(p.u), m);
    s -= m;
    c += m;
  } else if (s < 0 && c > 0) {
    const numeric m = c < -s ? c : -s;
    out *= GiNaC::pow(cot(p.u), m);
    s += m;
    c -= m;
  } else if (s > 0 && s == c) {
    out *= GiNaC::pow(GiNaC::sin(2 * p.u) / 2, s);
    s = c = 0;
  } else if (s < 0 && s == c) {
    out *= GiNaC::pow(2 * csc(2 * p.u), -s);
    s = c = 0;
  }
  out *= s < 0 ? GiNaC::pow(csc(p.u), -s) : GiNaC::pow(GiNaC::sin(p.u), s);
  out *= c < 0 ? GiNaC::pow(sec(p.u), -c) : GiNaC::pow(GiNaC::cos(p.u), c);
  return out;
}

ex RewriteProduct(const ex& e) {
  std::vector<ex> factors;
  if (is_exactly_a<GiNaC::mul>(e))
    factors.assign(e.begin(), e.end());
  else
    factors.push_back(e);
  std::vector<Pair> pairs;
  ex rest = 1;
  for (const ex& f : factors) {
    bool isSin = false;
    ex u;
    numeric k;
    if (!SinOrCosPower(f, isSin, u, k)) {
      rest *= f;
      continue;
    }
    auto it = pairs.begin();
    while (it != pairs.end() && !it->u.is_equal(u)) ++it;
    if (it == pairs.end()) it = pairs.insert(pairs.end(), Pair{u});
    (isSin ? it->sinPower : it->cosPower) += k;
  }
  if (std::none_of(pairs.begin(), pairs.end(), Rewritable)) return e;
  for (const Pair& p : pairs) rest *= RewritePair(p);
  return rest;
}

// What a term is besides cos(u)^2 or sin(u)^2, for each such factor in it.
struct Square {
  ex u;
  ex rest;
  bool isSin;
};

// The squares of sin and cos in a term, each with the rest of the term when
// `withRest`; without it the rest is left empty, for a first cheap look.
std::vector<Square> Squares(const ex& term, bool withRest) {
  std::vector<Square> squares;
  const auto consider = [&](const ex& f) {
    bool isSin = false;
    ex u;
    numeric k;
    if (SinOrCosPower(f, isSin, u, k) && k == 2)
      squares.push_back(Square{u, withRest ? term / f : ex(), isSin});
  };
  if (is_exactly_a<GiNaC::mul>(term))
    for (const ex& f : term) consider(f);
  else
    consider(term);
  return squares;
}

// r*cos(u)^2 with r*sin(u)^2 is r, with -r*sin(u)^2 it is r*cos(2*u).
bool Join(const Square& c, const Square& s, ex& joined) {
  if (!s.isSin || c.isSin || !s.u.is_equal(c.u)) return false;
  if (s.rest.is_equal(c.rest))
    joined = c.rest;
  else if (s.rest.is_equal(-c.rest))
    joined = c.rest * GiNaC::cos(2 * c.u);
  else
    return false;
  return true;
}

// Joins term i with the first other term it pairs with; false when there is none.
bool JoinTerm(std::vector<ex>& terms, std::vector<std::vector<Square>>& squares, std::size_t i) {
  for (const Square& c : squares[i]) {
    for (std::size_t j = 0; j < terms.size(); ++j) {
      if (j == i) continue;
      for (const Square& s : squares[j]) {
        ex joined;
        if (!Join(c, s, joined)) continue;
        terms[i] = joined;
        terms[j] = 0;
        squares[i].clear();
        squares[j].clear();
        return true;
      }
    }
  }
  return false;
}

ex RewriteSum(const ex& e) {
  if (e.nops() > kMaxPairedTerms) return e;
  std::vector<ex> terms(e.begin(), e.end());
  bool sinSquare = false, cosSquare = false;
  for (const ex& t : terms)
    for (const Square& q : Squares(t, false)) (q.isSin ? sinSquare : cosSquare) = true;
  if (!sinSquare || !cosSquare) return e;
  std::vector<std::vector<Square>> squares;
  for (const ex& t : terms) squares.push_back(Squares(t, true));
  bool changed = false;
  for (std::size_t i = 0; i < terms.size(); ++i) changed = JoinTerm(terms, squares, i) || changed;
  if (!changed) return e;
  ex sum = 0;
  for (const ex& t : terms) sum += t;
  return sum;
}

// Rewrites operands first. The factors of a product are rewritten inside
// only, so that the product's own sin and cos powers are paired as a whole.
struct TrigMap : GiNaC::map_function {
  ex operator()(const ex& e) override {
    if (is_exactly_a<GiNaC::add>(e)) return RewriteSum(e.map(*this));
    if (is_exactly_a<GiNaC::power>(e)) return RewriteProduct(e.map(*this));
    if (!is_exactly_a<GiNaC::mul>(e)) return e.map(*this);
    GiNaC::exvector factors;
    bool changed = false;
    for (const ex& f : e) {
      factors.push_back(is_exactly_a<GiNaC::power>(f) ? f.map(*this) : (*this)(f));
      changed = changed || !GiNaC::are_ex_trivially_equal(factors.back(), f);
    }
    return RewriteProduct(changed ? ex(GiNaC::mul(factors)) : e);
  }
};

}  // namespace

ex InSinCos(const ex& e) {
  SinCosMap map;
  return map(e);
}

ex TrigRewrite(const ex& e) {
  TrigMap map;
  return map(e);
}

namespace {

bool IsReciprocal(Function f) {
  return f == Function::Tan || f == Function::Cot || f == Function::Sec || f == Function::Csc;
}
bool IsTrigonometric(Function f) {
  return IsReciprocal(f) || f == Function::Sin || f == Function::Cos;
}

bool HasFunction(const ex& e, bool (*which)(Function)) {
  if (which(FunctionOf(e))) return true;
  for (const ex& op : e)
    if (HasFunction(op, which)) return true;
  return false;
}

}  // namespace

bool HasReciprocalTrigonometry(const ex& e) { return HasFunction(e, IsReciprocal); }

bool HasTrigonometry(const ex& e) { return HasFunction(e, IsTrigonometric); }

}  // namespace quorvel::simplify
