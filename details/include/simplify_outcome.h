// The 化简 tab's outcome, the same in the window and on the page: the form it
// shows and the status line above it.
#pragma once

#include <optional>
#include <string>

#include "simplify.h"

namespace quorvel {

struct SimplifyOutcome {
  // None when there is no form, or the result is too long to search: it is
  // then its own form, and the main window shows it already.
  std::optional<SimplifiedForm> form;
  // Done, out of time, nothing simpler found, or why it did not search.
  std::string status;
};

SimplifyOutcome OutcomeOf(const Simplification& simplification);

}  // namespace quorvel
