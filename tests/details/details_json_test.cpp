// The details as JSON: the warnings' keys, and one line per answer with
// bytes that are not UTF-8 replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details_json.h"

namespace {

using quorvel::Json;

// Comparing the text fixes the key order too. A position of 0 and an empty suggestion are written
// out, not dropped.
TEST(DetailsJson, WarningsInOrderWithTheirKeys) {
  const std::vector<quorvel::Warning> warnings{{2, "“^”的右边没有内容", "x"},
                                               {0, "结果中含有“?”", ""}};
  EXPECT_EQ(quorvel::JsonText(quorvel::WarningsJson(warnings)),
            R"([{"at":2,"message":"“^”的右边没有内容","suggestion":"x"},)"
            R"({"at":0,"message":"结果中含有“?”","suggestion":""}])");
  // No warnings must still give an array, not null.
  EXPECT_EQ(quorvel::JsonText(quorvel::WarningsJson({})), "[]");
}

struct TextCase {
  const char* name;
  Json value;
  const char* text;
};

TEST(DetailsJson, OneLineOfText) {
  // Sorted keys would put notices before result, so the first row fails if insertion order is
  // lost. In the third, the lone byte ff becomes U+FFFD, which is ef bf bd in UTF-8, and the y
  // after it survives.
  const TextCase cases[] = {
      {"keys in the order written", Json{{"result", "2*x"}, {"notices", Json::array()}},
       R"({"result":"2*x","notices":[]})"},
      {"numbers as they read back", Json{{"f", 0.1}, {"at", 1e300}, {"n", 3}},
       R"({"f":0.1,"at":1e+300,"n":3})"},
      {"not UTF-8",
       Json("x\xff"
            "y"),
       "\"x\xef\xbf\xbdy\""},
      {"a line break stays escaped", Json("a\nb"), R"("a\nb")"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorvel::JsonText(c.value), c.text);
  }
}

}  // namespace
