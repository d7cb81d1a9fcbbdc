// A process killed in the middle of its writes must leave each transaction whole or absent.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerRound = 8;
constexpr int kKills = 60;
constexpr const char* kTextPrefix = "round ";

std::string KeyName(int index) { return "key" + std::to_string(index); }

// One transaction that moves every key to `round`; even keys hold ints, odd keys texts.
void WriteRound(PreferenceStore& store, std::int32_t round) {
  auto scope = store.Transaction();
  for (int k = 0; k < kKeysPerRound; ++k) {
    if (k % 2 == 0) {
      store.SetInt(KeyName(k), round);
    } else {
      store.SetString(KeyName(k), kTextPrefix + std::to_string(round));
    }
  }
}

// The round a key holds: 0 before the first round, nullopt when its value is not a round.
std::optional<std::int32_t> RoundOf(const PreferenceStore& store, int k) {
  const std::string key = KeyName(k);
  if (!store.HasKey(key)) return 0;
  if (k % 2 == 0) return store.GetInt(key);
  const std::string text = store.GetString(key);
  if (!text.starts_with(kTextPrefix)) return std::nullopt;
  return std::stoi(text.substr(std::string_view(kTextPrefix).size()));
}

// The child: writes rounds until it is killed, telling the parent each round that committed.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
  try {
    StderrLog log;
    auto store = SqlitePreferenceStore::Open(file, log);
    for (std::int32_t round = store->GetInt(KeyName(0)) + 1;; ++round) {
      WriteRound(*store, round);
      if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(3);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "writer failed: %s\n", error.what());
  }
  _exit(2);
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-kill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

TEST(StoreKillTest, AKilledWriterLeavesWholeTransactionsOnly) {
  TempFolder folder;
  const fs::path file = folder.Path() / "prefs.sqlite3";
  std::mt19937 random(20240611);
  std::int32_t stored = 0;
  int roundsWithProgress = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill #" + std::to_string(kill));
    // No database is open in this process here: the child must not inherit a connection.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(file, fds[1]);
    }
    close(fds[1]);

    // Most kills land among the writes; every fourth may land while the child is still opening.
    std::int32_t reported = stored;
    if (random() % 4 != 0) {
      std::int32_t first = 0;
      ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
          << "the writer ended before its first commit";
      reported = first;
      ++roundsWithProgress;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself with status " << status;
    for (std::int32_t round = 0; read(fds[0], &round, sizeof round) == sizeof round;) {
      reported = round;
    }
    close(fds[0]);

    MemoryLog log;
    auto store = SqlitePreferenceStore::Open(file, log);
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const std::optional<std::int32_t> round = RoundOf(*store, 0);
    ASSERT_TRUE(round.has_value());
    for (int k = 1; k < kKeysPerRound; ++k) {
      ASSERT_EQ(RoundOf(*store, k), round) << "key " << k << " is from another round";
    }
    // The last reported round committed; at most one more may have committed unreported.
    ASSERT_GE(*round, reported);
    ASSERT_LE(*round, reported + 1);
    stored = *round;
  }
  EXPECT_GE(stored, roundsWithProgress);
}

}  // namespace
}  // namespace sparkhollow::platform
