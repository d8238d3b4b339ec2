// The 化简 tab's form and status.
#include "simplify_outcome.h"

#include "texts.h"

namespace quorvel {

// The form is dereferenced unchecked, so it must be set whenever skipped is empty.
SimplifyOutcome OutcomeOf(const Simplification& simplification) {
  if (!simplification.skipped.empty()) return {std::nullopt, simplification.skipped};
  const SimplifiedForm& form = *simplification.form;
  // Running out of time is reported first, even for an unchanged form.
  return {form, !form.complete   ? texts::kSimplifyOutOfTime
                : form.unchanged ? texts::kSimplifyUnchanged
                                 : texts::kSimplifyDone};
}

}  // namespace quorvel
