// The engine's entry points for the web page: C functions over one DaoEngine
// that differentiate a UTF-8 text and hand back the result and the notices of
// that differentiation, in the order the engine raised them. The page's worker
// calls them; the native timing program calls the same functions.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dao_engine.h"

namespace {

struct Session {
  quorvel::DaoEngine engine;
  std::string result;
  std::vector<std::string> notices;

  Session() {
    engine.SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

}  // namespace

extern "C" {

// Differentiates size bytes at text; returns the number of notices raised.
std::size_t quorvel_differentiate(const char* text, std::size_t size) {
  Session& session = TheSession();
  session.notices.clear();
  session.result = session.engine.Differentiate(std::string_view(text, size));
  return session.notices.size();
}

const char* quorvel_result() { return TheSession().result.data(); }
std::size_t quorvel_result_size() { return TheSession().result.size(); }
const char* quorvel_notice(std::size_t i) { return TheSession().notices.at(i).data(); }
std::size_t quorvel_notice_size(std::size_t i) { return TheSession().notices.at(i).size(); }

// How deep the recursion may go for this input: every level of it takes one
// operator or one "(" of the standard form. 0 for an input the engine refuses
// outright as too long.
std::size_t quorvel_depth_bound(const char* text, std::size_t size) {
  const std::string_view typed(text, size);
  if (quorvel::CharCount(typed) > quorvel::DaoEngine::kMaxInputLength) return 0;
  const std::string m = TheSession().engine.StdInput(typed);
  return 1 + static_cast<std::size_t>(std::count_if(m.begin(), m.end(), [](char c) {
           return c == '(' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
         }));
}

}  // extern "C"
