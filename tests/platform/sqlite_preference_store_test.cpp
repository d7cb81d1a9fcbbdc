#include "platform/store/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What one key reads as through every read operation.
struct Reading {
  bool has;
  std::int32_t number;
  std::string text;

  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  return out << "{has=" << reading.has << ", int=" << reading.number << ", text=\"" << reading.text
             << "\"}";
}

Reading Read(const PreferenceStore& store, std::string_view key) {
  return {store.HasKey(key), store.GetInt(key), store.GetString(key)};
}

const Reading kAbsent{false, 0, ""};

// Each test gets a fresh folder of its own and a log it can read.
class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "prefs.sqlite3";
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(file_, log_); }

  // The files that earlier opens moved aside, in no particular order.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(file_.filename().string() + ".broken-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path folder_;
  fs::path file_;
  MemoryLog log_;
};

// ---------------------------------------------------------------------------------------------
// Values

struct ValueCase {
  const char* name;
  std::function<void(PreferenceStore&)> write;
  Reading expected;
};

TEST_F(SqlitePreferenceStoreTest, KeysReadBackWhatWasLastWrittenAndSurviveReopening) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<ValueCase> cases = {
      {"absent", [](PreferenceStore&) {}, kAbsent},
      {"int", [](PreferenceStore& s) { s.SetInt("k", 42); }, {true, 42, ""}},
      {"zero int", [](PreferenceStore& s) { s.SetInt("k", 0); }, {true, 0, ""}},
      {"smallest int", [&](PreferenceStore& s) { s.SetInt("k", kMin); }, {true, kMin, ""}},
      {"largest int", [&](PreferenceStore& s) { s.SetInt("k", kMax); }, {true, kMax, ""}},
      {"text", [](PreferenceStore& s) { s.SetString("k", "theme2"); }, {true, 0, "theme2"}},
      {"empty text", [](PreferenceStore& s) { s.SetString("k", ""); }, {true, 0, ""}},
      {"digits text", [](PreferenceStore& s) { s.SetString("k", "17"); }, {true, 0, "17"}},
      {"text replaces int",
       [](PreferenceStore& s) {
         s.SetInt("k", 7);
         s.SetString("k", "seven");
       },
       {true, 0, "seven"}},
      {"int replaces text",
       [](PreferenceStore& s) {
         s.SetString("k", "seven");
         s.SetInt("k", -7);
       },
       {true, -7, ""}},
      {"int overwrites int",
       [](PreferenceStore& s) {
         s.SetInt("k", 1);
         s.SetInt("k", 2);
       },
       {true, 2, ""}},
      {"deleted",
       [](PreferenceStore& s) {
         s.SetString("k", "gone");
         s.DeleteKey("k");
       },
       kAbsent},
      {"deleting an absent key", [](PreferenceStore& s) { s.DeleteKey("k"); }, kAbsent},
      {"written again after delete",
       [](PreferenceStore& s) {
         s.SetInt("k", 3);
         s.DeleteKey("k");
         s.SetInt("k", 4);
       },
       {true, 4, ""}},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    {
      auto store = Open();
      store->SetString("neighbour", "untouched");
      c.write(*store);
      EXPECT_EQ(Read(*store, "k"), c.expected);
    }
    auto reopened = Open();
    EXPECT_EQ(Read(*reopened, "k"), c.expected);
    EXPECT_EQ(Read(*reopened, "neighbour"), (Reading{true, 0, "untouched"}));
  }
}

TEST_F(SqlitePreferenceStoreTest, OddKeysAndTextsAreStoredVerbatim) {
  // Quotes and SQL fragments must reach the database as data.
  const std::vector<std::string> keys = {
      "EasyDone",
      "it's",
      "say \"hi\"",
      "'); DROP TABLE prefs; --",
      "\"; DELETE FROM prefs; --",
      "?1",
      "%s%n",
      "",
      " ",
      "line\nbreak",
      "Häuser ✓",
      std::string("a\0b", 3),
      "a",
      std::string(5000, 'x'),
  };
  auto textFor = [](std::size_t i) { return "value " + std::to_string(i) + " ' \" ; --"; };
  {
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i % 2 == 0) {
        store->SetString(keys[i], textFor(i));
      } else {
        store->SetInt(keys[i], static_cast<std::int32_t>(i) + 100);
      }
    }
  }
  auto reopened = Open();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key #" + std::to_string(i));
    const Reading expected = i % 2 == 0 ? Reading{true, 0, textFor(i)}
                                        : Reading{true, static_cast<std::int32_t>(i) + 100, ""};
    EXPECT_EQ(Read(*reopened, keys[i]), expected);
  }
  EXPECT_FALSE(reopened->HasKey("prefs"));
}

