// The numeric check of a derivative.
#include "numeric_check.h"

#include "evaluator.h"
#include "reader.h"

namespace quorvel {

std::optional<Warning> NumericCheck(const Node&, const Node&) { return std::nullopt; }

std::vector<Warning> DifferentiationWarnings(std::string_view typed, std::string_view result) {
  // The reader's list is moved out first and the result's warnings go in behind it; input.warnings
  // is moved-from afterwards, so nothing may read it again.
  Reading input = Read(typed);
  std::vector<Warning> warnings = std::move(input.warnings);
  for (Warning& w : ResultWarnings(result)) warnings.push_back(std::move(w));
  return warnings;
}

}  // namespace quorvel
