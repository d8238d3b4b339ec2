// Simplify. The search makes candidates from the cheapest
// step to the dearest and prints each; at the end, or at the deadline, the
// shortest printed text that passes the numeric check is the form.
#include "simplify.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include <ginac/ginac.h>

#include "candidates.h"
#include "conversion.h"
#include "exponentials.h"
#include "ginac_lock.h"
#include "layout_ginac.h"
#include "raw_samples.h"
#include "reader.h"
#include "result_latex.h"
#include "text_rules.h"
#include "trig_identities.h"
#include "trig_rewrites.h"

namespace quorvel {
namespace {

using GiNaC::ex;
using Clock = std::chrono::steady_clock;

// Trees deeper than this are not converted: GiNaC recurses over them.
constexpr std::size_t kMaxTreeDepth = 1000;
// Results longer than this are not read at all: reading them alone would
// take much of the window's budget, and no form of them is short.
constexpr std::size_t kMaxResultLength = 65536;

std::size_t Depth(const Node& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Node*, std::size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const Node& arg : node->args) pending.push_back({&arg, depth + 1});
  }
  return deepest;
}

// The operators and brackets of a text: a bound on the depth of its tree.
std::size_t Operations(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return IsOperator(c) || c == '('; }));
}

// Thrown when the deadline has passed before a step.
struct Stop {};

// Candidates are printed as they come; the numeric check, the dearer part,
// is made at the end, on the shortest first, until one passes.
class Search {
 public:
  // No step starts after `deadline`; no check starts after `end`.
  Search(const Node& raw, std::string_view rawText, Clock::time_point deadline,
         Clock::time_point end)
      : raw_(raw),
        rawText_(rawText),
        deadline_(deadline),
        end_(end),
        layouts_(simplify::Style{rawText.find('.') != std::string_view::npos,
                                 rawText.find("exp(") == std::string_view::npos}) {}

  // Offers one candidate; throws Stop when the time is up.
  void Offer(const ex& candidate) {
    Before();
    for (const ex& seen : offered_)
      if (seen.is_equal(candidate)) return;
    offered_.push_back(candidate);
    if (simplify::HasImaginary(candidate)) return;
    try {
      simplify::Layout layout = layouts_.Of(candidate);
      std::string text = notation::Text(layout);
      if (text.size() <= rawText_.size())
        printed_.push_back(Printed{std::move(text), std::move(layout)});
    } catch (const simplify::Unsupported&) {
      // A form the input language cannot write is no candidate.
    }
  }

  // Throws Stop when the time is up before a step.
  void Before() const {
    if (Clock::now() > deadline_) throw Stop{};
  }

  // The shortest printed form that passes the check; of two of one length the
  // first in character order, so that the choice does not depend on the order
  // the candidates came in. None when none passes before the end.
  std::optional<SimplifiedForm> Best(bool complete) {
    std::sort(printed_.begin(), printed_.end(), [](const Printed& a, const Printed& b) {
      return a.text.size() != b.text.size() ? a.text.size() < b.text.size() : a.text < b.text;
    });
    if (printed_.empty()) return std::nullopt;
    const simplify::RawSamples samples(raw_);
    for (const Printed& p : printed_) {
      if (Clock::now() > end_) return std::nullopt;
      const Reading reading = ReadResult(p.text);
      if (reading.tree && samples.Agrees(*reading.tree))
        return SimplifiedForm{p.text, notation::Latex(p.layout), complete, p.text == rawText_};
    }
    return std::nullopt;
  }

 private:
  struct Printed {
    std::string text;
    simplify::Layout layout;
  };

  const Node& raw_;
  std::string_view rawText_;
  Clock::time_point deadline_;
  Clock::time_point end_;
  std::vector<ex> offered_;
  simplify::LayoutCache layouts_;
  std::vector<Printed> printed_;
};

// A form divided term by term and its products with a sum multiplied out,
// where that gives few terms.
void OfferExpanded(Search& search, const ex& e) {
  if (!simplify::CheapToExpand(e)) return;
  search.Before();
  const ex expanded = e.expand();
  search.Offer(expanded);
  // Each term in tan, cot, sec and csc, and what they share taken out:
  // x*(2-x*cot(x))*csc(x).
  if (!simplify::HasTrigonometry(expanded)) return;
  search.Before();
  const ex rewritten = simplify::TrigRewrite(expanded);
  if (!rewritten.is_equal(expanded)) search.Offer(simplify::CommonFactors(rewritten));
}

