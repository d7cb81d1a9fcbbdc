#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace sparkhollow::testing {

// A web server on 127.0.0.1 for tests of the web client and the services on it: each path
// answers as the test scripts it, and every request is recorded. It listens on a free port of
// its own from construction until it is stopped or destroyed.
class LoopbackServer {
 public:
  // How one path answers.
  struct Reply {
    int status = 200;
    // The body, sent whole with a Content-Length.
    std::string body;
    // When not empty, the body is sent as these chunks instead (chunked transfer), one network
    // write each, `chunkDelay` apart.
    std::vector<std::string> chunks;
    // Waited before the answer starts.
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds chunkDelay{0};
    // When not empty, sent as the Location header (a redirect's target).
    std::string location;

    // A page sent whole.
    static Reply Page(int status, std::string body);
    // A page sent in pieces, `gap` apart.
    static Reply Chunked(std::vector<std::string> chunks, std::chrono::milliseconds gap);
    // A redirect to another address (a path of this server, or a whole address).
    static Reply Redirect(int status, std::string location);
    // The same answer, started only after `wait`.
    Reply After(std::chrono::milliseconds wait) const;
  };

  // One request as it arrived.
  struct Request {
    std::string method;
    // The path, decoded, as replies are scripted by it.
    std::string path;
    // The path and query as they were sent, undecoded.
    std::string target;
    // The query and form fields, decoded.
    std::multimap<std::string, std::string> params;
    std::string body;
    std::multimap<std::string, std::string> headers;

    // The first value of a header (any case of its name), or empty text.
    std::string Header(const std::string& name) const;
    // The first value of a query or form field, or empty text.
    std::string Param(const std::string& name) const;
  };

  // How the server speaks: plain HTTP, or TLS with a certificate it made for itself, which no
  // client that checks certificates trusts.
  enum class Security { Plain, SelfSignedTls };

  explicit LoopbackServer(Security security = Security::Plain);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  // Sets how a path answers (GET or POST); a path nobody scripted answers 404.
  void Script(const std::string& path, Reply reply);
  // The address of a path on this server ("http://127.0.0.1:PORT/path", "https://" with TLS).
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  // Every request so far, oldest first.
  std::vector<Request> Requests() const;
  // Stops listening; waits for answers still going out, cutting their delays short.
  void Stop();

  // A port on 127.0.0.1 where nothing listens (a connection there is refused).
  static int RefusedPort();

 private:
  // Waits for `time` unless the server stops first; false when it stopped.
  bool Wait(std::chrono::milliseconds time);

  std::unique_ptr<httplib::Server> server_;
  Security security_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, Reply> replies_;
  std::vector<Request> requests_;
};

}  // namespace sparkhollow::testing
