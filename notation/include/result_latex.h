// LaTeX of a result exactly as the engine wrote it, without GiNaC: what the
// command line's --latex and the page show of a raw result, and the reading
// rule that the simplifier shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "expression.h"

namespace quorvel {

// LaTeX of a result exactly as the engine wrote it; none when it cannot be read.
std::optional<std::string> ResultLatex(std::string_view result);

namespace notation {

// Whether an operator follows an operator other than as the sign of a number
// ("x/-2" is read as the engine means it): such a text has no tree, and is
// not read at all, since the reader's suggestion for each such place copies
// the whole text.
bool OperatorAfterOperator(std::string_view text);

// The LaTeX of a tree as it was written; none for a tree the printers do not write.
std::optional<std::string> LatexOf(const Node& tree);

}  // namespace notation
}  // namespace quorvel
