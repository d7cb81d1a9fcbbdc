#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow::platform {

// Events on their way to the configured endpoint: one JSON object a line, oldest first.
struct EventBatch {
  // The media type of the body.
  static constexpr std::string_view ContentType = "application/x-ndjson";

  // The address the batch is posted to.
  std::string endpoint;
  // The events, one JSON object each, without line ends.
  std::vector<std::string> lines;

  // The body of the POST: every line followed by a line end.
  std::string Body() const {
    std::string body;
    for (const std::string& line : lines) body += line + "\n";
    return body;
  }
};

// Posts batches of events to an endpoint. Send returns at once: the request runs elsewhere, and
// a batch that cannot be delivered is dropped (the local event log keeps every event anyway).
class EventSender {
 public:
  virtual ~EventSender() = default;

  // Hands one batch on for posting; called on the main thread.
  virtual void Send(EventBatch batch) = 0;
};

}  // namespace sparkhollow::platform
