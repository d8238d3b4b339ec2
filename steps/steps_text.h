// The steps of a differentiation as plain text, the way a student writes them
// down: for the window's 过程 tab and its copy button, and for quorvel-cli --steps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dao_engine.h"

namespace quorvel {

// "1 求 (2*x^3)′，用积的求导法则 (uv)′ = u′v + v′u"
std::string StepHeading(const Step& step);
// The lines under the heading: the parts, f's own formula for the chain
// rule, the parts' derivatives, the notices and the result.
std::vector<std::string> StepDetails(const Step& step);
// "（另有 N 步未列出）"
std::string LeftOutLine(std::size_t leftOut);
// The line in place of the steps of a differentiation that has none, with the
// reason: its result needs no rule, or the engine gave no result.
std::string NoStepsLine(const Collected& collected);
// "化简得 -2/(x-1)^2": where a textbook ends, when the simplified form differs
// from the result; empty where it does not or where there is none (empty).
std::string SimplifiedLine(std::string_view result, std::string_view simplified);
// Every step, its heading and details indented two spaces a level below the
// first, one line each, the left-out line when some were left out, and then,
// after any step, the simplified line when there is one.
std::string StepsText(const std::vector<Step>& steps, std::size_t leftOut,
                      std::string_view simplifiedLine = {});

}  // namespace quorvel
