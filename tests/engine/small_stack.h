// RunOnSmallStack: makes a call on a thread with a small stack, as a window
// toolkit's or a thread pool's worker would. Shared by the engine tests and
// the worst-case measurements (bench/worst_cases.cpp).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace quorvel {

// Runs body on a new thread with a stack of `bytes` and waits for it to end;
// false when no such thread can be started. body must not throw.
inline bool RunOnSmallStack(std::size_t bytes, std::function<void()> body) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  const auto run = [](void* f) -> void* {
    (*static_cast<std::function<void()>*>(f))();
    return nullptr;
  };
  const bool started = pthread_attr_setstacksize(&attr, bytes) == 0 &&
                       pthread_create(&thread, &attr, run, &body) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace quorvel
