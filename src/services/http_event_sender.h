#pragma once

#include "platform/event_sender.h"
#include "platform/http_client.h"

namespace sparkhollow::services {

// Posts each batch of events to its endpoint through the web client, as one body of JSON lines.
// A batch that does not arrive is dropped: the local event log keeps every event anyway.
class HttpEventSender final : public platform::EventSender {
 public:
  // Posts through `http`, which must outlive the sender.
  explicit HttpEventSender(platform::HttpClient& http) : http_(http) {}

  void Send(platform::EventBatch batch) override {
    http_.Post(batch.endpoint, batch.Body(), platform::EventBatch::ContentType, nullptr);
  }

 private:
  platform::HttpClient& http_;
};

}  // namespace sparkhollow::services
