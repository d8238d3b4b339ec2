// LatestRequest: the worker of a details tab. Each request runs on the tab's
// own thread, and only the latest counts: a newer one, or dropping them all,
// makes older work stop where it next looks, and its results go unshown.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <QObject>
#include <QThreadPool>

#include "heap.h"

namespace quorvel {

class LatestRequest {
 public:
  // What a piece of work holds of its request, on the worker thread.
  class Ticket {
   public:
    // Whether the request is still the latest; work that is not stops.
    bool wanted() const { return wanted_->load() == number_; }
    // Runs `show` on the event thread if the request is still the latest by
    // then; shown or not, the heap the work freed goes back to the system soon after.
    template <typename Show>
    void deliver(Show show) const {
      QMetaObject::invokeMethod(
          receiver_,
          [wanted = wanted_, number = number_, show = std::move(show)]() mutable {
            if (wanted->load() == number) show();
            ReturnFreedMemorySoon();
          },
          Qt::QueuedConnection);
    }

   private:
    friend class LatestRequest;
    Ticket(QObject* receiver, std::shared_ptr<const std::atomic<std::uint64_t>> wanted,
           std::uint64_t number)
        : receiver_(receiver), wanted_(std::move(wanted)), number_(number) {}

    QObject* receiver_;
    std::shared_ptr<const std::atomic<std::uint64_t>> wanted_;
    std::uint64_t number_;
  };

  // Results are shown in the thread of `receiver`, which outlives this.
  explicit LatestRequest(QObject* receiver);
  // Drops every request and waits for the work that is running.
  ~LatestRequest();
  LatestRequest(const LatestRequest&) = delete;
  LatestRequest& operator=(const LatestRequest&) = delete;

  // A new request, which drops the older ones. `work` runs on the worker
  // thread unless a newer request has come before it starts.
  void start(std::function<void(const Ticket&)> work);
  // Drops every request made so far.
  void drop();

 private:
  QObject* receiver_;
  std::uint64_t latest_ = 0;  // on the event thread
  // The number of the request the worker is to work for; 0 once destroyed.
  std::shared_ptr<std::atomic<std::uint64_t>> wanted_;
  QThreadPool pool_;
};

}  // namespace quorvel
