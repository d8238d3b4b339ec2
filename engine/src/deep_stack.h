// A thread with a stack of a chosen size for deep recursions, whose notices and
// trace lines are handed back to the thread that started it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace quorvel {

class DeepStack {
 public:
  DeepStack() = default;
  DeepStack(const DeepStack&) = delete;
  DeepStack& operator=(const DeepStack&) = delete;
  ~DeepStack();

  // Runs work on a thread with a stack of at least stackBytes and returns
  // when work has returned. The thread is kept for the next run while its
  // stack is large enough and not very large. Meanwhile the
  // calling thread runs, in order, the tasks that work hands back with
  // RunOnCaller. If a task throws, no further task runs, work is stopped at
  // its next RunOnCaller, and the task's exception leaves Run once work has
  // returned; an exception of work's own leaves Run the same way. If no thread can be
  // started, work runs on the calling thread itself.
  void Run(std::size_t stackBytes, std::function<void()> work);

  // Called from work: has the calling thread run task. With wait, returns only
  // once task (and every task handed back before it) has run. Throws, to
  // unwind work, once a task has thrown.
  void RunOnCaller(std::function<void()> task, bool wait);

 private:
  bool StartThread(std::size_t stackBytes);
  void StopThread();
  bool MapStack(std::size_t bytes);
  void UnmapStack();
  void RunEachWork();
  void RunCaught(const std::function<void()>& work);
  void ServeUntilDone();

  void* stack_ = nullptr;
  std::size_t stackSize_ = 0;
  pthread_t thread_{};
  bool running_ = false;  // thread_ runs on stack_, waiting for work
  bool quit_ = false;     // tells thread_ to end

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::size_t posted_ = 0;
  std::size_t completed_ = 0;
  bool done_ = false;
  std::exception_ptr taskFailure_;  // set on the caller, stops the work
  std::exception_ptr workFailure_;
  std::thread::id caller_;
  std::function<void()> work_;
};

}  // namespace quorvel
