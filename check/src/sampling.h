// The values of the derivative and of the answer at the sample points, and
// the tolerance within which two values count as equal.
#pragma once

#include <cstddef>
#include <vector>

#include "expression.h"

namespace quorvel::check {

// Apart from rounding, two values are told apart only beyond this part of the
// larger one: a wrong answer is off by a part of its own size.
inline constexpr double kRelativeTolerance = 1e-6;
// The first-order bound on rounding is taken this many times over, for the
// terms of higher order and for library functions that are off by more than
// half a unit in the last place.
inline constexpr double kRoundingFactor = 100;

// A sample point where both are defined, with each value's rounding bound.
struct Sample {
  double x = 0;
  double expected = 0;  // the derivative's value
  double got = 0;       // the answer's
  double expectedNoise = 0;
  double gotNoise = 0;
};

// The rounding bound of a tree's value at x: kRoundingFactor times the first
// order bound; infinite where the bound cannot be computed, and where a part
// of the computation fell below the normal doubles, whose rounding it does not
// cover.
double Noise(const Node& tree, double x);

// Equal values are told apart from rounding only where the rounding is below
// this part of them: elsewhere the comparison says little.
inline constexpr double kInformative = 1e-3;

enum class Comparison { Equal, Different, Unclear };
// a against b, where noise bounds the rounding of both together. Unclear when
// the bound is not finite, or when they are equal only because the rounding
// is of their size.
Comparison Compare(double a, double b, double noise);

// The sample points where both trees are defined, the points a student can
// check by hand first, then points spread over small and large x. Letters
// other than x, e and pi take the same values in both: ones that no answer
// writes as numbers.
std::vector<Sample> CommonSamples(const Node& derivative, const Node& answer);

}  // namespace quorvel::check
