// Plain text of the steps: one heading and a few lines of details per step.
#include "steps_text.h"

#include <algorithm>

namespace quorvel {
namespace {

// The full-width comma takes several bytes in UTF-8, so it is held as a string and not as a char.
constexpr std::string_view kSeparator = "，";

// "u = 2，v = x^3"
template <typename Part>
std::string Named(const std::vector<Part>& parts) {
  std::string line;
  for (const Part& part : parts) {
    // Each part adds at least " = ", so the line is empty only before the first part and no
    // separator leads it.
    if (!line.empty()) line += kSeparator;
    line.append(part.name).append(" = ").append(part.text);
  }
  return line;
}

void AppendIndented(std::string& out, std::size_t indent, std::string_view line) {
  out.append(indent, ' ').append(line).push_back('\n');
}

}  // namespace

std::string StepHeading(const Step& step) {
  std::string heading = step.number;
  heading.append(" 求 (").append(step.text).append(")′");
  heading.append(kSeparator).append("用").append(RuleName(step.rule));
  heading.append(" ").append(RuleFormula(step.rule));
  return heading;
}

std::vector<std::string> StepDetails(const Step& step) {
  std::vector<std::string> lines{Named(step.parts)};
  if (!step.functionFormula.empty()) lines.push_back("其中 " + std::string(step.functionFormula));
  // Only the chain rule has an outer function f to explain; with no formula for it, the ? in the
  // derivatives needs this line.
  if (step.rule == StepRule::Chain && step.functionFormula.empty())
    lines.emplace_back("f 是未知函数，f′ 记作 ?");
  // An omitted step drops its derivatives here and its result below, but keeps its parts and
  // notices.
  if (!step.omitted) lines.push_back(Named(step.derivatives));
  for (const std::string& notice : step.notices) lines.push_back("提示：" + notice);
  if (step.omitted)
    lines.emplace_back("导数和结果过长，这里不列出");
  else
    lines.push_back(std::string("结果：(").append(step.text).append(")′ = ").append(step.result));
  return lines;
}

std::string LeftOutLine(std::size_t leftOut) {
  return "（另有 " + std::to_string(leftOut) + " 步未列出）";
}

std::string NoStepsLine(const Collected& collected) {
  // A result decides first, so the notices are searched only when there is none.
  if (!collected.result.empty())
    return "没有求导步骤：结果 " + collected.result + " 不需要用求导法则";
  const bool tooLong = std::find(collected.notices.begin(), collected.notices.end(),
                                 DaoEngine::kNoticeInputTooLong) != collected.notices.end();
  if (tooLong)
    return "没有求导步骤：表达式超过 " + std::to_string(DaoEngine::kMaxInputLength) +
           " 个字符，引擎不对它求导";
  return "没有求导步骤：引擎没有给出结果";
}

std::string SimplifiedLine(std::string_view result, std::string_view simplified) {
  // The two are compared as text, so an equal expression spelled differently still gets its line.
  if (simplified.empty() || simplified == result) return {};
  return "化简得 " + std::string(simplified);
}

std::string StepsText(const std::vector<Step>& steps, std::size_t leftOut,
                      std::string_view simplifiedLine) {
  std::string out;
  for (const Step& step : steps) {
    // Depth counts from 1: at depth 3 the heading is indented 4 spaces and its details 6. A depth
    // below 1 would wrap to a huge indent in the unsigned type.
    const std::size_t indent = 2 * static_cast<std::size_t>(step.depth - 1);
    AppendIndented(out, indent, StepHeading(step));
    for (const std::string& line : StepDetails(step)) AppendIndented(out, indent + 2, line);
  }
  if (leftOut > 0) AppendIndented(out, 0, LeftOutLine(leftOut));
  // Without steps the simplified line is dropped even when given, so no steps and none left out
  // give an empty text.
  if (!steps.empty() && !simplifiedLine.empty()) AppendIndented(out, 0, simplifiedLine);
  return out;
}

}  // namespace quorvel
