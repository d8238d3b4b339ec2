// AnswerInOrder: one thread reads the lines into batches, the workers answer
// whole batches into buffers, and one thread writes the answered batches in
// input order. At most a few batches per worker are in the window between
// reading and writing, so memory stays bounded however long one slow line
// holds up the output, while the other workers go on with the batches after
// it until the window is full.
#include "jobs.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "line_reader.h"

namespace quorvel {
namespace {

// Workers meet at the lock once per batch, not once per line. A batch also
// closes when reading would have to wait, so that lines typed one at a time
// are answered one at a time.
constexpr std::size_t kBatchLines = 256;
constexpr std::size_t kBatchBytes = 64 << 10;
constexpr std::size_t kBatchesPerWorker = 4;

struct Batch {
  std::vector<std::string> lines;
  // The answers, and where each line's bytes end in them.
  std::string out, err;
  std::vector<std::size_t> outEnds, errEnds;
  bool answered = false;
};

// The batches between reading and writing, oldest first.
class Window {
 public:
  explicit Window(std::size_t capacity) : capacity_(capacity) {}

  // Waits for room; false once writing has stopped.
  bool Push(std::vector<std::string> lines) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return batches_.size() < capacity_ || stopped_; });
    if (stopped_) return false;
    batches_.push_back(std::make_unique<Batch>());
    batches_.back()->lines = std::move(lines);
    work_.notify_one();
    return true;
  }

  // No batch follows; the workers and the writer end once the window is empty.
  void Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    work_.notify_all();
    answered_.notify_all();
  }

  // Nothing more is written; everyone ends as soon as they can.
  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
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
    const std::lock_guard lock(mutex_);
    batch.answered = true;
    if (&batch == batches_.front().get()) answered_.notify_one();
  }

  bool NextAnswered() {
    const std::lock_guard lock(mutex_);
    return !batches_.empty() && batches_.front()->answered;
  }

  // The oldest batch once it is answered, or nullptr at the end.
  std::unique_ptr<Batch> TakeAnswered() {
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] {
      return (!batches_.empty() && batches_.front()->answered) || (closed_ && batches_.empty()) ||
             stopped_;
    });
    if (stopped_ || batches_.empty()) return nullptr;
    std::unique_ptr<Batch> batch = std::move(batches_.front());
    batches_.pop_front();
    ++written_;
    room_.notify_one();
    return batch;
  }

 private:
  std::size_t Unclaimed() const { return claimed_ - written_; }

  const std::size_t capacity_;
  std::mutex mutex_;
  // Each has one kind of waiter: the reader, the workers, the writer.
  std::condition_variable room_, work_, answered_;
  std::deque<std::unique_ptr<Batch>> batches_;
  std::size_t claimed_ = 0, written_ = 0;  // batches since the start
  bool closed_ = false, stopped_ = false;
};

std::size_t End(std::ostream& stream) { return static_cast<std::size_t>(stream.tellp()); }

void Work(Window& window, const AnswererFactory& makeAnswerer) {
  std::ostringstream out, err;
  const LineAnswerer answer = makeAnswerer(out, err);
  while (Batch* batch = window.Claim()) {
    for (const std::string& line : batch->lines) {
      answer(line);
      batch->outEnds.push_back(End(out));
      batch->errEnds.push_back(End(err));
    }
    batch->out = std::move(out).str();
    batch->err = std::move(err).str();
    out.str({});
    err.str({});
    window.Answered(*batch);
  }
}

void Write(const Batch& batch, std::ostream& out, std::ostream& err) {
  std::size_t outAt = 0, errAt = 0;
  for (std::size_t i = 0; i < batch.lines.size(); ++i) {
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
  for (;;) {
    if (!window.NextAnswered()) out.flush();
    const std::unique_ptr<Batch> batch = window.TakeAnswered();
    if (!batch) return;
    Write(*batch, out, err);
    if (out.fail()) return window.Stop();
  }
}

void ReadBatches(std::istream& in, Window& window) {
  LineReader reader(in);
  std::vector<std::string> lines;
  std::size_t bytes = 0;
  bool writing = true;
  const auto send = [&] {
    if (lines.empty() || !writing) return;
    writing = window.Push(std::move(lines));
    lines.clear();
    bytes = 0;
  };
  std::string line;
  while (writing && reader.Next(line, send)) {
    bytes += line.size();
    lines.push_back(std::move(line));
    if (lines.size() == kBatchLines || bytes >= kBatchBytes) send();
  }
  send();
  window.Close();
}

}  // namespace

unsigned AnsweringThreadsForCores(unsigned cores) {
  return cores > 2 ? cores - 1 : std::max(1U, cores);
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
