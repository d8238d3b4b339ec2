// The texts that both front ends show arrive as they are in the data, whatever
// characters they hold: in the C++ header and in the page's HTML.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "awkward_texts.h"
#include "version.h"

namespace {

std::string FileText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Texts, CxxKeepsQuotesBackslashesAndLines) {
  const struct {
    const char* actual;
    std::string expected;
  } cases[] = {
      {quorvel::texts::kQuoted, R"(他说“是”，"yes"，路径 C:\x)"},
      {quorvel::texts::kMarkup, R"(<b>&</b> "q")"},
      {quorvel::texts::kInput, "一个与函数参数同名的键"},
      {quorvel::texts::kLines,
       "\u3000第一行\r\n\r\nV" + std::string(quorvel::kShortVersion) + " 末行\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Texts, HtmlEscapesMarkupAndFillsEveryKey) {
  EXPECT_EQ(FileText(QUORVEL_AWKWARD_HTML),
            "<p title=\"&lt;b&gt;&amp;&lt;/b&gt; &quot;q&quot;\">一个与函数参数同名的键</p>\n");
}

}  // namespace