// A normal form and what is made from it: its trigonometric rewrite, its
// expansion, its roots joined, its denominator multiplied out, its common
// factors taken out, and, for a rational function of x, its factorisation and
// its polynomial part split off.
void OfferFromNormal(Search& search, const ex& normal, bool trigonometric) {
  search.Offer(normal);
  if (trigonometric) search.Offer(simplify::TrigRewrite(normal));
  OfferExpanded(search, normal);
  if (simplify::HasRoots(normal)) search.Offer(simplify::WithSignedBasesJoined(normal));
  // The denominator of one fraction multiplied out: 2*(x+sqrt(x)), not
  // 2*sqrt(x)*(sqrt(x)+1). (numer_denom() of a sum brings it to one
  // denominator, which the termwise form stays clear of.)
  if (GiNaC::is_exactly_a<GiNaC::mul>(normal)) {
    search.Before();
    const ex fraction = normal.numer_denom();
    search.Offer(fraction.op(0) / simplify::Expanded(fraction.op(1)));
  }
  if (!simplify::CheapToNormalize(normal)) return;
  search.Before();
  const ex common = simplify::CommonFactors(normal);
  search.Offer(common);
  // A factor that the identities make shorter, as in (cos(x)^2+sin(x)^2)*y.
  if (trigonometric) search.Offer(simplify::TrigRewrite(common));
  if (!simplify::CheapToFactor(normal)) return;
  search.Before();
  search.Offer(GiNaC::factor(normal));
  search.Before();
  search.Offer(simplify::QuotientAndRemainder(normal));
}

// A form and its rewrites by the table, and by the table with products of
// sin and cos turned into sums.
void OfferRewritten(Search& search, const ex& e) {
  search.Offer(e);
  search.Offer(simplify::TrigRewrite(e));
  search.Before();
  const ex sums = simplify::AsSums(e);
  search.Offer(sums);
  search.Offer(simplify::TrigRewrite(sums));
}

// normal() of a form that the Pythagorean identity changed, and what is made from it.
void OfferReplaced(Search& search, const ex& replaced) {
  if (!simplify::CheapToNormalizeWhole(replaced)) return;
  search.Before();
  const ex normal = GiNaC::normal(replaced);
  OfferRewritten(search, normal);
  search.Before();
  search.Offer(simplify::TrigRewrite(simplify::CommonFactors(normal)));
}

// The Pythagorean identity over a form in sin and cos: normal() of it, and
// again after the squares of sin are written in cos (or those of cos in sin)
// in the numerator, or in both numerator and denominator.
void OfferIdentities(Search& search, const ex& form) {
  if (!simplify::CheapToNormalizeWhole(form)) return;
  search.Before();
  const ex normal = GiNaC::normal(form);
  OfferRewritten(search, normal);
  // Multiplied out, so that (cos(x)-1)*(cos(x)+1) shows its square, and
  // again after the replacement, so that the sums stay small.
  const ex fraction = normal.numer_denom();
  if (!simplify::CheapToExpand(fraction.op(0)) || !simplify::CheapToExpand(fraction.op(1))) return;
  const ex numerator = fraction.op(0).expand();
  const ex denominator = fraction.op(1).expand();
  for (const bool toSin : {false, true}) {
    const ex above = simplify::Expanded(simplify::WithSquaresReplaced(numerator, toSin));
    const ex below = simplify::Expanded(simplify::WithSquaresReplaced(denominator, toSin));
    if (!above.is_equal(numerator)) OfferReplaced(search, above / fraction.op(1));
    if (!below.is_equal(denominator)) OfferReplaced(search, above / below);
  }
}

// The identities of sin and cos, over the form in sin and cos and over that
// form with its double angles halved.
void OfferTrigonometricIdentities(Search& search, const ex& e) {
  const ex sinCos = simplify::InSinCos(e);
  if (!simplify::CheapToNormalizeWhole(sinCos)) return;
  OfferIdentities(search, sinCos);
  const ex halved = simplify::WithAnglesHalved(sinCos);
  if (!halved.is_equal(sinCos)) OfferIdentities(search, halved);
}

