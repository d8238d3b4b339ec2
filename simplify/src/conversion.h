// From the reader's tree to a GiNaC expression, and the symbols they share.
#pragma once

#include <string_view>

#include <ginac/ginac.h>

#include "expression.h"
#include "layout_ginac.h"

namespace quorvel::simplify {

// The variable x, the same symbol in every expression.
const GiNaC::symbol& X();
// The constant a letter other than x stands for: e is Euler's number, pi is π,
// any other name a real symbol of its own.
GiNaC::ex ConstantNamed(std::string_view name);
// The exact rational a number of the engine's form stands for (2.5 is 5/2,
// 1E-07 is 1/10000000).
GiNaC::numeric ExactNumber(std::string_view text);

// The expression a tree stands for, in GiNaC's automatic form.
GiNaC::ex ToGinac(const Node& node);

}  // namespace quorvel::simplify
