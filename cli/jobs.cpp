// AnswerInOrder: one thread reads the input into batches, the workers answer
// whole batches into buffers, and one thread writes the answered batches in
// input order. At most so many batches per worker, and answers of so many
// bytes, are in the window between reading and writing, so memory stays
// bounded however long one slow line holds up the output, while the other
// workers go on with the batches after it until the window is full. The
// window is deep enough that a worker the system holds off for a few
// milliseconds does not yet stop the others.
//
// The reader is the one thread that every byte passes through, so it does
// nothing per line: a batch is a block of the input as it was read, cut
// after its last line end, and the worker splits it into lines. Written
// batches come back to the reader with their buffers, which the workers'
// answers fill in turn, so a run of a million lines allocates about as often
// as it has batches in flight, not once or more per line, and the reader and
// the writer do not meet in the allocator at every line.
#include "jobs.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "line_reader.h"

namespace quorvel {
namespace {

// Workers meet at the lock once per batch, not once per line: a batch holds
// this much input (about 650 lines of the expression table) or one longer
// line. It also closes when reading would have to wait, so that lines typed
// one at a time are answered one at a time.
constexpr std::size_t kBatchBytes = 16 << 10;
constexpr std::size_t kBatchesPerWorker = 16;
constexpr std::size_t kWindowAnswerBytes = std::size_t{64} << 20;
// A batch whose buffers grew past this (a few huge results) is freed once
// written instead of kept.
constexpr std::size_t kKeptBatchBytes = 1 << 20;

struct Batch {
  // Whole lines of the input, each with its "\n" but the last line of the input.
  std::string text;
  // The answers, and where each line's bytes end in them.
  std::string out, err;
  std::vector<std::size_t> outEnds, errEnds;
  bool answered = false;

  std::size_t AnswerBytes() const { return out.size() + err.size(); }

  // Empty again, its buffers kept, or false when they are too large to keep.
  bool Clear() {
    if (text.capacity() + out.capacity() + err.capacity() > kKeptBatchBytes) return false;
    text.clear();
    out.clear();
    err.clear();
    outEnds.clear();
    errEnds.clear();
    answered = false;
    return true;
  }
};

// Appends what is written to a string, each batch's own in turn: the
// answers go straight into the buffers the batch brought along.
class AppendBuffer : public std::streambuf {
 public:
  void Into(std::string& target) { target_ = &target; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      target_->push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    target_->append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string* target_ = nullptr;
};

// The batches between reading and writing, oldest first, and the written
// ones kept for reading into again.
class Window {
 public:
  explicit Window(std::size_t capacity) : capacity_(capacity) {}

  // An empty batch to read into.
  std::unique_ptr<Batch> Empty() {
    const std::lock_guard lock(mutex_);
    return TakeEmpty();
  }

  // Hands the batch to the workers and returns an empty one to read into
  // next; nullptr once writing has stopped. A full window is waited on until
  // half of it is written, so that the reader is woken once per half window
  // instead of once per batch.
  std::unique_ptr<Batch> Push(std::unique_ptr<Batch> batch) {
    std::unique_lock lock(mutex_);
    if (batches_.size() >= capacity_ || answerBytes_ >= kWindowAnswerBytes) {
      readerWaiting_ = true;
      room_.wait(lock, [&] { return HalfEmpty() || stopped_; });
      readerWaiting_ = false;
    }
    if (stopped_) return nullptr;
    batches_.push_back(std::move(batch));
    std::unique_ptr<Batch> empty = TakeEmpty();
    lock.unlock();
    work_.notify_one();
    return empty;
  }

  // No batch follows; the workers and the writer end once the window is empty.
  void Close() {
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    work_.notify_all();
    answered_.notify_all();
  }

  // Nothing more is written; everyone ends as soon as they can.
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
    work_.notify_all();
    answered_.notify_all();
  }

  // The oldest batch no worker has taken, or nullptr at the end. The batch
  // stays in place (a deque keeps its elements where they are) until written.
  Batch* Claim() {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return Unclaimed() < batches_.size() || closed_ || stopped_; });
    if (stopped_ || Unclaimed() == batches_.size()) return nullptr;
    Batch* batch = batches_[Unclaimed()].get();
    ++claimed_;
    return batch;
  }

  void Answered(Batch& batch) {
    std::unique_lock lock(mutex_);
    batch.answered = true;
    answerBytes_ += batch.AnswerBytes();
    const bool oldest = &batch == batches_.front().get();
    lock.unlock();
    if (oldest) answered_.notify_one();
  }

  // Keeps the batch written last for reading into again, and returns the
  // oldest batch once it is answered, or nullptr at the end. Before it waits
  // it calls beforeWait.
  template <typename BeforeWait>
  std::unique_ptr<Batch> TakeAnswered(std::unique_ptr<Batch> written, BeforeWait&& beforeWait) {
    std::unique_lock lock(mutex_);
    if (written && written->Clear()) empty_.push_back(std::move(written));
    const auto ready = [&] {
      return (!batches_.empty() && batches_.front()->answered) || (closed_ && batches_.empty()) ||
             stopped_;
    };
    if (!ready()) {
      lock.unlock();
      beforeWait();
      lock.lock();
      answered_.wait(lock, ready);
    }
    if (stopped_ || batches_.empty()) return nullptr;
    std::unique_ptr<Batch> batch = std::move(batches_.front());
    batches_.pop_front();
    ++written_;
    answerBytes_ -= batch->AnswerBytes();
    const bool wake = readerWaiting_ && HalfEmpty();
    lock.unlock();
    if (wake) room_.notify_one();
    return batch;
  }

