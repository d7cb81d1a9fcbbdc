/*
 * Drives EventLog against a real file in a temporary folder, with the clock, preference store, log
 * and sender under the test's control. An event takes two paths: it becomes a JSON line in the
 * local file, and, with an endpoint and consent, it also joins a batch for the sender. Writing may
 * lag behind recording, so tests call WaitUntilWritten or destroy the log before they read the
 * file. Destroying it also hands on the last batch, which is why many tests put the log in an
 * inner block.
 */
#include "services/event_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/fake_event_sender.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "state/preference_keys.h"

namespace sparkhollow::services {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 2025-12-22 10:40:00.250 UTC.
const auto kMoment =
    std::chrono::system_clock::from_time_t(1766400000) + std::chrono::milliseconds(250);

// An event log on a file in a fresh folder, a clock the test moves, an in-memory store and the
// sender double.
class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-events-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so it needs a writable buffer, and the
    // pattern holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(folder_, ignored);
  }

  // The clock reads now_ at each call, so moving now_ changes the stamps of later events in a log
  // that is already open. Store, log and sender belong to the fixture, so a second Open in the
  // same test acts as a new run that finds what the first left behind.
  std::unique_ptr<EventLog> Open(std::string endpoint = "") {
    return std::make_unique<EventLog>(
        EventLog::FileBeside(folder_ / "progress.sqlite3"), std::move(endpoint),
        [this] { return now_; }, store_, log_, &sender_);
  }

  // The player's answer to the consent question: yes (personalised ads) or no.
  void Answer(bool yes) {
    store_.SetInt(state::Keys::EAAConsented.name, 1);
    // The second key is inverted: yes stores 0 and no stores 1. A player who was never asked has
    // neither key, which is a third state and not the same as no.
    store_.SetInt(state::Keys::NPA.name, yes ? 0 : 1);
  }

  // A file that does not exist gives an empty list, just like an empty file.
  std::vector<std::string> FileLines() const {
    std::ifstream in(folder_ / "progress.events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder_;
  std::chrono::system_clock::time_point now_ = kMoment;
  platform::MemoryPreferenceStore store_;
  platform::MemoryLog log_;
  platform::FakeEventSender sender_;
};

TEST_F(EventLogTest, EveryEventIsOneJsonLineWithItsNameTimeAndParameters) {
  auto events = Open();
  events->Initialize({});
  events->ActivateApp();
  // Moves the stamp from 10:40:00.250 to 10:41:15.250; the milliseconds stay, and ActivateApp
  // keeps the earlier time.
  now_ += std::chrono::seconds(75);
  events->LogEvent("DeviceInfo", {{"kernel", "Linux 6.1 x86_64"}, {"distribution", "Q\"uoted\\"}});
  events->LogEvent("Menu");
  events->WaitUntilWritten();
  EXPECT_THAT(
      FileLines(),
      ElementsAre(
          R"({"name":"ActivateApp","time":"2025-12-22T10:40:00.250Z","params":{}})",
          R"({"name":"DeviceInfo","time":"2025-12-22T10:41:15.250Z","params":{"kernel":"Linux 6.1 x86_64","distribution":"Q\"uoted\\"}})",
          R"({"name":"Menu","time":"2025-12-22T10:41:15.250Z","params":{}})"));
}

TEST_F(EventLogTest, ControlCharactersAreEscapedSoALineStaysOneLine) {
  EXPECT_EQ(EventLog::Line("a\nb", kMoment, {{"tab", "x\ty\x01"}}),
            R"({"name":"a\nb","time":"2025-12-22T10:40:00.250Z","params":{"tab":"x\ty\u0001"}})");
}

TEST_F(EventLogTest, EventsRecordedBeforeTheStartAreWrittenAndANewRunAppends) {
  {
    auto events = Open();
    events->LogEvent("Early");
    events->Initialize({});
    events->LogEvent("Late");
  }
  {
    // A run that never got as far as starting the log still keeps what it recorded.
    auto events = Open();
    events->LogEvent("Unstarted");
  }
  // Both logs are gone by now, so their lines are in the file. Three lines in this order show that
  // the second run added to the first run's file and did not replace it.
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr(R"("name":"Early")"));
  EXPECT_THAT(lines[1], ::testing::HasSubstr(R"("name":"Late")"));
  EXPECT_THAT(lines[2], ::testing::HasSubstr(R"("name":"Unstarted")"));
}

TEST_F(EventLogTest, WithoutAFolderNothingIsWritten) {
  {
    EventLog events(
        std::nullopt, "", [this] { return now_; }, store_, log_, &sender_);
    events.Initialize({});
    events.ActivateApp();
    events.LogEvent("Menu");
    events.WaitUntilWritten();
  }
  EXPECT_TRUE(fs::is_empty(folder_));
  // Having no file is a normal setup and not a failure, so nothing is reported either.
  EXPECT_THAT(log_.Lines(), IsEmpty());
}

TEST_F(EventLogTest, AFileThatCannotBeWrittenIsReportedOnceAndThePlayGoesOn) {
  {
    // The folder "missing" is never created, so the file cannot be opened.
    EventLog events(
        folder_ / "missing" / "progress.events.jsonl", "", [this] { return now_; }, store_, log_,
        &sender_);
    events.Initialize({});
    events.LogEvent("One");
    // Lets the first write fail before the second event is recorded, so the two are separate
    // attempts and the single report below is not just one failed write of both.
    events.WaitUntilWritten();
    events.LogEvent("Two");
  }
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_THAT(log_.Lines()[0].text, ::testing::HasSubstr("Cannot write the event log"));
}

