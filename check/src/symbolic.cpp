// ConstantDifference tries GiNaC's automatic form, then normal() with inverse
// pairs cancelled, then, with trigonometry, normal() over sin and cos with the
// simplified form's table of rewrites and identities, until one of them is a
// number; each dear step only where the simplified form's estimates allow it.
// ChainInners walks the expression's tree and differentiates each inner
// function, and each link between two, with GiNaC.
#include "symbolic.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <ginac/ginac.h>

#include "candidates.h"
#include "conversion.h"
#include "exponentials.h"
#include "ginac_lock.h"
#include "layout.h"
#include "reader.h"
#include "trig_identities.h"
#include "trig_rewrites.h"

namespace quorvel::check {
namespace {

using GiNaC::ex;

// More inner functions than this give no hint worth the time.
constexpr std::size_t kMaxInners = 16;

std::optional<double> RealNumber(const ex& e) {
  if (!GiNaC::is_a<GiNaC::numeric>(e)) return std::nullopt;
  const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(e);
  if (!n.is_real()) return std::nullopt;
  return n.to_double();
}

std::optional<double> NumberAfterNormal(const ex& e) {
  if (!simplify::CheapToNormalize(e)) return std::nullopt;
  return RealNumber(GiNaC::normal(e));
}

bool HasX(const Node& node) {
  if (node.kind == NodeKind::Variable) return true;
  return std::any_of(node.args.begin(), node.args.end(), HasX);
}

// The inner function of a chain at this node, if it is one.
const Node* InnerOf(const Node& node) {
  if (node.args.empty()) return nullptr;
  const Node* inner = nullptr;
  if (node.kind == NodeKind::Call) inner = &node.args[0];
  if (node.kind == NodeKind::Pow && node.args.size() == 2) {
    if (!HasX(node.args[1])) inner = &node.args[0];
    if (!HasX(node.args[0])) inner = &node.args[1];
  }
  // 1/u is u^-1: its chain has u's derivative too.
  if (node.kind == NodeKind::Div && node.args.size() == 2 && !HasX(node.args[0]))
    inner = &node.args[1];
  if (inner == nullptr || inner->kind == NodeKind::Variable || !HasX(*inner)) return nullptr;
  return inner;
}

std::optional<ChainInner> Printed(const Node& inner, std::string variable, const ex& slope) {
  ChainInner result{simplify::Text(simplify::LayoutOf(inner)),
                    std::move(variable),
                    simplify::Text(simplify::LayoutOf(slope)),
                    {}};
  Reading reading = ReadResult(result.slopeText);
  if (!reading.tree) return std::nullopt;
  result.slope = std::move(*reading.tree);
  return result;
}

std::optional<ChainInner> Differentiated(const Node& inner) {
  try {
    return Printed(inner, {}, GiNaC::diff(simplify::ToGinac(inner), simplify::X()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The link from `inner` to its own inner function `deeper`: inner as a
// function of deeper, differentiated and taken at deeper.
std::optional<ChainInner> Link(const Node& inner, const Node& deeper) {
  try {
    const GiNaC::symbol t;
    const ex v = simplify::ToGinac(deeper);
    const ex outer = simplify::ToGinac(inner).subs(v == t);
    if (!outer.has(t) || outer.has(simplify::X())) return std::nullopt;
    const ex slope = GiNaC::diff(outer, t).subs(t == v);
    return Printed(inner, simplify::Text(simplify::LayoutOf(deeper)), slope);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void Add(std::optional<ChainInner> found, std::vector<ChainInner>& inners) {
  if (!found || inners.size() >= kMaxInners) return;
  const bool seen = std::any_of(inners.begin(), inners.end(), [&](const ChainInner& i) {
    return i.text == found->text && i.variable == found->variable;
  });
  if (!seen) inners.push_back(std::move(*found));
}

void Collect(const Node& node, std::vector<ChainInner>& inners) {
  if (inners.size() >= kMaxInners) return;
  if (const Node* inner = InnerOf(node)) {
    Add(Differentiated(*inner), inners);
    if (const Node* deeper = InnerOf(*inner)) Add(Link(*inner, *deeper), inners);
  }
  for (const Node& arg : node.args) Collect(arg, inners);
}

// The identities of sin and cos over a form in sin and cos: normal() of it,
// of its table rewrite, and of its numerator with the squares of sin in cos
// (and of cos in sin), or of its products as sums.
std::optional<double> NumberByIdentities(const ex& sinCos) {
  if (!simplify::CheapToNormalize(sinCos)) return std::nullopt;
  const ex normal = GiNaC::normal(sinCos);
  if (auto number = RealNumber(normal)) return number;
  if (auto number = NumberAfterNormal(simplify::TrigRewrite(normal))) return number;
  const ex fraction = normal.numer_denom();
  const ex numerator = simplify::Expanded(fraction.op(0));
  for (const bool toSin : {false, true})
    if (auto number =
            NumberAfterNormal(simplify::Expanded(simplify::WithSquaresReplaced(numerator, toSin))))
      return number;
  return NumberAfterNormal(simplify::AsSums(numerator));
}

}  // namespace

std::optional<double> ConstantDifference(const Node& derivative, const Node& answer) {
  const auto ginac = LockGinac();
  try {
    const ex difference = simplify::ToGinac(derivative) - simplify::ToGinac(answer);
    if (auto number = RealNumber(difference)) return number;
    // Inverse pairs cancelled and e^-u as 1/e^u, as in the simplified form.
    const ex unified = simplify::WithInversesCancelled(difference);
    if (auto number = NumberAfterNormal(unified)) return number;
    if (!simplify::HasTrigonometry(unified)) return std::nullopt;
    const ex sinCos = simplify::InSinCos(unified);
    if (!simplify::CheapToNormalize(sinCos)) return std::nullopt;
    if (auto number = NumberByIdentities(sinCos)) return number;
    const ex halved = simplify::WithAnglesHalved(sinCos);
    if (halved.is_equal(sinCos)) return std::nullopt;
    return NumberByIdentities(halved);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<ChainInner> ChainInners(const Node& expression) {
  const auto ginac = LockGinac();
  std::vector<ChainInner> inners;
  Collect(expression, inners);
  return inners;
}

}  // namespace quorvel::check
