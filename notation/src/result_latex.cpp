/*
 * Turns a result's text into LaTeX. It gives nullopt when two operators meet, when the text does
 * not read into a tree, or when laying out the tree throws Unsupported.
 */
#include "result_latex.h"

#include "layout.h"
#include "reader.h"
#include "text_rules.h"

namespace quorvel {
namespace notation {

bool OperatorAfterOperator(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (!IsOperator(text[i]) || !IsOperator(text[i + 1])) continue;
    // A minus that begins a number may follow an operator: "x*-3" goes on, "x*-y" is turned away.
    const bool signedNumber =
        text[i + 1] == '-' && i + 2 < text.size() && StartsNumber(text[i + 2]);
    if (!signedNumber) return true;
  }
  return false;
}

std::optional<std::string> LatexOf(const Node& tree) {
  try {
    return Latex(LayoutOf(tree));
  } catch (const Unsupported&) {
    return std::nullopt;
  }
}

}  // namespace notation

std::optional<std::string> ResultLatex(std::string_view result) {
  if (notation::OperatorAfterOperator(result)) return std::nullopt;
  const Reading reading = ReadResult(result);
  if (!reading.tree) return std::nullopt;
  return notation::LatexOf(*reading.tree);
}

}  // namespace quorvel
