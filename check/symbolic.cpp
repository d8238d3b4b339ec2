// ConstantDifference tries GiNaC's automatic form, then normal(), then, with
// trigonometry, normal() over sin and cos and the small table of rewrites of
// the simplified form, until one of them is a number; each dear step only where the simplified
// form's estimates allow it. ChainInners walks the expression's tree and differentiates each inner
// function with GiNaC.
#include "symbolic.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <ginac/ginac.h>

#include "candidates.h"
#include "conversion.h"
#include "ginac_lock.h"
#include "layout.h"
#include "reader.h"
#include "trig_rewrites.h"

namespace quorvel::checking {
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
  if (!algebra::CheapToNormalize(e)) return std::nullopt;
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
  if (inner == nullptr || inner->kind == NodeKind::Variable || !HasX(*inner)) return nullptr;
  return inner;
}

std::optional<ChainInner> Differentiated(const Node& inner) {
  try {
    const ex slope = GiNaC::diff(algebra::ToGinac(inner), algebra::X());
    ChainInner result{
        algebra::Text(algebra::LayoutOf(inner)), algebra::Text(algebra::LayoutOf(slope)), {}};
    Reading reading = ReadResult(result.slopeText);
    if (!reading.tree) return std::nullopt;
    result.slope = std::move(*reading.tree);
    return result;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void Collect(const Node& node, std::vector<ChainInner>& inners) {
  if (inners.size() >= kMaxInners) return;
  if (const Node* inner = InnerOf(node)) {
    std::optional<ChainInner> found = Differentiated(*inner);
    const bool seen = found && std::any_of(inners.begin(), inners.end(), [&](const ChainInner& i) {
                        return i.text == found->text;
                      });
    if (found && !seen) inners.push_back(std::move(*found));
  }
  for (const Node& arg : node.args) Collect(arg, inners);
}

}  // namespace

std::optional<double> ConstantDifference(const Node& derivative, const Node& answer) {
  const auto ginac = LockGinac();
  try {
    const ex difference = algebra::ToGinac(derivative) - algebra::ToGinac(answer);
    if (auto number = RealNumber(difference)) return number;
    if (auto number = NumberAfterNormal(difference)) return number;
    if (!algebra::HasTrigonometry(difference)) return std::nullopt;
    const ex sinCos = algebra::InSinCos(difference);
    if (!algebra::CheapToNormalize(sinCos)) return std::nullopt;
    const ex normal = GiNaC::normal(sinCos);
    if (auto number = RealNumber(normal)) return number;
    return NumberAfterNormal(algebra::TrigRewrite(normal));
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

}  // namespace quorvel::checking
