// LineReader: the lines of a stream, as quorvel-cli reads its standard input.
#pragma once

#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string>

namespace quorvel {

// Reads the lines of a stream, each without its "\n" and a trailing "\r".
// Before any read that may have to wait for input it calls beforeWait: every
// answer is then out before the program waits, so a terminal or a pipe gets
// its answers line by line, while input that is already there is answered in
// blocks of one write each. What the stream has buffered is taken in one
// piece and searched for line ends a block at a time.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in.rdbuf()) {}

  // False at the end of the input.
  template <typename BeforeWait>
  bool Next(std::string& line, BeforeWait&& beforeWait) {
    line.clear();
    if (in_ == nullptr) return false;
    bool started = false;
    for (;;) {
      if (at_ == size_ && !Fill(beforeWait)) {
        if (!started) return false;
        break;
      }
      started = true;
      const char* begin = block_ + at_;
      const std::size_t left = size_ - at_;
      const auto* end = static_cast<const char*>(std::memchr(begin, '\n', left));
      const std::size_t taken = end ? static_cast<std::size_t>(end - begin) : left;
      line.append(begin, taken);
      at_ += taken;
      if (end) {
        ++at_;
        break;
      }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  // Whether the next read takes what is there already, without waiting.
  bool Ready() const { return in_ == nullptr || at_ < size_ || in_->in_avail() != 0; }

  // Appends up to `most` bytes of the input as they are, line ends and all:
  // what is left of the block, else the next one (waiting for it, if need
  // be). False at the end of the input.
  bool AppendBlock(std::string& text, std::size_t most) {
    auto noWait = [] {};
    if (in_ == nullptr || (at_ == size_ && !Fill(noWait))) return false;
    const std::size_t taken = std::min(most, size_ - at_);
    text.append(block_ + at_, taken);
    at_ += taken;
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 64 << 10;

  // Takes the next block: what the stream holds already, or, after
  // beforeWait, at least the one character a blocking read brings.
  template <typename BeforeWait>
  bool Fill(BeforeWait& beforeWait) {
    using Traits = std::streambuf::traits_type;
    at_ = size_ = 0;
    // 0: nothing buffered and nothing known to be ready; -1: the input has ended.
    std::streamsize ready = in_->in_avail();
    if (ready == 0) {
      beforeWait();
      const Traits::int_type c = in_->sbumpc();
      if (Traits::eq_int_type(c, Traits::eof())) return false;
      block_[size_++] = Traits::to_char_type(c);
      ready = in_->in_avail();
    }
    if (ready > 0) {
      const auto wanted = std::min(static_cast<std::size_t>(ready), kBlock - size_);
      size_ += static_cast<std::size_t>(
          in_->sgetn(block_ + size_, static_cast<std::streamsize>(wanted)));
    }
    return size_ > 0;
  }

  std::streambuf* in_;
  char block_[kBlock];
  std::size_t at_ = 0, size_ = 0;
};

}  // namespace quorvel