TEST_F(SqlitePreferenceStoreTest, WritesOutsideATransactionAreInTheFileAtOnce) {
  auto store = Open();
  store->SetInt("Money", 250);
  store->SetString("CurrentTheme", "theme2");
  store->SetInt("Turns", 9);
  store->DeleteKey("Turns");
  // A second store on the same file sees only what the database holds.
  auto other = Open();
  EXPECT_EQ(Read(*other, "Money"), (Reading{true, 250, ""}));
  EXPECT_EQ(Read(*other, "CurrentTheme"), (Reading{true, 0, "theme2"}));
  EXPECT_EQ(Read(*other, "Turns"), kAbsent);
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingFolders) {
  file_ = SqlitePreferenceStore::DefaultFile(folder_ / "new" / "nested");
  Open()->SetInt("Score", 12);
  EXPECT_TRUE(fs::is_regular_file(file_));
  EXPECT_EQ(Open()->GetInt("Score"), 12);
}

// ---------------------------------------------------------------------------------------------
// Transactions

// The store's state before each transaction test: one int, one text, one absent key.
void WriteStartValues(PreferenceStore& store) {
  store.SetInt("Money", 100);
  store.SetString("EasySave", "board");
}

void ExpectStartValues(const PreferenceStore& store) {
  EXPECT_EQ(Read(store, "Money"), (Reading{true, 100, ""}));
  EXPECT_EQ(Read(store, "EasySave"), (Reading{true, 0, "board"}));
  EXPECT_EQ(Read(store, "Tut"), kAbsent);
}

// Changes every start value: a type change, a delete and a new key.
void ChangeStartValues(PreferenceStore& store) {
  store.SetInt("Money", 80);
  store.SetString("Money", "eighty");
  store.DeleteKey("EasySave");
  store.SetInt("Tut", 1);
}

void ExpectChangedValues(const PreferenceStore& store) {
  EXPECT_EQ(Read(store, "Money"), (Reading{true, 0, "eighty"}));
  EXPECT_EQ(Read(store, "EasySave"), kAbsent);
  EXPECT_EQ(Read(store, "Tut"), (Reading{true, 1, ""}));
}

struct EndCase {
  const char* name;
  std::function<void(PreferenceStore&)> run;
  bool kept;
};

