// The engine's step recording for Collect: the rules' names and formulas that
// a recorded step shows, StepRecorder, and the step hook that feeds it.
#include <array>

#include "builders.h"
#include "step_recorder.h"

namespace quorvel {

namespace {

struct RuleText {
  std::string_view name;
  std::string_view formula;
  // The names of the parts, and of the derivatives the rule takes.
  std::array<std::string_view, 2> parts;
  std::array<std::string_view, 2> derivatives;
  // The slot of the derivative that each call of Dao returns, in call order.
  std::array<std::size_t, 2> calls;
};

// In the order of StepRule.
constexpr RuleText kRules[] = {
    {"和的求导法则", "(u+v)′ = u′+v′", {"u", "v"}, {"u′", "v′"}, {0, 1}},
    {"差的求导法则", "(u−v)′ = u′−v′", {"u", "v"}, {"u′", "v′"}, {0, 1}},
    {"积的求导法则", "(uv)′ = u′v + v′u", {"u", "v"}, {"u′", "v′"}, {0, 1}},
    {"商的求导法则", "(u/v)′ = (u′v − v′u)/v²", {"u", "v"}, {"u′", "v′"}, {0, 1}},
    {"幂函数的求导法则", "(uⁿ)′ = n·uⁿ⁻¹·u′", {"u", "n"}, {"u′", ""}, {0, 0}},
    {"指数函数的求导法则", "(aᵘ)′ = aᵘ·ln a·u′", {"a", "u"}, {"u′", ""}, {0, 0}},
    // v′ is differentiated first.
    {"幂指函数的求导法则", "(uᵛ)′ = uᵛ·(v′·ln u + u′·v/u)", {"u", "v"}, {"u′", "v′"}, {1, 0}},
    // f′(u) comes from the function table, u′ from Dao.
    {"复合函数的求导法则", "f(u)′ = f′(u)·u′", {"f", "u"}, {"f′(u)", "u′"}, {1, 1}},
};

const RuleText& TextOf(StepRule rule) { return kRules[static_cast<std::size_t>(rule)]; }

}  // namespace

std::string_view RuleName(StepRule rule) { return TextOf(rule).name; }
std::string_view RuleFormula(StepRule rule) { return TextOf(rule).formula; }

void StepRecorder::Source(std::string_view m) {
  source_ = std::make_shared<const std::string>(m);
  base_ = m.data();
}

std::string_view StepRecorder::View(std::string_view text) const {
  if (text.empty()) return {};
  return std::string_view(*source_).substr(static_cast<std::size_t>(text.data() - base_),
                                           text.size());
}

Step* StepRecorder::At(int depth) {
  if (open_.empty() || open_.back().depth != depth || open_.back().index == kNone) return nullptr;
  return &steps_[open_.back().index];
}

// The number of a new step under the innermost open one.
std::string StepRecorder::NumberOfNext() {
  if (open_.empty()) return std::to_string(steps_.size() + 1);
  Level& parent = open_.back();
  return steps_[parent.index].number + '.' + std::to_string(++parent.substeps);
}

void StepRecorder::Open(int depth, std::string_view text, StepRule rule,
                        std::initializer_list<std::string_view> parts) {
  // Steps are recorded in the order of their numbers, so once one is left out
  // every later one is too, the substeps of an open step included.
  const bool leftOut = steps_.size() >= DaoEngine::kMaxSteps ||
                       length_ >= DaoEngine::kMaxStepsLength ||
                       (!open_.empty() && open_.back().index == kNone);
  if (leftOut) {
    ++leftOut_;
    open_.push_back({kNone, depth});
    return;
  }
  Step step;
  step.number = NumberOfNext();
  step.depth = static_cast<int>(open_.size()) + 1;
  step.rule = rule;
  step.text = View(text);
  const RuleText& names = TextOf(rule);
  std::size_t slot = 0;
  for (std::string_view part : parts) {
    step.parts.push_back({names.parts[slot], View(part)});
    if (!names.derivatives[slot].empty()) step.derivatives.push_back({names.derivatives[slot], ""});
    ++slot;
  }
  if (rule == StepRule::Chain) {
    step.functionFormula = DaoEngine::FunctionFormula(parts.begin()[0]);
    // f stands alone when the text has no argument to differentiate.
    if (parts.size() == 1) step.derivatives = {{"f′", ""}};
  }
  open_.push_back({steps_.size(), depth});
  steps_.push_back(std::move(step));
}

// Steps that were open when the record filled up, the parents of the last
// ones, still end: they keep what fits and the whole text's step keeps all.
bool StepRecorder::Keep(Step& step, std::size_t length) {
  if (step.omitted) return false;
  if (step.depth > 1 && length_ + length > DaoEngine::kMaxStepsLength) {
    step.omitted = true;
    for (StepDerivative& d : step.derivatives) {
      length_ -= d.text.size();
      std::string().swap(d.text);
    }
    return false;
  }
  length_ += length;
  return true;
}

void StepRecorder::Derivative(int depth, std::size_t slot, const std::string& d) {
  Step* step = At(depth);
  if (step != nullptr && Keep(*step, d.size())) step->derivatives[slot].text = d;
}

void StepRecorder::Close(int depth, const std::string& result) {
  if (!open_.empty() && open_.back().depth == depth) {
    Step* step = At(depth);
    if (step != nullptr && Keep(*step, result.size())) step->result = result;
    open_.pop_back();
  }
  if (open_.empty() || open_.back().depth != depth - 1) return;
  Level& parent = open_.back();
  const std::size_t call = parent.calls++;
  if (parent.index != kNone && call < 2)
    Derivative(depth - 1, TextOf(steps_[parent.index].rule).calls[call], result);
}

void StepRecorder::Notice(const std::string& text) {
  if (open_.empty() || open_.back().index == kNone) return;
  steps_[open_.back().index].notices.push_back(text);
}

void DaoEngine::RecordOpen(StepRule rule, std::string_view x,
                           std::initializer_list<std::string_view> parts) {
  steps_->Open(Depth, x, rule, parts);
}

void DaoEngine::RecordOpen(std::string_view x, OperCode a, std::string_view A, std::string_view B) {
  constexpr StepRule kByOperator[] = {StepRule::Sum, StepRule::Difference, StepRule::Product,
                                      StepRule::Quotient};
  const StepRule rule =
      a == OperCode::Pow ? PowerRuleOf(A, B) : kByOperator[static_cast<std::size_t>(a) - 1];
  steps_->Open(Depth, x, rule, {A, B});
}

void DaoEngine::RecordDerivative(std::size_t slot, const std::string& d) {
  steps_->Derivative(Depth, slot, d);
}

void DaoEngine::RecordClose(const std::string& result) { steps_->Close(Depth, result); }

}  // namespace quorvel