TEST_F(EventLogTest, ALargeFileIsMovedAsideAtStart) {
  {
    std::ofstream big(folder_ / "progress.events.jsonl");
    // One byte over the limit, the smallest size that must be moved.
    big << std::string(EventLog::RotateBytes + 1, 'x');
  }
  {
    auto events = Open();
    events->Initialize({});
    events->LogEvent("Menu");
  }
  EXPECT_EQ(fs::file_size(folder_ / "progress.events.jsonl.old"), EventLog::RotateBytes + 1);
  // Only the new event is left, so the old content was moved and not copied.
  EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(EventLogTest, TheFileIsNamedAfterTheProgressBesideIt) {
  EXPECT_EQ(EventLog::FileBeside("/data/Sparkhollow/progress.sqlite3"),
            fs::path("/data/Sparkhollow/progress.events.jsonl"));
  // A bare name without a folder works too, and whatever the extension is, it is replaced.
  EXPECT_EQ(EventLog::FileBeside("x.db"), fs::path("x.events.jsonl"));
}

// Which answers let events leave the machine, and whether an endpoint is set.
TEST_F(EventLogTest, BatchesGoToTheSenderOnlyWithAnEndpointAndTheYesOfTheConsentQuestion) {
  struct Case {
    const char* name;
    std::string endpoint;
    int answer;  // -1 never asked, 0 no, 1 yes
    std::size_t batches;
  };
  // Each of the first three cases lacks one condition, and only the last has both an endpoint and
  // a yes. The sender is a double, so the address is never contacted.
  for (const Case& c :
       {Case{"no endpoint", "", 1, 0}, Case{"never asked", "http://127.0.0.1:9/events", -1, 0},
        Case{"said no", "http://127.0.0.1:9/events", 0, 0},
        Case{"said yes", "http://127.0.0.1:9/events", 1, 1}}) {
    SCOPED_TRACE(c.name);
    // Reset in place, because each log opened below is given these same fixture objects; an answer
    // or batch from the previous case would otherwise count in this one.
    store_ = {};
    sender_ = {};
    if (c.answer >= 0) Answer(c.answer == 1);
    {
      auto events = Open(c.endpoint);
      events->Initialize({});
      events->LogEvent("Menu");
      events->Flush();
    }
    // Read after the log is destroyed, so a batch that slipped out at quit would be counted as
    // well.
    EXPECT_EQ(sender_.Batches().size(), c.batches);
  }
}

TEST_F(EventLogTest, ABatchIsSentWhenFullAndTheRestAtTheNextSafePoint) {
  Answer(true);
  auto events = Open("http://127.0.0.1:9/events");
  events->Initialize({});
  // The first BatchSize events fill a batch, which goes out with no Flush. The last two wait for
  // the next Flush.
  for (std::size_t i = 0; i < EventLog::BatchSize + 2; ++i) {
    events->LogEvent("Turn", {{"n", std::to_string(i)}});
  }
  ASSERT_EQ(sender_.Batches().size(), 1u);
  const platform::EventBatch& full = sender_.Batches()[0];
  EXPECT_EQ(full.endpoint, "http://127.0.0.1:9/events");
  ASSERT_EQ(full.lines.size(), EventLog::BatchSize);
  EXPECT_EQ(full.lines[0], EventLog::Line("Turn", kMoment, {{"n", "0"}}));
  // The body is the lines as the file has them, one a line.
  const std::string body = full.Body();
  EXPECT_EQ(body.substr(0, full.lines[0].size() + 1), full.lines[0] + "\n");
  // As many line feeds as events, with one at the very end, means that each line is ended by a
  // line feed and not merely separated from the next.
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), static_cast<long>(EventLog::BatchSize));
  EXPECT_EQ(body.back(), '\n');
  events->Flush();
  ASSERT_EQ(sender_.Batches().size(), 2u);
  EXPECT_EQ(sender_.Batches()[1].lines.size(), 2u);
  events->Flush();
  EXPECT_EQ(sender_.Batches().size(), 2u) << "an empty batch is not sent";
}

TEST_F(EventLogTest, ConsentTakenBackDropsWhatWasGatheredAndKeepsLaterEventsHome) {
  Answer(true);
  auto events = Open("http://127.0.0.1:9/events");
  events->Initialize({});
  events->LogEvent("Menu");
  // The first event is already gathered under a yes at this point. Consent therefore has to be
  // looked at when sending, not just when recording.
  Answer(false);
  events->Flush();
  events->LogEvent("Menu");
  events->Flush();
  EXPECT_THAT(sender_.Batches(), IsEmpty());
  events->WaitUntilWritten();
  EXPECT_EQ(FileLines().size(), 2u) << "the local file is the player's own and keeps both";
}

TEST_F(EventLogTest, TheLastBatchIsHandedOnAtQuit) {
  Answer(true);
  {
    auto events = Open("http://127.0.0.1:9/events");
    events->Initialize({});
    events->LogEvent("Menu");
  }
  // No Flush was called, so this batch can only come from the log's destruction.
  ASSERT_EQ(sender_.Batches().size(), 1u);
  EXPECT_EQ(sender_.Batches()[0].lines.size(), 1u);
}

}  // namespace
}  // namespace sparkhollow::services
