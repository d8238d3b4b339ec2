// The 求值 tab's table of the derivatives of higher order, the same in the
// window and on the page: a row for each order from kFirstTableOrder to
// kMaxOrder, its text cut to a cell's length, and how far the orders are known.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "point_values.h"
#include "values.h"

namespace quorvel {

inline constexpr int kFirstTableOrder = 2;
// Longer texts are cut in a cell; the box below the table shows them whole.
// Counted in UTF-16 code units, as the window's and the page's strings count.
inline constexpr std::size_t kCellCharacters = 300;

// The heading of the row of order n.
std::string OrderHeading(int n);

// A derivative as its cell shows it; in place of a missing one (empty), why
// the engine gave none.
std::string CellText(std::string_view text, std::string_view missing);

// Whether the orders 1, 2, ... known so far are all there will be: the last
// order, or one the engine did not give.
bool OrdersDone(std::span<const ValuedText> orders);
// While they are not, which order is being differentiated; empty once they are.
std::string OrdersProgress(std::span<const ValuedText> orders);

}  // namespace quorvel
