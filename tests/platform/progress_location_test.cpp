/*
 * Drives ProgressLocation in two layers: first the pure choice of a data folder from environment
 * variables, then real opens on a temporary disk folder. The open tests cover what a caller gets
 * back together: a usable store, a notice for the player, the file in use if there is one, and a
 * log line. Variables come from a map through EnvironmentOf, so the real environment has no
 * influence. Stores must be closed before their file is opened again, because one file serves one
 * store at a time.
 */
#include "platform/store/progress_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;
using Notice = ProgressLocation::Notice;

// An environment of the test's own: the variables it names, and no others.
ProgressLocation::Environment EnvironmentOf(const std::map<std::string, std::string>& variables) {
  // The map is captured by value, since callers pass temporaries such as EnvironmentOf({}). The
  // returned pointers lead into that captured copy, so they stay usable only while the function
  // object lives.
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found != variables.end() ? found->second.c_str() : nullptr;
  };
}

struct FolderCase {
  const char* name;
  std::map<std::string, std::string> variables;
  // No value means that neither variable yields a usable folder.
  std::optional<fs::path> folder;
};

TEST(ProgressLocationTest, TheDataFolderFollowsTheXdgRules) {
  const fs::path home = "/home/ann/.local/share/Sparkhollow/Sparkhollow";
  // Relative and empty values count as unset. With XDG_DATA_HOME "data" and HOME "/home/ann" the
  // expected folder is the one under HOME; with "./data" and no HOME there is no folder at all.
  const std::vector<FolderCase> cases = {
      {"XDG_DATA_HOME set",
       {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}},
       fs::path("/data/Sparkhollow/Sparkhollow")},
      {"XDG_DATA_HOME unset", {{"HOME", "/home/ann"}}, home},
      {"XDG_DATA_HOME empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, home},
      {"XDG_DATA_HOME relative", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, home},
      {"XDG_DATA_HOME relative and no HOME", {{"XDG_DATA_HOME", "./data"}}, std::nullopt},
      {"neither set", {}, std::nullopt},
      {"HOME empty", {{"HOME", ""}}, std::nullopt},
      {"HOME relative", {{"HOME", "ann"}}, std::nullopt},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgressLocation::DataFolder(EnvironmentOf(c.variables)), c.folder);
  }
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgressLocationOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-place-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
    // folder's real name is known only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a cleanup problem does not fail
    // a test.
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  MemoryLog log_;
};

struct OpenCase {
  const char* name;
  std::map<std::string, std::string> variables;
  Notice notice;
  // Where the progress is kept; nothing when it is kept in memory.
  std::optional<fs::path> file;
  // A part of the line the log must hold; empty for none.
  std::string logged;
};

TEST_F(ProgressLocationOpenTest, WithoutAUsableDataFolderNothingIsKeptAndThePlayerIsTold) {
  // The temporary stream is closed at the end of this statement, so the file is on disk before a
  // case tries to use it as a folder.
  std::ofstream(folder_ / "plain-file") << "a file where a folder should be";
  const std::vector<OpenCase> cases = {
      {"a data folder that can be made",
       {{"XDG_DATA_HOME", (folder_ / "data").string()}},
       Notice::None,
       folder_ / "data/Sparkhollow/Sparkhollow/preferences.sqlite3",
       ""},
      {"a relative XDG_DATA_HOME is ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", (folder_ / "home").string()}},
       Notice::None,
       folder_ / "home/.local/share/Sparkhollow/Sparkhollow/preferences.sqlite3",
       "ignored"},
      {"no HOME and no XDG_DATA_HOME",
       {},
       Notice::NothingKept,
       std::nullopt,
       "nothing will be kept"},
      {"a data folder that cannot be made",
       {{"XDG_DATA_HOME", (folder_ / "plain-file").string()}},
       Notice::NothingKept,
       std::nullopt,
       "plain-file"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a line logged by an earlier case could satisfy the check below.
    log_.Clear();
    // Passing no file makes Open choose the place from the variables.
    ProgressLocation::Opened opened =
        ProgressLocation::Open(std::nullopt, EnvironmentOf(c.variables), log_);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.notice, c.notice);
    EXPECT_EQ(opened.file, c.file);
    // An empty text means the log is not checked, not that it must be empty.
    if (!c.logged.empty()) {
      EXPECT_TRUE(log_.Contains(c.logged)) << "no log line holds \"" << c.logged << "\"";
    }
    // The game plays on either store; only a file keeps what it wrote.
    opened.store->SetInt("Money", 35);
    EXPECT_EQ(opened.store->GetInt("Money"), 35);
    if (c.file) {
      // The store has to let go of the file first, or the second open would be refused as in use.
      opened.store.reset();
      EXPECT_EQ(SqlitePreferenceStore::Open(*c.file, log_)->GetInt("Money"), 35);
    }
  }
}

TEST_F(ProgressLocationOpenTest, AFileAnotherCopyHoldsIsNeitherReadNorWritten) {
  const fs::path file = folder_ / "progress.sqlite3";
  auto first = SqlitePreferenceStore::Open(file, log_);
  first->SetInt("Score", 2575);
  const std::string before = ReadBytes(file);
  // Recent writes may sit in the -wal file and not yet in the main one, so both are compared to
  // show that nothing was written.
  const std::string logBefore = ReadBytes(file.string() + "-wal");

  ProgressLocation::Opened second = ProgressLocation::Open(file, EnvironmentOf({}), log_);
  EXPECT_EQ(second.notice, Notice::AlreadyRunning);
  EXPECT_EQ(second.file, std::nullopt);
  ASSERT_NE(second.store, nullptr);
  // The replacement store starts empty: it does not show the score of 2575 that the first store
  // holds.
  EXPECT_FALSE(second.store->HasKey("Score"));
  EXPECT_TRUE(log_.Contains("already running"));
  second.store->SetInt("Score", 2360);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(ReadBytes(file.string() + "-wal"), logBefore);
  EXPECT_EQ(first->GetInt("Score"), 2575);
}

TEST_F(ProgressLocationOpenTest, ADamagedFileIsNamedForThePlayer) {
  const fs::path file = folder_ / "progress.sqlite3";
  std::ofstream(file) << "these bytes are no database";
  const ProgressLocation::Opened opened = ProgressLocation::Open(file, EnvironmentOf({}), log_);
  EXPECT_EQ(opened.notice, Notice::Damaged);
  ASSERT_TRUE(opened.movedAside.has_value());
  EXPECT_EQ(opened.movedAside->parent_path(), folder_);
  // The damaged bytes survive unchanged under the new name, while the original path is in use
  // again for a fresh store.
  EXPECT_EQ(ReadBytes(*opened.movedAside), "these bytes are no database");
  EXPECT_EQ(opened.file, file);
}

TEST_F(ProgressLocationOpenTest, AnEmptyStoreNameIsAnError) {
  // An empty path is still a given file, unlike std::nullopt, so it does not fall back to the data
  // folder.
  EXPECT_THROW(ProgressLocation::Open(fs::path(), EnvironmentOf({}), log_), std::invalid_argument);
}

}  // namespace
}  // namespace sparkhollow::platform
