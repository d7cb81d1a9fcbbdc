/*
 * Turns each GET or POST into a Job, runs it as a blocking libcurl transfer on its own thread, and
 * posts the result to the engine, where it is logged and the completion called. Start owns that
 * path, and Perform does the transfer with WriteBody and Progress as callbacks. Threads share the
 * client's stop flag, and each sets its worker's finished flag as its last step; the mutex guards
 * only the worker list. Finished threads are joined at the next Start, the rest in the destructor.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

namespace sparkhollow::platform {
namespace {

// Where the body of an answer goes while it arrives.
struct Sink {
  std::string body;
  HttpReadLimit limit;
  // Reading was stopped by the limit, not by a fault.
  bool stoppedOnPurpose = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& sink = *static_cast<Sink*>(userData);
  const std::size_t bytes = size * count;
  // The inner min keeps this unsigned subtraction from wrapping. With a limit of 10 bytes, 8
  // already held and 5 arriving, room is 2, so 2 are appended and the short count returned below
  // stops the transfer.
  const std::size_t room = sink.limit.maxBytes - std::min(sink.limit.maxBytes, sink.body.size());
  const std::size_t take = std::min(bytes, room);
  sink.body.append(data, take);
  if (take < bytes || sink.limit.firstReadOnly) {
    // Anything but the full count ends the transfer; the answer stands as read so far.
    sink.stoppedOnPurpose = true;
    // A first read that fits whole would return the full count and let the transfer go on, so 0 is
    // returned instead; a cut read is already short.
    return take == bytes && take > 0 ? 0 : take;
  }
  return bytes;
}

int Progress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero answer aborts the transfer: the client is going away.
  return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

// Percent-encodes one form name or value. An empty text passes length 0, which makes libcurl
// measure the string itself and still gives an empty result. The buffer belongs to libcurl, hence
// curl_free.
std::string Escaped(CURL* curl, const std::string& text) {
  char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
  std::string out = escaped != nullptr ? escaped : "";
  curl_free(escaped);
  return out;
}

}  // namespace

CurlHttpClient::CurlHttpClient(Engine& engine, Options options)
    : engine_(engine), options_(options) {
  // Counted by libcurl itself: every client pairs it with the cleanup in its destructor.
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
  // Order matters: queued answers are disabled first, then running transfers are told to abort,
  // and only then are the threads joined. Swapping the list out lets the joins run without the
  // mutex, and list nodes keep their addresses, so the worker references held by the threads stay
  // valid.
  alive_->store(false);
  stopping_ = true;
  std::list<Worker> workers;
  {
    const std::lock_guard lock(workersMutex_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) worker.thread.join();
  curl_global_cleanup();
}

void CurlHttpClient::FinishWithin(std::chrono::milliseconds grace) {
  const auto until = std::chrono::steady_clock::now() + grace;
  for (;;) {
    {
      const std::lock_guard lock(workersMutex_);
      if (std::all_of(workers_.begin(), workers_.end(),
                      [](const Worker& worker) { return worker.finished.load(); }))
        return;
    }
    // The deadline is tested after the workers, so a grace of zero still checks them once.
    if (std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string CurlHttpClient::LoggedAddress(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string out = "(an address that cannot be read)";
  if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    const auto part = [parsed](CURLUPart which) {
      char* text = nullptr;
      std::string value;
      if (curl_url_get(parsed, which, &text, 0) == CURLUE_OK && text != nullptr) value = text;
      curl_free(text);
      return value;
    };
    // Without flags libcurl reports a port only when the address names one, so a default port is
    // left out of the log.
    const std::string port = part(CURLUPART_PORT);
    out = part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port) +
          part(CURLUPART_PATH);
  }
  curl_url_cleanup(parsed);
  return out;
}

void CurlHttpClient::Get(const std::string& url, HttpReadLimit limit, Completion done) {
  Job job;
  job.url = url;
  job.limit = limit;
  Start(std::move(job), std::move(done));
}

void CurlHttpClient::PostForm(const std::string& url, const Form& fields, const Headers& headers,
                              Completion done) {
  Job job;
  job.post = true;
  job.url = url;
  job.headers = headers;
  CURL* curl = curl_easy_init();
  for (const auto& [name, value] : fields) {
    // The separator goes before every pair but the first: a = "1 2" and b = "x&y" become
    // a=1%202&b=x%26y.
    if (!job.body.empty()) job.body += '&';
    job.body += Escaped(curl, name) + "=" + Escaped(curl, value);
  }
  curl_easy_cleanup(curl);
  Start(std::move(job), std::move(done));
}

void CurlHttpClient::Post(const std::string& url, std::string body, std::string_view contentType,
                          Completion done) {
  Job job;
  job.post = true;
  job.url = url;
  job.body = std::move(body);
  job.headers = {"Content-Type: " + std::string(contentType)};
  Start(std::move(job), std::move(done));
}

void CurlHttpClient::Reap() {
  const std::lock_guard lock(workersMutex_);
  for (auto it = workers_.begin(); it != workers_.end();) {
    // The flag is set at the very end of the thread's work, so this join waits only for the thread
    // to exit, even though the lock is held.
    if (it->finished) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void CurlHttpClient::Start(Job job, Completion done) {
  // Reap takes the same non-recursive mutex, so it must run before the lock below.
  Reap();
  const std::lock_guard lock(workersMutex_);
  Worker& worker = workers_.emplace_back();
  // The thread may finish before this assignment is done; holding the lock keeps Reap from joining
  // the worker until its thread member is set. The list gives the captured reference a stable
  // address while other workers come and go.
  worker.thread = std::thread([this, &worker, job = std::move(job), done = std::move(done)] {
    HttpResponse response = Perform(job);
    const std::string what = std::string(job.post ? "POST " : "GET ") + LoggedAddress(job.url);
    // Only what outlives the client goes into the answer: the engine, its log, the flag.
    Log* log = &engine_.GetLog();
    engine_.Post([alive = alive_, log, what, done, response = std::move(response)] {
      if (!alive->load()) return;
      if (response.Failed()) {
        log->Info(what + " failed: " + response.error);
      } else {
        log->Debug(what + ": " + std::to_string(response.status) + ", " +
                   std::to_string(response.body.size()) + " bytes read");
      }
      if (done) done(response);
    });
    worker.finished = true;
  });
}

HttpResponse CurlHttpClient::Perform(const Job& job) const {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "the web client could not start";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = "";
  Sink sink;
  sink.limit = job.limit;
  curl_slist* headers = nullptr;
  for (const std::string& header : job.headers)
    headers = curl_slist_append(headers, header.c_str());

  curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  // Keeps libcurl from using signals for timeouts, which would be unsound with several request
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options_.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Sparkhollow");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // libcurl calls the progress callback only when progress is switched on; without this line the
  // destructor could not cut a transfer short.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
  // libcurl keeps a pointer to this list rather than a copy, so it is freed only after the
  // transfer.
  if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (job.post) {
    // The size must be set before the body is copied: otherwise libcurl would measure it as a C
    // string and stop at the first zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, job.body.c_str());
  }

  const CURLcode code = curl_easy_perform(curl);
  // A write error that WriteBody caused on purpose counts as success. An HTTP status such as 404
  // also lands here, with its body and no error text; only transfer failures fill in error.
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.stoppedOnPurpose)) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(sink.body);
  } else {
    response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace sparkhollow::platform
