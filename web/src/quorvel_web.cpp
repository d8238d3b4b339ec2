// The engine's entry points for the web page: C functions over one DaoEngine
// that differentiate a UTF-8 text and hand back the result and the notices of
// that differentiation, in the order the engine raised them, and the message
// boxes that show them. The page's worker calls them; the native timing
// program calls the same functions.
//
// The caller writes the text into the input buffer, so that a call costs no
// allocation, and names the deepest recursion it can afford: the worker's
// JavaScript stack, not this module, limits how deep the engine may recurse.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include <vector>

#include "dao_engine.h"
#include "depth_bound.h"
#include "notice_boxes.h"

namespace {

struct Session {
  quorvel::DaoEngine engine;
  std::string input;
  quorvel::Collected answer;
  std::vector<std::string> boxes;
};

Session& TheSession() {
  static Session session;
  return session;
}

}  // namespace

extern "C" {

// Returned by quorvel_differentiate for a text it did not differentiate.
constexpr std::size_t kTooDeep = std::numeric_limits<std::size_t>::max();

// A buffer of at least capacity bytes for the next text; valid until the next call.
char* quorvel_input(std::size_t capacity) {
  std::string& input = TheSession().input;
  if (input.size() < capacity) input.resize(capacity);
  return input.data();
}

// Differentiates the first size bytes of the input buffer; returns the number
// of notices raised, or kTooDeep if the recursion could go deeper than maxDepth.
std::size_t quorvel_differentiate(std::size_t size, std::size_t maxDepth) {
  Session& session = TheSession();
  const std::string_view typed(session.input.data(), size);
  session.answer = {};
  if (quorvel::web::TooDeep(typed, maxDepth)) return kTooDeep;
  session.answer = session.engine.Collect(typed);
  return session.answer.notices.size();
}

const char* quorvel_result() { return TheSession().answer.result.data(); }
std::size_t quorvel_result_size() { return TheSession().answer.result.size(); }
const char* quorvel_notice(std::size_t i) { return TheSession().answer.notices.at(i).data(); }
std::size_t quorvel_notice_size(std::size_t i) { return TheSession().answer.notices.at(i).size(); }

// The boxes that the latest differentiation's notices open, as the window
// opens them; returns how many.
std::size_t quorvel_boxes() {
  Session& session = TheSession();
  session.boxes = quorvel::NoticeBoxes(session.answer.notices);
  return session.boxes.size();
}
const char* quorvel_box(std::size_t i) { return TheSession().boxes.at(i).data(); }
std::size_t quorvel_box_size(std::size_t i) { return TheSession().boxes.at(i).size(); }

}  // extern "C"
