// The numeric check that stands between a candidate form and the user: the
// form, read back as the input language, must have the raw result's values.
#pragma once

#include <vector>

#include "evaluator.h"
#include "expression.h"

namespace quorvel::simplify {

// The raw result's values at the sample points, computed once for all the
// candidates of one result.
class RawSamples {
 public:
  explicit RawSamples(const Node& raw);

  // True when, at every sample point where the raw result is defined and its
  // double value is not swamped by rounding, the form is defined and equal to
  // it within kTolerance (relative to the larger value, absolute below 1); at
  // least kMinPoints such points are needed.
  bool Agrees(const Node& form) const;

  static constexpr double kTolerance = 1e-6;
  static constexpr std::size_t kMinPoints = 3;

 private:
  struct Point {
    double x;
    double value;
  };
  std::vector<Point> points_;
};

}  // namespace quorvel::simplify
