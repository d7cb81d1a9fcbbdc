#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

// Another program on the same database file, as a backup tool or a second copy of the game
// would be: it can take the write lock and hold it.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
  }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  ~OtherConnection() { sqlite3_close(db_); }

  void Lock() { EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), 0); }
  void Release() { EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), 0); }

  // The integer stored in the file for the key, -1 when it has none.
  int StoredInt(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT int_value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

class BusyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-busy-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "prefs.sqlite3";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  bool Logged(LogLevel level, std::string_view fragment) {
    for (const MemoryLog::Line& line : log_.Lines()) {
      if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  fs::path folder_;
  fs::path file_;
  MemoryLog log_;
};

// Turns made while another program holds the database's write lock wait in memory and reach the
// file at the next frame after it lets go: none is lost, and a frame that gives up its writes
// gives up only its own.
TEST_F(BusyStoreTest, TurnsMadeWhileTheDatabaseIsLockedArriveWhenItIsFree) {
  auto store = SqlitePreferenceStore::Open(file_, log_);
  store->SetInt("Turns", 0);
  store->SetInt("Money", 10);
  OtherConnection other(file_);
  other.Lock();

  // Ten turns, each in a frame's transaction as the engine makes them.
  for (int turn = 1; turn <= 10; ++turn) {
    auto frame = store->Transaction();
    store->SetInt("Turns", turn);
    store->SetString("EasySave", "board after turn " + std::to_string(turn));
  }
  // A write outside any frame, and a frame that rolls back.
  store->SetInt("Money", 15);
  {
    auto frame = store->Transaction();
    store->SetInt("Money", 999);
    store->DeleteKey("EasySave");
    frame.Rollback();
  }
  EXPECT_EQ(store->GetInt("Turns"), 10);
  EXPECT_EQ(store->GetInt("Money"), 15);
  EXPECT_EQ(store->GetString("EasySave"), "board after turn 10");
  EXPECT_TRUE(Logged(LogLevel::Warning, "stayed locked by another program"));
  EXPECT_EQ(other.StoredInt("Turns"), 0) << "nothing reached the file while it was locked";

  other.Release();
  { auto frame = store->Transaction(); }  // the next frame, which writes nothing of its own
  EXPECT_EQ(other.StoredInt("Turns"), 10);
  EXPECT_TRUE(Logged(LogLevel::Info, "Wrote the 3 preference changes kept in memory"));

  // A turn after the busy spell goes straight to the file again.
  {
    auto frame = store->Transaction();
    store->SetInt("Turns", 11);
  }
  EXPECT_EQ(other.StoredInt("Turns"), 11);
  store.reset();
  auto reopened = SqlitePreferenceStore::Open(file_, log_);
  EXPECT_EQ(reopened->GetInt("Turns"), 11);
  EXPECT_EQ(reopened->GetInt("Money"), 15);
  EXPECT_EQ(reopened->GetString("EasySave"), "board after turn 10");
  EXPECT_FALSE(Logged(LogLevel::Error, ""));
}

// A game that quits while the database is still locked waits for it before it lets go of the
// kept changes; one that cannot get it at all says what was lost.
TEST_F(BusyStoreTest, ClosingTheStoreWaitsForTheLockOrSaysWhatWasLost) {
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released ? "released while closing" : "never released");
    fs::remove(file_);
    log_.Clear();
    auto store = SqlitePreferenceStore::Open(file_, log_);
    store->SetInt("Turns", 0);
    OtherConnection other(file_);
    other.Lock();
    {
      auto frame = store->Transaction();
      store->SetInt("Turns", 1);
    }
    std::thread releaser;
    if (released) {
      releaser = std::thread([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Release();
      });
    }
    store.reset();
    if (releaser.joinable()) releaser.join();
    if (!released) other.Release();
    EXPECT_EQ(other.StoredInt("Turns"), released ? 1 : 0);
    EXPECT_EQ(Logged(LogLevel::Error, "1 preference changes kept in memory are lost"), !released);
  }
}

}  // namespace
}  // namespace sparkhollow::platform
