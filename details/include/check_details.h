// The 核对 tab's check as the window, the command line and the page show it:
// the verdict's colour, the answer's warnings under their heading, and the
// check as JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answer_check.h"
#include "details_json.h"

namespace quorvel {

// The colour the verdict is written in, as #rrggbb.
std::string VerdictColour(Verdict verdict);

// The answer's warnings, one a line under their heading; empty when there are none.
std::string AnswerWarningsText(const std::vector<Warning>& warnings);

// The check of `answer`: the verdict's key, the point and both values of a
// difference, the hint, the reason, the answer and its warnings.
Json CheckJson(std::string_view answer, const AnswerCheck& check);

}  // namespace quorvel
