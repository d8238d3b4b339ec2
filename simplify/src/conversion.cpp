// ToGinac: each node kind becomes the GiNaC operation it stands for; numbers
// become exact rationals and the engine's function names GiNaC's functions
// or those of functions.h.
#include "conversion.h"

#include <algorithm>
#include <map>
#include <string>

#include "functions.h"
#include "text_rules.h"

namespace quorvel::simplify {
namespace {

// Decimal exponents beyond this make numbers whose exact digits nobody reads.
constexpr long kMaxDecimalExponent = 400;

// GiNaC throws from the middle of making an object for a pole, and leaks the
// object: a pole is refused before it is made.
const GiNaC::ex& Defined(const GiNaC::ex& e, bool defined) {
  if (!defined) throw Unsupported("pole");
  return e;
}

// An exact power of a number has as many digits as its exponent times its
// base's: GiNaC would compute them all, uninterruptibly, before any budget is
// looked at. A power beyond what anybody reads is refused before it is made.
constexpr double kMaxPowerBits = 4096;

// The bits of the exact numbers that a whole power of e raises too: GiNaC
// takes a power into a product's factors and into a power's exponent, and a
// sum's common numeric factor out of it, so (x/2)^n and (x/2-1)^n compute 2^n.
double NumericBits(const GiNaC::ex& e) {
  if (GiNaC::is_exactly_a<GiNaC::numeric>(e)) {
    const auto& v = GiNaC::ex_to<GiNaC::numeric>(e);
    if (!v.is_rational() || v.is_zero() || GiNaC::abs(v).is_equal(1)) return 0;
    return static_cast<double>(std::max(v.numer().int_length(), v.denom().int_length()));
  }
  if (GiNaC::is_exactly_a<GiNaC::mul>(e) || GiNaC::is_exactly_a<GiNaC::add>(e)) {
    double bits = 0;
    for (const GiNaC::ex& operand : e) bits += NumericBits(operand);
    return bits;
  }
  if (GiNaC::is_exactly_a<GiNaC::power>(e) && GiNaC::is_exactly_a<GiNaC::numeric>(e.op(1)))
    return NumericBits(e.op(0)) * GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(e.op(1))).to_double();
  return 0;
}

const GiNaC::ex& Bounded(const GiNaC::ex& base, const GiNaC::ex& exponent) {
  if (!GiNaC::is_exactly_a<GiNaC::numeric>(exponent)) return base;
  const auto& n = GiNaC::ex_to<GiNaC::numeric>(exponent);
  if (n.is_rational() && NumericBits(base) * GiNaC::abs(n).to_double() > kMaxPowerBits)
    throw Unsupported("number out of range");
  return base;
}

GiNaC::ex CallOf(std::string_view name, const GiNaC::ex& u) {
  if (name == "sin") return GiNaC::sin(u);
  if (name == "cos") return GiNaC::cos(u);
  if (name == "tan") return GiNaC::tan(u);
  if (name == "cot") return cot(u);
  if (name == "sec") return sec(u);
  if (name == "csc") return csc(u);
  if (name == "ln") return GiNaC::log(Defined(u, !u.is_zero()));
  if (name == "lg" || name == "log") return lg(u);
  if (name == "exp") return GiNaC::exp(u);
  if (name == "sqrt") return GiNaC::sqrt(u);
  if (name == "arcsin") return GiNaC::asin(u);
  if (name == "arccos") return GiNaC::acos(u);
  if (name == "arctan") return GiNaC::atan(u);
  if (name == "arccot") return arccot(u);
  throw Unsupported("unknown function");
}

GiNaC::ex Operand(const Node& node, std::size_t i) {
  if (node.args.size() <= i) throw Unsupported("missing operand");
  return ToGinac(node.args[i]);
}

// A chain of sums and differences becomes one GiNaC sum, and a chain of
// products and quotients one product: GiNaC then sorts and combines once,
// instead of once for every operator of a long chain.
void AddTerms(const Node& node, bool negated, GiNaC::exvector& terms) {
  if (node.kind != NodeKind::Add && node.kind != NodeKind::Sub) {
    terms.push_back(negated ? -ToGinac(node) : ToGinac(node));
    return;
  }
  if (node.args.size() < 2) throw Unsupported("missing operand");
  AddTerms(node.args[0], negated, terms);
  AddTerms(node.args[1], negated != (node.kind == NodeKind::Sub), terms);
}

void AddFactors(const Node& node, bool inverted, GiNaC::exvector& factors) {
  if (node.kind != NodeKind::Mul && node.kind != NodeKind::Div) {
    const GiNaC::ex factor = ToGinac(node);
    factors.push_back(inverted ? GiNaC::pow(Defined(factor, !factor.is_zero()), -1) : factor);
    return;
  }
  if (node.args.size() < 2) throw Unsupported("missing operand");
  AddFactors(node.args[0], inverted, factors);
  AddFactors(node.args[1], inverted != (node.kind == NodeKind::Div), factors);
}

}  // namespace

