// Values of texts at a point and the derivatives of higher order: what the
// 求值 tab, the command line's --at and --order and the plot read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader.h"

namespace quorvel {

class DaoEngine;

inline constexpr int kMaxOrder = 10;

// The value of a text as typed at x; no value where the text is not well
// formed or the function is undefined there.
std::optional<double> InputValueAt(std::string_view typed, double x);
// The same for a result text of the engine.
std::optional<double> ResultValueAt(std::string_view result, double x);
// The value of the text of a point ("3/2", "pi/4", "-1"): no value when it
// holds x, is not well formed or is undefined.
std::optional<double> PointValue(std::string_view point);

// The derivatives of orders 1 to `order` (at most kMaxOrder), given the first:
// each one is the engine's derivative of the one before, with its negative
// numbers bracketed first; every text is as the engine returned it. Notices
// go to the engine's handler. Fewer texts come back when a result is empty
// (the engine gave up on it).
std::vector<std::string> HigherOrders(DaoEngine& engine, std::string first, int order);
// The same with any call that differentiates a text as typed the way the
// engine's Differentiate does (a front end that collects notices, say).
using Differentiator = std::function<std::string(std::string_view typed)>;
std::vector<std::string> HigherOrders(const Differentiator& differentiate, std::string first,
                                      int order);

// In place of a derivative of higher order that the engine did not give (an
// empty result), the reason, from the notices of that differentiation: the
// order before is longer than the engine takes, a text built on the way grew
// past the engine's bound, or neither.
std::string MissingOrderText(const std::vector<std::string>& notices);

// In place of the values of a text that cannot be read, the reason: the
// reader's first warning on it, or its depth past kMaxReadDepth.
std::string NoValueText(const Reading& reading);

// A value as the user reads it: the engine's number text, or "无定义".
std::string ValueText(std::optional<double> value);
inline constexpr std::string_view kUndefinedText = "无定义";

}  // namespace quorvel
