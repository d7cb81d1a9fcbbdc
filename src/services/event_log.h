#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/app_events.h"
#include "platform/event_sender.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::services {

// The desktop app-events client: every event goes, as one JSON line (its name, its time in UTC
// and its parameters), to a file beside the player's progress. A writer thread does the writing,
// so no frame waits on the disk; it is joined when the log goes. With an endpoint and a sender,
// events recorded while the player agrees to personalised advertising are also gathered into
// batches for the sender; nothing leaves the machine without that answer.
class EventLog final : public platform::AppEvents {
 public:
  // The wall clock events are stamped with.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Events gathered before a batch goes to the sender (else at the next safe point).
  static constexpr std::size_t BatchSize = 20;
  // A file grown past this size at start is moved aside (replacing the one moved before) and a
  // new one begun.
  static constexpr std::uintmax_t RotateBytes = 1 << 20;

  // Writes to `file` (nothing at all when there is none) and gathers batches for `sender` when
  // `endpoint` is not empty. The clock, store, log and sender must outlive the event log.
  EventLog(std::optional<std::filesystem::path> file, std::string endpoint, Clock clock,
           const platform::PreferenceStore& store, platform::Log& log,
           platform::EventSender* sender = nullptr);
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  // Hands the last batch on, writes every line still waiting and joins the writer.
  ~EventLog() override;

  // The event file that goes with a progress file: beside it, named after it
  // ("progress.sqlite3" gives "progress.events.jsonl").
  static std::filesystem::path FileBeside(const std::filesystem::path& progressFile);

  // One event as its JSON line (no line end): {"name":...,"time":...,"params":{...}}.
  static std::string Line(std::string_view name, std::chrono::system_clock::time_point time,
                          const Params& params);

  // True when the player has answered the consent question and agreed to personalised
  // advertising: only then may events leave the machine.
  static bool UploadConsented(const platform::PreferenceStore& store);

  // True once Initialize has run.
  bool IsInitialized() const override { return initialized_; }
  // Starts the writer (lines recorded before wait for it) and reports ready at once.
  void Initialize(Completion done) override;
  // Records the event "ActivateApp".
  void ActivateApp() override;
  // Queues the event's line for the file and, when consented, adds it to the batch.
  void LogEvent(std::string_view name, const Params& params = {}) override;
  // Hands the gathered batch to the sender if the player still agrees, else drops it.
  void Flush() override;
  // Waits until the writer has written every line queued so far.
  void WaitUntilWritten();
  // Gives the event log its sender (null: none), for a sender made after the log; the sender
  // must outlive the event log or be taken away again first.
  void SetSender(platform::EventSender* sender) { sender_ = sender; }

 private:
  void RunWriter();
  bool OpenFile();

  std::optional<std::filesystem::path> file_;
  std::string endpoint_;
  Clock clock_;
  const platform::PreferenceStore& store_;
  platform::Log& log_;
  platform::EventSender* sender_;
  bool initialized_ = false;
  std::vector<std::string> batch_;

  // Shared with the writer thread.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::deque<std::string> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;

  // The writer's own.
  std::FILE* out_ = nullptr;
  bool failed_ = false;
};

}  // namespace sparkhollow::services
