#pragma once

#include <utility>
#include <vector>

#include "platform/event_sender.h"

namespace sparkhollow::platform {

// An event sender for tests: it keeps every batch it is handed, in order, and sends nothing.
class FakeEventSender final : public EventSender {
 public:
  // The batches so far, oldest first.
  const std::vector<EventBatch>& Batches() const { return batches_; }

  void Send(EventBatch batch) override { batches_.push_back(std::move(batch)); }

 private:
  std::vector<EventBatch> batches_;
};

}  // namespace sparkhollow::platform
