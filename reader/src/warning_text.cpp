// Warnings as text: one line per warning under the heading 输入提示：.
#include "warning_text.h"

#include <algorithm>

namespace quorvel {

std::string WarningText(const Warning& warning) {
  // Position 0: the warning is about the result, not a place in the input.
  std::string text = warning.at == 0
                         ? warning.message
                         : "第 " + std::to_string(warning.at) + " 个字符：" + warning.message;
  if (!warning.suggestion.empty()) text += "（可改为 " + warning.suggestion + "）";
  return text;
}

std::string WarningsText(const std::vector<Warning>& warnings) {
  if (warnings.empty()) return {};
  std::string text = "输入提示：";
  const std::size_t shown = std::min(warnings.size(), kWarningsListed);
  for (std::size_t i = 0; i < shown; ++i) text += "\n" + WarningText(warnings[i]);
  // A text with a mistake at every character would fill the screen.
  if (shown < warnings.size())
    text += "\n……另有 " + std::to_string(warnings.size() - shown) + " 条提示";
  return text;
}

}  // namespace quorvel
