#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/http_client.h"

namespace sparkhollow::platform {

// The web client on libcurl. Each request runs on a thread of its own and hands its answer to
// the engine's main thread; certificates are checked, every request has a connect and a total
// time limit and follows only a few redirects. The log gets the method, the scheme, host and
// path, and the outcome, never a query, a header or a form value.
class CurlHttpClient final : public HttpClient {
 public:
  // The limits every request keeps to.
  struct Options {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{6000};
    long maxRedirects = 5;
  };

  // Answers go to `engine`, which must outlive the client.
  explicit CurlHttpClient(Engine& engine, Options options);
  explicit CurlHttpClient(Engine& engine) : CurlHttpClient(engine, Options{}) {}
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;
  // Cuts every running request short and waits for its thread; answers not yet delivered are
  // dropped.
  ~CurlHttpClient() override;

  // Waits until every running request has ended, or `grace` has passed: what was just sent at
  // quit gets a chance to arrive before the destructor cuts it short.
  void FinishWithin(std::chrono::milliseconds grace);

  void Get(const std::string& url, HttpReadLimit limit, Completion done) override;
  void PostForm(const std::string& url, const Form& fields, const Headers& headers,
                Completion done) override;
  void Post(const std::string& url, std::string body, std::string_view contentType,
            Completion done) override;

  // The address as the log shows it: scheme, host, port and path, without the user, the query
  // or the fragment.
  static std::string LoggedAddress(const std::string& url);

 private:
  struct Job {
    bool post = false;
    std::string url;
    std::string body;
    Headers headers;
    HttpReadLimit limit;
  };
  struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
  };

  void Start(Job job, Completion done);
  HttpResponse Perform(const Job& job) const;
  // Joins the threads whose requests have ended.
  void Reap();

  Engine& engine_;
  Options options_;
  std::atomic<bool> stopping_{false};
  // Cleared when the client goes: answers still queued on the main thread are then dropped.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::mutex workersMutex_;
  std::list<Worker> workers_;
};

}  // namespace sparkhollow::platform