TEST_F(SqlitePreferenceStoreTest, TransactionsKeepAllOrNoneOfTheirWrites) {
  const std::vector<EndCase> cases = {
      {"scope ends normally",
       [](PreferenceStore& s) {
         auto scope = s.Transaction();
         ChangeStartValues(s);
       },
       true},
      {"explicit commit",
       [](PreferenceStore& s) {
         auto scope = s.Transaction();
         ChangeStartValues(s);
         scope.Commit();
       },
       true},
      {"explicit rollback",
       [](PreferenceStore& s) {
         auto scope = s.Transaction();
         ChangeStartValues(s);
         ExpectChangedValues(s);
         scope.Rollback();
       },
       false},
      {"exception leaves the scope",
       [](PreferenceStore& s) {
         try {
           auto scope = s.Transaction();
           ChangeStartValues(s);
           throw std::runtime_error("handler failed");
         } catch (const std::runtime_error&) {
         }
       },
       false},
      {"nested scopes all end normally",
       [](PreferenceStore& s) {
         auto outer = s.Transaction();
         s.SetInt("Money", 80);
         {
           auto inner = s.Transaction();
           s.SetString("Money", "eighty");
           s.DeleteKey("EasySave");
         }
         s.SetInt("Tut", 1);
       },
       true},
      {"inner scope rolls back",
       [](PreferenceStore& s) {
         auto outer = s.Transaction();
         ChangeStartValues(s);
         {
           auto inner = s.Transaction();
           s.SetInt("Tut", 2);
           inner.Rollback();
         }
       },
       false},
      {"outer scope rolls back after inner commit",
       [](PreferenceStore& s) {
         auto outer = s.Transaction();
         {
           auto inner = s.Transaction();
           ChangeStartValues(s);
           inner.Commit();
         }
         outer.Rollback();
       },
       false},
      {"exception through nested scopes",
       [](PreferenceStore& s) {
         try {
           auto outer = s.Transaction();
           s.SetInt("Money", 80);
           auto inner = s.Transaction();
           s.SetString("Money", "eighty");
           s.DeleteKey("EasySave");
           s.SetInt("Tut", 1);
           throw std::runtime_error("handler failed");
         } catch (const std::runtime_error&) {
         }
       },
       false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    {
      auto store = Open();
      WriteStartValues(*store);
      c.run(*store);
      if (c.kept) {
        ExpectChangedValues(*store);
      } else {
        ExpectStartValues(*store);
      }
      // The store goes on working after the transaction, in and out of scopes.
      store->SetInt("after", 1);
      auto next = store->Transaction();
      store->SetInt("after", 2);
    }
    auto reopened = Open();
    if (c.kept) {
      ExpectChangedValues(*reopened);
    } else {
      ExpectStartValues(*reopened);
    }
    EXPECT_EQ(reopened->GetInt("after"), 2);
  }
}

TEST_F(SqlitePreferenceStoreTest, OnlyTheOutermostScopeMakesWritesDurable) {
  auto store = Open();
  store->SetInt("Money", 100);
  {
    auto outer = store->Transaction();
    {
      auto inner = store->Transaction();
      store->SetInt("Money", 150);
      store->SetInt("AchMoney", 1);
    }
    EXPECT_EQ(store->GetInt("Money"), 150);
    // The database itself still has the state from before the outer scope.
    auto other = Open();
    EXPECT_EQ(other->GetInt("Money"), 100);
    EXPECT_FALSE(other->HasKey("AchMoney"));
  }
  auto other = Open();
  EXPECT_EQ(other->GetInt("Money"), 150);
  EXPECT_EQ(other->GetInt("AchMoney"), 1);
}

// ---------------------------------------------------------------------------------------------
// Failing writes

// Caps the size any file of this process may grow to, as a full disk would; writes past the cap
// fail instead of raising SIGXFSZ.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

struct FailureCase {
  const char* name;
  std::size_t size;
  // How the writes are made; returns normally only when no write or commit threw.
  std::function<void(PreferenceStore&, const std::string& big)> write;
};

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsReportedAndReadsStillMatchTheFile) {
  const std::vector<FailureCase> cases = {
      {"single write", 1 << 20,
       [](PreferenceStore& s, const std::string& big) { s.SetString("EasySave", big); }},
      {"transaction, explicit commit", 1 << 20,
       [](PreferenceStore& s, const std::string& big) {
         auto scope = s.Transaction();
         s.SetInt("Money", 90);
         s.SetString("EasySave", big);
         s.DeleteKey("Tut");
         scope.Commit();
       }},
      {"transaction too big to keep in memory", 16 << 20,
       [](PreferenceStore& s, const std::string& big) {
         auto scope = s.Transaction();
         s.SetInt("Money", 90);
         s.SetString("EasySave", big);
         s.DeleteKey("Tut");
       }},
      {"transaction scope ends on its own", 1 << 20,
       [](PreferenceStore& s, const std::string& big) {
         {
           auto scope = s.Transaction();
           s.SetInt("Money", 90);
           s.SetString("EasySave", big);
           s.DeleteKey("Tut");
         }
         // The scope's destructor cannot throw; the failure must show in the log.
         throw std::runtime_error("scope ended");
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    log_.Clear();
    auto store = Open();
    store->SetInt("Money", 100);
    store->SetString("EasySave", "board");
    store->SetInt("Tut", 1);
    {
      FileSizeCap cap(64 * 1024);
      EXPECT_THROW(c.write(*store, std::string(c.size, 'b')), std::runtime_error);
    }
    bool logged = false;
    for (const MemoryLog::Line& line : log_.Lines()) {
      logged = logged || (line.level == LogLevel::Error &&
                          line.text.find(file_.string()) != std::string::npos);
    }
    EXPECT_TRUE(logged) << "no error line names " << file_;
    EXPECT_EQ(Read(*store, "Money"), (Reading{true, 100, ""}));
    EXPECT_EQ(Read(*store, "EasySave"), (Reading{true, 0, "board"}));
    EXPECT_EQ(Read(*store, "Tut"), (Reading{true, 1, ""}));
    // Once there is room again the store works as before.
    store->SetInt("Money", 120);
    {
      auto scope = store->Transaction();
      store->SetString("CurrentTheme", "theme2");
    }
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(Read(*reopened, "Money"), (Reading{true, 120, ""}));
    EXPECT_EQ(Read(*reopened, "EasySave"), (Reading{true, 0, "board"}));
    EXPECT_EQ(Read(*reopened, "Tut"), (Reading{true, 1, ""}));
    EXPECT_EQ(Read(*reopened, "CurrentTheme"), (Reading{true, 0, "theme2"}));
  }
}

// ---------------------------------------------------------------------------------------------
// Broken and unusable files

// The bytes of a real preferences database with enough rows to span several pages.
std::string RealDatabaseBytes(const fs::path& scratch, MemoryLog& log) {
  {
    auto store = SqlitePreferenceStore::Open(scratch, log);
    auto scope = store->Transaction();
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  std::string bytes = ReadBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

struct BrokenCase {
  const char* name;
  std::function<std::string(const std::string& real)> bytes;
};

TEST_F(SqlitePreferenceStoreTest, ABrokenFileIsMovedAsideAndAFreshStoreStarts) {
  const std::string real = RealDatabaseBytes(folder_ / "scratch.sqlite3", log_);
  ASSERT_GT(real.size(), 4u * 4096u);
  const std::vector<BrokenCase> cases = {
      {"garbage bytes",
       [](const std::string&) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
         return bytes;
       }},
      {"a text file", [](const std::string&) { return std::string("Money=100\nTut=1\n"); }},
      {"truncated header", [](const std::string& r) { return r.substr(0, 60); }},
      {"header with a zero page size",
       [](const std::string& r) { return r.substr(0, 16) + std::string(2, '\0') + r.substr(18); }},
      {"scrambled pages",
       [](const std::string& r) {
         std::string bytes = r;
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         return bytes;
       }},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    log_.Clear();
    const std::string original = c.bytes(real);
    WriteBytes(file_, original);

    auto store = Open();
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Money", 5);

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    bool logged = false;
    for (const MemoryLog::Line& line : log_.Lines()) {
      logged = logged || (line.level == LogLevel::Error &&
                          line.text.find(file_.string()) != std::string::npos &&
                          line.text.find(aside[0].string()) != std::string::npos);
    }
    EXPECT_TRUE(logged) << "no error line names " << file_ << " and " << aside[0];

    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 5);
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

struct SideFileCase {
  const char* name;
  std::string database;
};

TEST_F(SqlitePreferenceStoreTest, TheLogOfABrokenFileMovesWithIt) {
  const std::vector<SideFileCase> cases = {
      {"unreadable file", "not a database at all, just some words"},
      // The log may then hold everything; SQLite itself would delete it.
      {"empty file", ""},
  };
  for (const SideFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteBytes(file_, c.database);
    WriteBytes(fs::path(file_.string() + "-wal"), "old log bytes");
    WriteBytes(fs::path(file_.string() + "-shm"), "old index bytes");
    auto store = Open();
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), c.database);
    EXPECT_EQ(ReadBytes(fs::path(aside[0].string() + "-wal")), "old log bytes");
    // The index is rebuilt from the log whenever it is opened, so only its presence matters.
    EXPECT_TRUE(fs::exists(fs::path(aside[0].string() + "-shm")));
    store->SetString("CurrentHouse", "house3");
    store.reset();
    EXPECT_EQ(Open()->GetString("CurrentHouse"), "house3");
  }
}

TEST_F(SqlitePreferenceStoreTest, AnEarlierAsideFileIsNeverOverwritten) {
  // Both breakages fall within the same second, so their timestamped names would clash.
  WriteBytes(file_, "first broken file");
  Open()->SetInt("Money", 1);
  WriteBytes(file_, "second broken file");
  Open()->SetInt("Money", 2);
  std::vector<std::string> contents;
  for (const fs::path& aside : AsideFiles()) contents.push_back(ReadBytes(aside));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

struct UnwritableCase {
  const char* name;
  fs::path relativeFile;
  std::string namedInMessage;
};

TEST_F(SqlitePreferenceStoreTest, AnUnwritablePlaceIsAClearError) {
  WriteBytes(folder_ / "plain-file", "a file where a folder should be");
  fs::create_directories(folder_ / "a-folder" / "prefs.sqlite3");
  const std::vector<UnwritableCase> cases = {
      {"parent is a file", "plain-file/prefs.sqlite3", "plain-file"},
      {"grandparent is a file", "plain-file/sub/prefs.sqlite3", "plain-file"},
      {"the file is a folder", "a-folder/prefs.sqlite3", "a-folder/prefs.sqlite3"},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.name);
    file_ = folder_ / c.relativeFile;
    try {
      Open();
      ADD_FAILURE() << "opening " << file_ << " did not fail";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.namedInMessage), std::string::npos) << message;
      // The reason follows the path.
      EXPECT_GT(message.size(), message.find(": ") + 2) << message;
    }
  }
  // Nothing was moved aside or deleted.
  EXPECT_EQ(ReadBytes(folder_ / "plain-file"), "a file where a folder should be");
  EXPECT_TRUE(fs::is_directory(folder_ / "a-folder" / "prefs.sqlite3"));
}

}  // namespace
}  // namespace sparkhollow::platform
