// LineReader: the lines of a stream, as quorvel-cli reads its standard input.
#pragma once

#include <istream>
#include <streambuf>
#include <string>

namespace quorvel {

// Reads the lines of a stream, each without its "\n" and a trailing "\r".
// Before any read that may have to wait for input it calls beforeWait: every
// answer is then out before the program waits, so a terminal or a pipe gets
// its answers line by line, while input that is already there is answered in
// blocks of one write each.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in.rdbuf()) {}

  // False at the end of the input.
  template <typename BeforeWait>
  bool Next(std::string& line, BeforeWait&& beforeWait) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    if (in_ == nullptr) return false;
    bool started = false;
    for (;;) {
      // 0: nothing buffered and nothing known to be ready; -1: the input has ended.
      if (in_->in_avail() == 0) beforeWait();
      const Traits::int_type c = in_->sbumpc();
      if (Traits::eq_int_type(c, Traits::eof())) {
        if (!started) return false;
        break;
      }
      started = true;
      if (Traits::to_char_type(c) == '\n') break;
      line.push_back(Traits::to_char_type(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::streambuf* in_;
};

}  // namespace quorvel
