/*
 * Serves scripted answers over HTTP or TLS on a background thread and records what was asked. The
 * handler set up in the constructor stores each request and looks up its reply under `mutex_`,
 * then lets the lock go before it waits or answers. `Script` and `Requests` take the same mutex,
 * so a test can call them while the server runs. `Stop` sets `stopping_` under it and wakes the
 * waits, so that running delays end early and the thread can be joined.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sparkhollow::testing {

std::string LoopbackServer::Request::Header(const std::string& name) const {
  // The map's keys keep their case, so a plain lookup of "Location" would miss "location"; hence
  // the walk over all entries.
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}

std::string LoopbackServer::Request::Param(const std::string& name) const {
  const auto found = params.find(name);
  return found != params.end() ? found->second : "";
}

LoopbackServer::Reply LoopbackServer::Reply::Page(int status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::Chunked(std::vector<std::string> chunks,
                                                     std::chrono::milliseconds gap) {
  // The status stays at 200. An empty `chunks` list would make the handler send the empty `body`
  // as a whole page instead.
  Reply reply;
  reply.chunks = std::move(chunks);
  reply.chunkDelay = gap;
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::Redirect(int status, std::string location) {
  Reply reply;
  reply.status = status;
  reply.location = std::move(location);
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::After(std::chrono::milliseconds wait) const {
  // Works on a copy, so the reply it is called on keeps its own delay. A second call replaces the
  // wait and does not add to it.
  Reply reply = *this;
  reply.delay = wait;
  return reply;
}

namespace {

// A server speaking TLS with a new key and a certificate for 127.0.0.1 signed by that key itself.
std::unique_ptr<httplib::Server> SelfSignedTlsServer() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  if (key == nullptr || certificate == nullptr) throw std::runtime_error("no key for TLS");
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  // Valid from now for 3600 seconds, one hour.
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key makes the
  // certificate self-signed.
  X509_set_issuer_name(certificate, name);
  // Signing comes last because the signature covers the fields set above; a later change to them
  // would invalidate it.
  X509_sign(certificate, key, EVP_sha256());
  // The server's context takes references of its own.
  auto server = std::make_unique<httplib::SSLServer>(certificate, key);
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!server->is_valid()) throw std::runtime_error("the TLS server could not start");
  return server;
}

}  // namespace

LoopbackServer::LoopbackServer(Security security)
    : server_(security == Security::SelfSignedTls ? SelfSignedTlsServer()
                                                  : std::make_unique<httplib::Server>()),
      security_(security) {
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    {
      // Held only for recording and lookup. `Wait` locks the same non-recursive mutex, so calling
      // it inside this block would deadlock.
      const std::lock_guard lock(mutex_);
      Request seen{request.method, request.path, request.target, {}, request.body, {}};
      for (const auto& [key, value] : request.params) seen.params.emplace(key, value);
      for (const auto& [key, value] : request.headers) seen.headers.emplace(key, value);
      // Recorded before the lookup, so requests that get a 404 show up in `Requests` too.
      requests_.push_back(std::move(seen));
      const auto found = replies_.find(request.path);
      if (found == replies_.end()) {
        response.status = 404;
        response.set_content("not scripted", "text/plain");
        return;
      }
      // A copy, so a later `Script` for this path cannot change an answer already under way.
      reply = found->second;
    }
    if (reply.delay.count() > 0 && !Wait(reply.delay)) return;
    response.status = reply.status;
    if (!reply.location.empty()) response.set_header("Location", reply.location);
    if (reply.chunks.empty()) {
      response.set_content(reply.body, "text/html");
      return;
    }
    // The library calls this provider after the handler has returned, so `reply` is captured by
    // value.
    response.set_chunked_content_provider(
        "text/html", [this, reply](std::size_t, httplib::DataSink& sink) {
          for (std::size_t i = 0; i < reply.chunks.size(); ++i) {
            // The gap falls between chunks, not before the first: three chunks 10 ms apart take
            // two waits, 20 ms. Returning false breaks the transfer off.
            if (i > 0 && reply.chunkDelay.count() > 0 && !Wait(reply.chunkDelay)) return false;
            if (!sink.write(reply.chunks[i].data(), reply.chunks[i].size())) return false;
          }
          sink.done();
          return true;
        });
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  // Binding here and not on the thread means `Port` and `Url` are valid as soon as the constructor
  // returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the loopback server found no port");
  // The socket listens from here on; connections wait in its queue until the loop takes them.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Stop() {
  {
    // Changing the flag under the lock keeps a waiter from missing the notification between
    // checking `stopping_` and going to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  // After the join the thread is no longer joinable, so the destructor can call this again after
  // an explicit `Stop`.
  if (thread_.joinable()) {
    // The loop may not have begun yet; stopping it before then would leave it running.
    for (int i = 0; i < 1000 && !server_->is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
    thread_.join();
  }
}

bool LoopbackServer::Wait(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  // The predicate also covers spurious wake-ups, and it ends the wait at once when the server is
  // already stopping.
  return !stopped_.wait_for(lock, time, [this] { return stopping_; });
}

void LoopbackServer::Script(const std::string& path, Reply reply) {
  const std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(security_ == Security::SelfSignedTls ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackServer::RefusedPort() {
  // A socket bound to a free port and closed again leaves the port with nobody listening.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which asks the system to pick a free one; `getsockname` then reads back
  // which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  close(probe);
  return ntohs(address.sin_port);
}

}  // namespace sparkhollow::testing
