// Hints for a wrong answer: a relation between the answer's values and the
// derivative's that holds at every sample point.
#pragma once

#include <vector>

#include "answer_check.h"
#include "chains.h"
#include "sampling.h"

namespace quorvel::check {

// Sets the hint of a wrong answer from the first relation that holds, in this
// order: the derivative is the answer times an inner function's derivative;
// the answer is a constant times the derivative (-1: Hint::Sign); the answer
// is the derivative plus a constant. Leaves Hint::None when none holds.
void FindHint(const std::vector<Sample>& samples, const std::vector<ChainInner>& inners,
              AnswerCheck& check);

}  // namespace quorvel::check
