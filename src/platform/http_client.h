#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sparkhollow::platform {

// What came back for one request: the answer's status and the part of its body that was read,
// or why no answer came.
struct HttpResponse {
  // The HTTP status of the answer (after redirects); 0 when no answer came.
  int status = 0;
  // The body as far as it was read (never more than the request's cap).
  std::string body;
  // Why the request failed (no network, a refused connection, a timeout, a bad certificate);
  // empty when an answer came, whatever its status.
  std::string error;

  // True when no answer came.
  bool Failed() const { return !error.empty(); }
};

// How much of an answer's body to read.
struct HttpReadLimit {
  // Reading stops at this many bytes; the answer counts as whole up to there.
  std::size_t maxBytes = 1 << 20;
  // Only the first piece of the body that arrives is kept, however long the page is (a probe
  // that judges a page by its start and does not wait for the rest).
  bool firstReadOnly = false;
};

// A web client. Requests run off the main thread and end with their completion on the main
// thread, in a later frame; a client that goes away first drops the completions it still owes.
// No request waits without a limit, and nothing a request carries beyond its address's host
// and path is written to a log.
class HttpClient {
 public:
  // The fields of a form, in order, as name and value; values are encoded by the client.
  using Form = std::vector<std::pair<std::string, std::string>>;
  // Extra header lines ("Name: value") sent with a request; never logged.
  using Headers = std::vector<std::string>;
  // Receives the answer (or the failure) on the main thread.
  using Completion = std::function<void(const HttpResponse& response)>;

  virtual ~HttpClient() = default;

  // Sends a GET for `url` and reads its body up to `limit`.
  virtual void Get(const std::string& url, HttpReadLimit limit, Completion done) = 0;

  // Sends a POST of `fields` as a form ("application/x-www-form-urlencoded") to `url`, with
  // `headers` added.
  virtual void PostForm(const std::string& url, const Form& fields, const Headers& headers,
                        Completion done) = 0;

  // Sends a POST of `body` as it is, with its media type, to `url`.
  virtual void Post(const std::string& url, std::string body, std::string_view contentType,
                    Completion done) = 0;
};

}  // namespace sparkhollow::platform
