// The symbolic side of the check, over GiNaC: whether the difference
// simplifies to 0, and the inner functions of the chains of an expression.
#pragma once

#include <vector>

#include "answer_check.h"
#include "expression.h"

namespace quorvel::checking {

// Whether derivative - answer simplifies to 0. False when it does not, when a
// step would take too long, or when GiNaC refuses the expressions.
bool DifferenceIsZero(const Node& derivative, const Node& answer);

// The inner functions of the expression that are not x itself nor constant,
// outermost first, each once.
std::vector<ChainInner> ChainInners(const Node& expression);

}  // namespace quorvel::checking
