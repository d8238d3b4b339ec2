// The numeric check of a derivative: its values against a central difference
// of the function, extrapolated by Richardson's method, at a few points where
// both are defined and smooth.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expression.h"
#include "warning.h"

namespace quorvel {

// The warning «数值检验未通过» with the first point where the derivative and
// the difference disagree beyond the tolerance; none when they agree or when
// no point can be checked.
std::optional<Warning> NumericCheck(const Node& function, const Node& derivative);

// Every warning about one differentiation, in this order: the typed text's,
// the result's, and, for a well-formed text without warnings, the numeric
// check of the result.
std::vector<Warning> DifferentiationWarnings(std::string_view typed, std::string_view result);

}  // namespace quorvel
