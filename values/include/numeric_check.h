// The numeric check of a derivative: its values against a central difference
// of the function, extrapolated by Richardson's method, at a few points where
// both are defined and smooth.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "expression.h"
#include "warning.h"

namespace quorvel {

struct CheckOutcome {
  std::size_t checkedPoints = 0;   // points where both were defined and smooth
  std::optional<Warning> failure;  // «数值检验未通过» at the first point that disagrees
};
CheckOutcome CompareWithDifferences(const Node& function, const Node& derivative);

// The error magnitude M of a tree's value at x: its value in doubles is within
// DBL_EPSILON*M of the exact one, to first order.
double RoundingMagnitude(const Node& tree, double x);

// The warning of CompareWithDifferences, if any.
std::optional<Warning> NumericCheck(const Node& function, const Node& derivative);

// Every warning about one differentiation, in this order: the typed text's,
// the result's, and, for a well-formed text without warnings, the numeric
// check of the result.
std::vector<Warning> DifferentiationWarnings(std::string_view typed, std::string_view result);

}  // namespace quorvel
