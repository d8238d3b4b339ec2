// The 求值 tab's values at the point a the user types: f(a), f′(a), the
// tangent there and each higher order's value, as the window and the page
// show them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator.h"

namespace quorvel {

// A text of the tab: its compiled form when it is an expression that can be
// evaluated, and otherwise why it has no values.
struct ValuedText {
  std::string text;
  std::optional<CompiledExpression> compiled;
  std::string unreadable;
};
// The function as typed in the input box.
ValuedText TypedText(std::string text);
// A derivative as the engine returned it.
ValuedText ResultText(std::string text);

// y = k*(x-a)+b, written with the operators of the input box.
std::string TangentText(double a, double k, double b);

struct PointValues {
  std::string f;
  std::string slope;
  std::string tangent;
  // The values of orders 2, 3, ... as far as they are known; empty for an
  // order the engine did not give.
  std::vector<std::string> orders;
};

// The values at `point` as typed, of the function and of orders 1, 2, ...; a
// text that cannot be read says why in place of its values. None when the
// point is not a number or a text without x.
std::optional<PointValues> ValuesAt(std::string_view point, const ValuedText& function,
                                    std::span<const ValuedText> orders);

}  // namespace quorvel