 private:
  std::size_t Unclaimed() const { return claimed_ - written_; }
  bool HalfEmpty() const {
    return batches_.size() <= capacity_ / 2 && answerBytes_ <= kWindowAnswerBytes / 2;
  }

  std::unique_ptr<Batch> TakeEmpty() {
    if (empty_.empty()) return std::make_unique<Batch>();
    std::unique_ptr<Batch> batch = std::move(empty_.back());
    empty_.pop_back();
    return batch;
  }

  const std::size_t capacity_;
  std::mutex mutex_;
  // Each has one kind of waiter: the reader, the workers, the writer.
  std::condition_variable room_, work_, answered_;
  std::deque<std::unique_ptr<Batch>> batches_;
  std::vector<std::unique_ptr<Batch>> empty_;
  std::size_t claimed_ = 0, written_ = 0;  // batches since the start
  std::size_t answerBytes_ = 0;            // of the answered batches not yet written
  bool readerWaiting_ = false;
  bool closed_ = false, stopped_ = false;
};

void Work(Window& window, const AnswererFactory& makeAnswerer) {
  AppendBuffer outBuffer, errBuffer;
  std::ostream out(&outBuffer), err(&errBuffer);
  const LineAnswerer answer = makeAnswerer(out, err);
  while (Batch* batch = window.Claim()) {
    outBuffer.Into(batch->out);
    errBuffer.Into(batch->err);
    // Each line without its "\n" and a trailing "\r", as LineReader reads them.
    for (std::string_view rest = batch->text; !rest.empty();) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      answer(line);
      batch->outEnds.push_back(batch->out.size());
      batch->errEnds.push_back(batch->err.size());
    }
    window.Answered(*batch);
  }
}

void Write(const Batch& batch, std::ostream& out, std::ostream& err) {
  std::size_t outAt = 0, errAt = 0;
  for (std::size_t i = 0; i < batch.outEnds.size(); ++i) {
    if (batch.errEnds[i] == errAt) continue;
    // The line's standard error goes after the results before it, in case
    // both streams go to one place.
    const std::size_t lineStart = i == 0 ? 0 : batch.outEnds[i - 1];
    out.write(batch.out.data() + outAt, static_cast<std::streamsize>(lineStart - outAt));
    out.flush();
    outAt = lineStart;
    err.write(batch.err.data() + errAt, static_cast<std::streamsize>(batch.errEnds[i] - errAt));
    err.flush();
    errAt = batch.errEnds[i];
  }
  out.write(batch.out.data() + outAt, static_cast<std::streamsize>(batch.out.size() - outAt));
}

void WriteInOrder(Window& window, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Batch> batch;
  while ((batch = window.TakeAnswered(std::move(batch), [&out] { out.flush(); }))) {
    Write(*batch, out, err);
    if (out.fail()) return window.Stop();
  }
}

void ReadBatches(std::istream& in, Window& window) {
  LineReader reader(in);
  std::unique_ptr<Batch> batch = window.Empty();
  bool whole = false;  // whether the batch holds a whole line yet
  std::string begun;   // the start of a line that the block read last cut off
  // Hands over the whole lines read so far; the rest begins the next batch.
  const auto send = [&] {
    if (!whole) return;
    const std::size_t end = batch->text.rfind('\n');
    begun.assign(batch->text, end + 1);
    batch->text.resize(end + 1);
    whole = false;
    if ((batch = window.Push(std::move(batch)))) batch->text = begun;
  };
  while (batch) {
    if (!reader.Ready()) send();
    if (!batch) break;
    // Up to a batch's bytes, or on through a line longer than that.
    const std::size_t size = batch->text.size();
    if (!reader.AppendBlock(batch->text, size < kBatchBytes ? kBatchBytes - size : kBatchBytes))
      break;
    whole = whole || batch->text.find('\n', size) != std::string::npos;
    if (batch->text.size() >= kBatchBytes) send();
  }
  // The last line, even without its "\n".
  if (batch && !batch->text.empty()) window.Push(std::move(batch));
  window.Close();
}

}  // namespace

unsigned AnsweringThreadsForCores(unsigned cores) {
  return cores > 2 ? cores - 1 : std::max(1U, cores);
}

unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

void AnswerInOrder(std::istream& in, std::ostream& out, std::ostream& err, unsigned threads,
                   const AnswererFactory& makeAnswerer) {
  Window window(kBatchesPerWorker * threads);
  std::vector<std::jthread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back([&] { Work(window, makeAnswerer); });
  std::jthread writer([&] { WriteInOrder(window, out, err); });
  ReadBatches(in, window);
}

}  // namespace quorvel