const GiNaC::symbol& X() {
  static const GiNaC::realsymbol x("x");
  return x;
}

GiNaC::ex ConstantNamed(std::string_view name) {
  if (name == "e") return GiNaC::exp(GiNaC::ex(1));
  if (name == "pi") return GiNaC::Pi;
  // One symbol per name, so that equal names cancel. The letters' symbols are
  // made at once, after x, so that GiNaC's order of them is the same in every run.
  static std::map<std::string, GiNaC::realsymbol, std::less<>> symbols = [] {
    X();
    std::map<std::string, GiNaC::realsymbol, std::less<>> letters;
    for (char c = 'a'; c <= 'z'; ++c)
      if (c != 'x') letters.emplace(std::string(1, c), GiNaC::realsymbol(std::string(1, c)));
    return letters;
  }();
  auto it = symbols.find(name);
  if (it == symbols.end()) it = symbols.emplace(name, GiNaC::realsymbol(std::string(name))).first;
  return it->second;
}

GiNaC::numeric ExactNumber(std::string_view text) {
  NumberParts parts;
  if (!SplitNumber(text, parts)) throw Unsupported("not a number");
  GiNaC::numeric digits = 0;
  long scale = 0;
  bool point = false;
  for (const char c : parts.mantissa) {
    if (c == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + (c - '0');
    if (point) --scale;
  }
  std::string_view exponentDigits = parts.exponent;
  const bool negativeExponent = exponentDigits.starts_with('-');
  if (negativeExponent || exponentDigits.starts_with('+')) exponentDigits.remove_prefix(1);
  long exponent = 0;
  for (const char c : exponentDigits) {
    exponent = exponent * 10 + (c - '0');
    if (exponent > kMaxDecimalExponent) throw Unsupported("number out of range");
  }
  scale += negativeExponent ? -exponent : exponent;
  if (scale > kMaxDecimalExponent || scale < -kMaxDecimalExponent)
    throw Unsupported("number out of range");
  const GiNaC::numeric value = digits * GiNaC::pow(GiNaC::numeric(10), GiNaC::numeric(scale));
  return parts.negative ? -value : value;
}

GiNaC::ex ToGinac(const Node& node) {
  switch (node.kind) {
    case NodeKind::Number:
      return ExactNumber(node.text);
    case NodeKind::Variable:
      return X();
    case NodeKind::Constant:
      return ConstantNamed(node.text);
    case NodeKind::Add:
    case NodeKind::Sub: {
      GiNaC::exvector terms;
      AddTerms(node, false, terms);
      return GiNaC::add(terms);
    }
    case NodeKind::Mul:
    case NodeKind::Div: {
      GiNaC::exvector factors;
      AddFactors(node, false, factors);
      return GiNaC::mul(factors);
    }
    case NodeKind::Pow: {
      const GiNaC::ex base = Operand(node, 0);
      const GiNaC::ex exponent = Operand(node, 1);
      Defined(base, !base.is_zero() || exponent.info(GiNaC::info_flags::positive));
      return GiNaC::pow(Bounded(base, exponent), exponent);
    }
    case NodeKind::Call:
      return CallOf(node.text, Operand(node, 0));
  }
  throw Unsupported("unknown node");
}

}  // namespace quorvel::simplify