// The normal form of the whole, where cheap, and of each term.
void OfferNormal(Search& search, const ex& e, bool trigonometric) {
  ex whole;
  if (simplify::CheapToNormalizeWhole(e)) {
    search.Before();
    whole = GiNaC::normal(e);
    OfferFromNormal(search, whole, trigonometric);
  }
  if (!GiNaC::is_exactly_a<GiNaC::add>(e)) return;
  search.Before();
  const ex termwise = simplify::TermwiseNormal(e);
  if (!termwise.is_equal(whole) && !termwise.is_equal(e))
    OfferFromNormal(search, termwise, trigonometric);
}

void Run(Search& search, const ex& raw) {
  search.Offer(raw);
  // One form of the exponentials, which normal() can cancel, and inverse pairs cancelled.
  search.Before();
  const ex automatic = simplify::WithInversesCancelled(raw);
  search.Offer(automatic);
  search.Offer(simplify::WithBasesRaised(automatic));
  OfferExpanded(search, automatic);
  const bool trigonometric = simplify::HasTrigonometry(automatic);
  if (trigonometric) search.Offer(simplify::TrigRewrite(automatic));
  ex base = automatic;
  if (simplify::HasRoots(automatic)) {
    base = simplify::WithRootBasesNormal(automatic);
    search.Offer(base);
  }
  // tan, cot, sec and csc in sin and cos, so that they cancel against each other.
  if (simplify::HasReciprocalTrigonometry(automatic) && simplify::CheapToNormalize(automatic))
    search.Offer(simplify::TrigRewrite(simplify::InSinCos(automatic)));
  OfferNormal(search, base, trigonometric);
  if (trigonometric && simplify::HasTrigonometricProducts(base))
    OfferTrigonometricIdentities(search, base);
  // Where normal() of the whole was too dear: common factors out of every
  // sum, and what remains inside cancelled.
  if (simplify::CheapToNormalizeWhole(base)) return;
  search.Before();
  const ex common = simplify::CommonFactors(base);
  if (common.is_equal(base)) return;
  search.Offer(common);
  search.Before();
  search.Offer(simplify::WithSumsNormal(common));
}

}  // namespace

Simplification SimplifyWithReason(std::string_view result, Clock::duration budget) {
  const auto ginac = LockGinac();
  // Steps start only within the first four fifths of the budget, so that the
  // last one and the check end within it.
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + budget * 4 / 5;
  if (result.size() > kMaxResultLength)
    return {SimplifiedForm{std::string(result), {}, false, true},
            "这个结果太长，不做化简：它有 " + std::to_string(result.size()) +
                " 个字符，超过化简的上限 " + std::to_string(kMaxResultLength) + " 个字符。"};
  if (result.empty()) return {std::nullopt, "这个结果无法化简：它是空的。"};
  if (result.find('?') != std::string_view::npos)
    return {std::nullopt, "这个结果无法化简：它含有引擎不认识的函数（“?”）。"};
  const Simplification malformed{std::nullopt, "这个结果无法化简：它不是一个完整的式子。"};
  const auto tooDeep = [] {
    return Simplification{std::nullopt, "这个结果太长，无法化简：它的运算嵌套超过化简的上限 " +
                                            std::to_string(kMaxTreeDepth) +
                                            " 层（一连串相加的项，每项算一层）。"};
  };
  if (notation::OperatorAfterOperator(result)) return malformed;
  const Reading reading = ReadResult(result);
  // A text that passes the reader's checks has no tree only when it is nested
  // deeper than the reader builds, which is deeper than the bound here.
  if (!reading.tree)
    return reading.warnings.empty() && Operations(result) > kMaxTreeDepth ? tooDeep() : malformed;
  if (Depth(*reading.tree) > kMaxTreeDepth) return tooDeep();
  SimplifiedForm unchanged{std::string(result), notation::LatexOf(*reading.tree).value_or(""),
                           false, true};
  if (Clock::now() > deadline) return {unchanged, {}};
  Search search(*reading.tree, result, deadline, start + budget);
  bool complete = true;
  try {
    search.Before();
    const ex automatic = simplify::ToGinac(*reading.tree);
    Run(search, automatic);
  } catch (const Stop&) {
    complete = false;
  } catch (const std::exception&) {
    // GiNaC refused a step (a division by zero, an unsupported form): the
    // candidates found before it stand.
  }
  if (auto best = search.Best(complete)) return {std::move(best), {}};
  unchanged.complete = complete && Clock::now() <= start + budget;
  return {unchanged, {}};
}

std::optional<SimplifiedForm> Simplify(std::string_view result, Clock::duration budget) {
  return SimplifyWithReason(result, budget).form;
}

}  // namespace quorvel
