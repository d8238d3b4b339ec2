// LatestRequest: a request is numbered, and its work runs on one thread while
// the number is still the one wanted.
#include "latest_request.h"

namespace quorvel {

LatestRequest::LatestRequest(QObject* receiver)
    : receiver_(receiver), wanted_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
  pool_.setMaxThreadCount(1);
}

LatestRequest::~LatestRequest() {
  wanted_->store(0);
  pool_.waitForDone();
}

void LatestRequest::drop() { wanted_->store(++latest_); }

void LatestRequest::start(std::function<void(const Ticket&)> work) {
  drop();
  pool_.start([ticket = Ticket(receiver_, wanted_, latest_), work = std::move(work)] {
    if (ticket.wanted()) work(ticket);
  });
}

}  // namespace quorvel
