// DeepStack: runs a deep recursion on a POSIX thread with an explicitly sized
// stack, so that its depth never depends on the stack of the caller's thread
// (a window's event thread or a small worker). The caller waits and serves the
// recursion's notices and trace lines itself, in the order they arise, so a
// notice handler that opens a modal box keeps running on the window's thread.
//
// The thread and its stack are kept for the next run, so that a run pays
// neither for starting a thread nor again for the pages the last one touched;
// very large stacks are returned.
#include "deep_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace quorvel {

namespace {

constexpr std::size_t kMaxAhead = 4096;
constexpr std::size_t kMaxKeptStack = std::size_t{64} << 20;

// Thrown on the work's thread to unwind it once a task has thrown.
struct Stopped {};

}  // namespace

DeepStack::~DeepStack() {
  StopThread();
  UnmapStack();
}

// A thread whose stack is too small for this run is replaced.
bool DeepStack::StartThread(std::size_t stackBytes) {
  if (running_ && stackSize_ >= stackBytes) return true;
  StopThread();
  pthread_attr_t attr;
  if (!MapStack(stackBytes) || pthread_attr_init(&attr) != 0) return false;
  const auto body = [](void* self) -> void* {
    static_cast<DeepStack*>(self)->RunEachWork();
    return nullptr;
  };
  running_ = pthread_attr_setstack(&attr, stack_, stackSize_) == 0 &&
             pthread_create(&thread_, &attr, body, this) == 0;
  pthread_attr_destroy(&attr);
  return running_;
}

void DeepStack::StopThread() {
  if (!running_) return;
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    changed_.notify_all();
  }
  pthread_join(thread_, nullptr);
  running_ = quit_ = false;
}

// The kept thread's loop: each work handed over by Run, until told to end.
void DeepStack::RunEachWork() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return work_ || quit_; });
    if (quit_) return;
    std::function<void()> work = std::exchange(work_, nullptr);
    lock.unlock();
    RunCaught(work);
    work = nullptr;  // what it holds goes before Run returns
    lock.lock();
    done_ = true;
    changed_.notify_all();
  }
}

void DeepStack::RunCaught(const std::function<void()>& work) {
  try {
    work();
  } catch (const Stopped&) {
    // Unwound because a task threw; that task's exception is the one to report.
  } catch (...) {
    workFailure_ = std::current_exception();
  }
}

bool DeepStack::MapStack(std::size_t bytes) {
  if (stack_ && stackSize_ >= bytes) return true;
  UnmapStack();
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  bytes = (bytes + page - 1) / page * page + page;  // and a guard page below
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (base == MAP_FAILED) return false;
  mprotect(base, page, PROT_NONE);
  stack_ = base;
  stackSize_ = bytes;
  return true;
}

void DeepStack::UnmapStack() {
  if (stack_) munmap(stack_, stackSize_);
  stack_ = nullptr;
  stackSize_ = 0;
}

void DeepStack::Run(std::size_t stackBytes, std::function<void()> work) {
  caller_ = std::this_thread::get_id();
  tasks_.clear();
  posted_ = completed_ = 0;
  done_ = false;
  taskFailure_ = workFailure_ = nullptr;
  if (StartThread(stackBytes)) {
    {
      const std::lock_guard lock(mutex_);
      work_ = std::move(work);
      changed_.notify_all();
    }
    ServeUntilDone();
    if (stackSize_ > kMaxKeptStack) {
      StopThread();
      UnmapStack();
    }
  } else {
    RunCaught(work);
  }
  if (taskFailure_) std::rethrow_exception(std::exchange(taskFailure_, nullptr));
  if (workFailure_) std::rethrow_exception(std::exchange(workFailure_, nullptr));
}

// After a task has thrown, the tasks still queued are dropped and the work
// is left to finish unwinding.
void DeepStack::ServeUntilDone() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return done_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // done, and everything handed back has run
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    if (!taskFailure_) {
      lock.unlock();
      std::exception_ptr failure;
      try {
        task();
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      taskFailure_ = failure;
    }
    ++completed_;
    changed_.notify_all();
  }
}

void DeepStack::RunOnCaller(std::function<void()> task, bool wait) {
  if (std::this_thread::get_id() == caller_) {
    task();
    return;
  }
  std::unique_lock lock(mutex_);
  if (taskFailure_) throw Stopped{};
  tasks_.push_back(std::move(task));
  const std::size_t ticket = ++posted_;
  changed_.notify_all();
  // Without waiting, the recursion still stays a bounded number of tasks ahead.
  const std::size_t ahead = wait ? 0 : kMaxAhead;
  changed_.wait(lock, [&] { return completed_ + ahead >= ticket; });
  if (taskFailure_) throw Stopped{};
}

}  // namespace quorvel
