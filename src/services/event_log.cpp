/*
 * Turns each event into one JSON line and sends it down two separate paths. For the file, the line
 * goes into a queue under the mutex, and the writer thread takes the whole queue at once and
 * writes it unlocked. For the sender, a copy joins a batch that the writer never touches, and
 * consent is tested both when a line is gathered and when the batch leaves. Lines recorded before
 * Initialize wait in the queue until the writer starts or the log is destroyed.
 */
#include "services/event_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "state/preference_keys.h"

namespace sparkhollow::services {
namespace {

// Text as a JSON string, quotes included; UTF-8 passes through as it is.
std::string JsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A moment in UTC to the millisecond: "2025-12-22T10:40:00.250Z".
std::string UtcTime(std::chrono::system_clock::time_point time) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // Division rounds towards zero, so a time before 1970 needs one second less: -250 ms gives
  // second -1 here and 750 ms below.
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(((millis % 1000) + 1000) % 1000));
  return text;
}

}  // namespace

EventLog::EventLog(std::optional<std::filesystem::path> file, std::string endpoint, Clock clock,
                   const platform::PreferenceStore& store, platform::Log& log,
                   platform::EventSender* sender)
    : file_(std::move(file)),
      endpoint_(std::move(endpoint)),
      clock_(std::move(clock)),
      store_(store),
      log_(log),
      sender_(sender) {}

EventLog::~EventLog() {
  Flush();
  if (writer_.joinable()) {
    {
      // Set under the mutex, so the writer cannot miss the flag between testing its condition and
      // falling asleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
  } else if (file_ && !queue_.empty()) {
    // Never initialised: what was recorded is written now, on the way out.
    if (OpenFile()) {
      for (const std::string& line : queue_) std::fprintf(out_, "%s\n", line.c_str());
    }
  }
  if (out_ != nullptr) std::fclose(out_);
}

std::filesystem::path EventLog::FileBeside(const std::filesystem::path& progressFile) {
  std::filesystem::path file = progressFile;
  file.replace_extension(".events.jsonl");
  return file;
}

std::string EventLog::Line(std::string_view name, std::chrono::system_clock::time_point time,
                           const Params& params) {
  std::string line =
      "{\"name\":" + JsonString(name) + ",\"time\":" + JsonString(UtcTime(time)) + ",\"params\":{";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) line += ',';
    line += JsonString(params[i].first) + ":" + JsonString(params[i].second);
  }
  return line + "}}";
}

bool EventLog::UploadConsented(const platform::PreferenceStore& store) {
  // NPA must be stored as well as zero, so a missing answer does not count as agreement.
  return state::Has(store, state::Keys::EAAConsented) && store.HasKey(state::Keys::NPA.name) &&
         state::Get(store, state::Keys::NPA) == 0;
}

void EventLog::Initialize(Completion done) {
  // A repeated call must not start another thread: assigning to a std::thread that is still
  // joinable ends the program.
  if (!initialized_ && file_) writer_ = std::thread([this] { RunWriter(); });
  initialized_ = true;
  if (done) done();
}

void EventLog::ActivateApp() { LogEvent("ActivateApp"); }

void EventLog::LogEvent(std::string_view name, const Params& params) {
  std::string line = Line(name, clock_(), params);
  const bool gather = sender_ != nullptr && !endpoint_.empty() && UploadConsented(store_);
  if (gather) batch_.push_back(line);
  if (file_) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(line));
    }
    wake_.notify_one();
  }
  if (batch_.size() >= BatchSize) Flush();
}

void EventLog::Flush() {
  if (batch_.empty()) return;
  // The player may have taken the answer back since these were gathered.
  if (sender_ != nullptr && UploadConsented(store_)) {
    sender_->Send({endpoint_, std::move(batch_)});
  }
  // Needed on both paths: it drops the lines when consent is gone, and leaves the moved-from
  // vector empty for certain.
  batch_.clear();
}

void EventLog::WaitUntilWritten() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!writer_.joinable()) return;
  // An empty queue is not enough, because the writer empties it before it writes; writing_ covers
  // that stretch.
  written_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

bool EventLog::OpenFile() {
  if (out_ != nullptr) return true;
  // One failed open is remembered, so the warning comes once and later lines are dropped.
  if (failed_) return false;
  std::error_code error;
  // For a missing file file_size returns the largest value of its type, which passes the size
  // test; the error check after it rules that case out.
  if (std::filesystem::file_size(*file_, error) > RotateBytes && !error) {
    std::filesystem::path old = *file_;
    old += ".old";
    std::filesystem::rename(*file_, old, error);
  }
  out_ = std::fopen(file_->c_str(), "a");
  if (out_ == nullptr) {
    failed_ = true;
    log_.Warning("Cannot write the event log \"" + file_->string() + "\" (" + std::strerror(errno) +
                 "); events are not kept");
    return false;
  }
  return true;
}

void EventLog::RunWriter() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Leaves only with an empty queue, so lines queued before the stop are still written.
    if (queue_.empty() && stopping_) return;
    std::deque<std::string> lines;
    lines.swap(queue_);
    writing_ = true;
    lock.unlock();
    if (OpenFile()) {
      for (const std::string& line : lines) std::fprintf(out_, "%s\n", line.c_str());
      std::fflush(out_);
    }
    lock.lock();
    writing_ = false;
    written_.notify_all();
  }
}

}  // namespace sparkhollow::services
