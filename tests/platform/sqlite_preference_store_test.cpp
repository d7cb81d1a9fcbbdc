/*
 * Exercises SqlitePreferenceStore against real files: values, the one-store-per-file lock, the
 * game's mark, transactions, failing writes and broken files. Most tests are tables of cases that
 * write through the store, read back through the same store, then close it and read again through
 * a new one. Helpers built directly on SQLite or on plain streams prepare odd files and inspect
 * results without going through the store. The fixture's file_ names the database that Open()
 * uses, and a store must be destroyed before the next Open() on the same file.
 */
#include "platform/store/sqlite_preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // A file that cannot be opened reads as an empty string, so a missing file and an empty one look
  // the same to the comparisons in the tests.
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

// GoogleTest uses this operator to print both sides when an EXPECT_EQ on readings fails.
std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  return out << "{has=" << reading.has << ", int=" << reading.number << ", text=\"" << reading.text
             << "\"}";
}

Reading Read(const PreferenceStore& store, std::string_view key) {
  // The three reads together also pin down the type: text "17" must read as has=true, int=0,
  // text="17", so a store that converted between types would fail.
  return {store.HasKey(key), store.GetInt(key), store.GetString(key)};
}

// A stored zero and a stored empty text both read as number 0 and text "" as well, so only the has
// flag separates them from this value.
const Reading kAbsent{false, 0, ""};

// Runs `sql` on the database file itself, read-only and past the store's lock (as the sqlite3
// program would), and returns the first row's columns as texts.
std::vector<std::string> QueryFile(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> row;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        // A database NULL becomes the word NULL here, which InFile relies on to tell which of the
        // two columns is filled. A stored text of exactly "NULL" would therefore look like an
        // empty column.
        row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
      }
    }
    // The statement has to be finalized before the close, because sqlite3_close refuses to close a
    // connection with open statements. Both calls accept a null pointer, which covers the paths
    // where preparing or opening failed.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return row;
}

// What the database file holds for one key, as a store opened on it would read it.
Reading InFile(const fs::path& file, const std::string& key) {
  // The key is pasted between single quotes, so it must not contain one itself. The tests pass
  // plain names such as Money.
  const auto row =
      QueryFile(file, "SELECT int_value, text_value FROM prefs WHERE key = '" + key + "'");
  // A missing row gives an empty vector, and so does a query that fails, so both read as absent.
  if (row.size() != 2) return kAbsent;
  // The table's check allows exactly one filled column. A row of (NULL, theme2) becomes {true, 0,
  // "theme2"}, and (250, NULL) becomes {true, 250, ""}.
  if (row[1] != "NULL") return {true, 0, row[1]};
  return {true, std::stoi(row[0]), ""};
}

// Makes a database at `file` with the sqlite3 program's freedom: any tables, any header marks.
void MakeDatabase(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // EXPECT is used here so that the error text is still freed and the connection closed when the
  // SQL fails. Closing also releases the file before a store tries to open it.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The table the game's stores held before they carried a mark.
constexpr const char* kEarlierTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID;";

// Each test gets a fresh folder of its own and a log it can read.
class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-store-XXXXXX").string();
    // mkdtemp fills in the X characters of the string it is given, so the path may be copied to
    // folder_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "prefs.sqlite3";
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The path is read at the moment of the call, so a test may point file_ elsewhere before
  // opening. The caller owns the store, and dropping the pointer closes it; in a one-line use such
  // as Open()->SetInt(...) that happens at the end of the statement.
  std::unique_ptr<SqlitePreferenceStore> Open() { return SqlitePreferenceStore::Open(file_, log_); }

  // The files that earlier opens moved aside, in no particular order.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // The -wal and -shm companions are moved along under matching names. Leaving them out makes
      // the count equal to the number of databases moved aside.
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

// Each case is checked twice, on the store that made the writes and on a reopened one, so a value
// that was right only in memory would be caught.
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
    // The stores of the previous case are already destroyed at this point, so each case starts
    // from a new database.
    fs::remove(file_);
    {
      auto store = Open();
      // This second key shows that replacing or deleting "k" leaves other rows alone.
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
  // The index makes each text different, and the quote, semicolon and dashes put SQL characters
  // into the values as well as the keys.
  auto textFor = [](std::size_t i) { return "value " + std::to_string(i) + " ' \" ; --"; };
  {
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Even positions hold texts and odd ones hold ints: key 3 gets 103, key 4 gets the text for
      // 4. The key "a\0b" at position 11 gets 111 and "a" at 12 gets a text, so cutting a key at
      // its zero byte would make the two collide.
      if (i % 2 == 0) {
        store->SetString(keys[i], textFor(i));
      } else {
        store->SetInt(keys[i], static_cast<std::int32_t>(i) + 100);
      }
    }
  }
  auto reopened = Open();
  // Reading starts only after all the writes, so a key that overwrote another shows up as a wrong
  // value or type.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key #" + std::to_string(i));
    const Reading expected = i % 2 == 0 ? Reading{true, 0, textFor(i)}
                                        : Reading{true, static_cast<std::int32_t>(i) + 100, ""};
    EXPECT_EQ(Read(*reopened, keys[i]), expected);
  }
  // The table's own name was not written as a key, so it must read as absent.
  EXPECT_FALSE(reopened->HasKey("prefs"));
}

TEST_F(SqlitePreferenceStoreTest, WritesOutsideATransactionAreInTheFileAtOnce) {
  // The store stays open to the end of the test, so the values InFile finds cannot have got there
  // through closing.
  auto store = Open();
  store->SetInt("Money", 250);
  store->SetString("CurrentTheme", "theme2");
  store->SetInt("Turns", 9);
  store->DeleteKey("Turns");
  // A reader of the file sees only what the database holds.
  EXPECT_EQ(InFile(file_, "Money"), (Reading{true, 250, ""}));
  EXPECT_EQ(InFile(file_, "CurrentTheme"), (Reading{true, 0, "theme2"}));
  EXPECT_EQ(InFile(file_, "Turns"), kAbsent);
}

// ---------------------------------------------------------------------------------------------
// One store per file

TEST_F(SqlitePreferenceStoreTest, ASecondStoreOnTheSameFileIsRefusedAndChangesNothing) {
  // Both variants are needed because POSIX file locks do not conflict within one process. A lock
  // that stops another process could still let a second store through in this one.
  for (const bool otherProcess : {false, true}) {
    SCOPED_TRACE(otherProcess ? "from another process" : "from the same process");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    auto store = Open();
    store->SetInt("Score", 2575);
    store->SetInt("Turns", 40);
    const fs::path log = file_.string() + "-wal";
    // The copies are taken while the first store is open and after its writes. The log is included
    // because new rows may be only there.
    const std::string fileBefore = ReadBytes(file_);
    const std::string logBefore = ReadBytes(log);

    if (otherProcess) {
      // The child starts with a copy of this process, including the open store, and then tries an
      // open of its own.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Exit codes: 10 refused as in use, 0 opened (and overwrote the score), 11 other errors.
        try {
          MemoryLog childLog;
          // This temporary store would be closed before the exit below. The different score makes
          // a wrongly granted open visible in the data too.
          SqlitePreferenceStore::Open(file_, childLog)->SetInt("Score", 2360);
          // _exit skips destructors and exit handlers. A normal return would let the child run the
          // rest of the test and remove the folder that the parent still uses.
          _exit(0);
        } catch (const SqlitePreferenceStore::InUse&) {
          _exit(10);
        } catch (...) {
          _exit(11);
        }
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // The exit code has a meaning only after a normal exit, so WIFEXITED is tested first; a
      // child killed by a signal fails here.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 10) << "status " << status;
    } else {
      try {
        Open();
        ADD_FAILURE() << "a second store opened " << file_;
      } catch (const SqlitePreferenceStore::InUse& error) {
        // The refusal has to name the file.
        EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos)
            << error.what();
      }
    }
    EXPECT_EQ(ReadBytes(file_), fileBefore);
    EXPECT_EQ(ReadBytes(log), logBefore);
    EXPECT_EQ(store->GetInt("Score"), 2575);

    // The first store goes on, and once it is closed the file opens again.
    store->SetInt("Turns", 41);
    // Closing comes first, since the next open would otherwise be refused just like the second
    // store above.
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Score"), 2575);
    EXPECT_EQ(reopened->GetInt("Turns"), 41);
  }
}

// ---------------------------------------------------------------------------------------------
// The game's mark

struct MarkCase {
  const char* name;
  // Made with SQLite before the store opens; empty: no file.
  std::string sql;
  // A part of the refusal's reason; empty when the file is taken.
  std::string refusal;
};

TEST_F(SqlitePreferenceStoreTest, OnlyTheGamesOwnDatabasesAreTakenAndMarked) {
  // This carries the game's application id and one row but leaves the version open. Cases append
  // it: user_version 1 is accepted, 2 is refused as newer.
  const std::string ours =
      "PRAGMA application_id=" + std::to_string(SqlitePreferenceStore::ApplicationId) + ";" +
      kEarlierTable + "INSERT INTO prefs VALUES('Money', 120, NULL);";
  const std::vector<MarkCase> cases = {
      {"no file yet", "", ""},
      {"a store of an earlier build",
       std::string("PRAGMA journal_mode=WAL;") + kEarlierTable +
           "INSERT INTO prefs VALUES('Money', 120, NULL);",
       ""},
      {"a marked store", ours + "PRAGMA user_version=1;", ""},
      {"another program's tables",
       "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '12');",
       "another program"},
      {"another program's WAL database",
       "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", "another program"},
      {"another program's table named prefs",
       "CREATE TABLE prefs(name TEXT, colour TEXT); INSERT INTO prefs VALUES('sky', 'blue');",
       "another program"},
      {"the game's table beside another",
       std::string(kEarlierTable) + "CREATE TABLE notes(text TEXT);", "another program"},
      {"an empty database with another program's version", "PRAGMA user_version=7;",
       "another program"},
      {"another program's mark", std::string(kEarlierTable) + "PRAGMA application_id=1234;",
       "application id"},
      {"a store of a newer build", ours + "PRAGMA user_version=2;", "newer version"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    log_.Clear();
    // MakeDatabase closes its connection before returning, so the bytes read next are the finished
    // file. With no SQL there is no file and the copy is empty.
    if (!c.sql.empty()) MakeDatabase(file_, c.sql);
    const std::string before = ReadBytes(file_);

    if (!c.refusal.empty()) {
      try {
        Open();
        ADD_FAILURE() << "the store took " << file_;
      } catch (const SqlitePreferenceStore::InUse& error) {
        ADD_FAILURE() << error.what();
      } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
      }
      EXPECT_EQ(ReadBytes(file_), before);
      // Nothing beside it either: no lock file, no log, nothing moved aside.
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
      }
      // Comparing the whole list also catches leftovers with names that nobody thought of.
      EXPECT_EQ(names, std::vector<std::string>{file_.filename().string()});
      continue;
    }

    {
      auto store = Open();
      EXPECT_EQ(store->MovedAside(), std::nullopt);
      if (!c.sql.empty()) {
        // Marking an earlier store must keep its rows, here the 120 inserted by the case's SQL.
        EXPECT_EQ(Read(*store, "Money"), (Reading{true, 120, ""}));
      }
      store->SetInt("Tut", 1);
    }
    // QueryFile returns each column as text, so the id is compared in its decimal form.
    EXPECT_EQ(QueryFile(file_, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(SqlitePreferenceStore::ApplicationId)});
    // A store without a mark and a newly made one both end at version 1, the same as one already
    // marked.
    EXPECT_EQ(QueryFile(file_, "PRAGMA user_version"), std::vector<std::string>{"1"});
    EXPECT_EQ(Open()->GetInt("Tut"), 1);
  }
}

TEST_F(SqlitePreferenceStoreTest, CreatesMissingFolders) {
  // The file is placed two folders deep, below folders that do not exist yet, so the open has to
  // create the whole chain.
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
  // The second write changes the type of Money, so afterwards it reads as the text "eighty" with
  // int 0, and the 80 is gone.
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
  // True when the changed values must remain after run, false when the start values must be back.
  bool kept;
};

// Each case starts from the same values and makes the same net change, so two helpers can judge
// every outcome. The result is checked on the live store and again after reopening, which would
// reveal a difference between what the store remembers and what the file holds.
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
         // Reads inside an open scope already show its writes, although these are about to be
         // undone.
         ExpectChangedValues(s);
         scope.Rollback();
       },
       false},
      {"exception leaves the scope",
       [](PreferenceStore& s) {
         try {
           // The scope is destroyed while the exception unwinds, and it must then roll back,
           // whereas the same destructor commits when a scope ends normally.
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
           // The writes are split between the two scopes, so the expected values appear only if
           // both parts are kept.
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
           // Rolling back the inner scope undoes the outer one's writes too. The outer scope ends
           // normally here, yet Money must read 100 again and not "eighty".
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
           // An inner commit is provisional: the outer rollback below still removes these writes.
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
           // Locals are destroyed in reverse order, so the inner scope unwinds before the outer
           // one, and both see the exception.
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
      // This scope is left to end at the closing brace. It was declared after the store, so it is
      // destroyed first and commits 2 while the store is still open; the reopened store must then
      // read 2, not 1.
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

// Compares two views of the same moment: the store's own reads, which include pending writes, and
// a separate reader of the file, which sees committed data only.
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
    // The inner scope has ended by now, so the store must show 150 while the file still holds 100.
    EXPECT_EQ(store->GetInt("Money"), 150);
    // The database itself still has the state from before the outer scope.
    EXPECT_EQ(InFile(file_, "Money"), (Reading{true, 100, ""}));
    EXPECT_EQ(InFile(file_, "AchMoney"), kAbsent);
  }
  // The outer scope has just ended, and both writes of the inner one reach the file together.
  EXPECT_EQ(InFile(file_, "Money"), (Reading{true, 150, ""}));
  EXPECT_EQ(InFile(file_, "AchMoney"), (Reading{true, 1, ""}));
}

// ---------------------------------------------------------------------------------------------
// Failing writes

// Caps the size any file of this process may grow to, as a full disk would; writes past the cap
// fail instead of raising SIGXFSZ.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal is ignored before the limit is lowered, so there is no moment when a write past
    // the cap could kill the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved_;
    // Only the soft limit changes. The hard limit stays as it was, because an unprivileged process
    // could not raise it again afterwards.
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  // A copy would restore the limit and the handler a second time, possibly while another cap is
  // still in force.
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
  ~FileSizeCap() {
    // The steps are undone in reverse: the limit goes back first, and then the signal gets its old
    // handler.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

struct FailureCase {
  const char* name;
  // The length in bytes of the text that must not fit: 1 << 20 is 1 MiB and 16 << 20 is 16 MiB,
  // both far above the cap of 64 KiB.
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
         // The small writes around the big one would fit by themselves. They are there to show
         // that they disappear along with it when the commit fails.
         auto scope = s.Transaction();
         s.SetInt("Money", 90);
         s.SetString("EasySave", big);
         s.DeleteKey("Tut");
         scope.Commit();
       }},
      {"transaction too big to keep in memory", 16 << 20,
       [](PreferenceStore& s, const std::string& big) {
         // This case neither commits explicitly nor throws by itself, so the exception that the
         // test expects has to come from one of these writes while the scope is still open.
         auto scope = s.Transaction();
         s.SetInt("Money", 90);
         s.SetString("EasySave", big);
         s.DeleteKey("Tut");
       }},
      {"transaction scope ends on its own", 1 << 20,
       [](PreferenceStore& s, const std::string& big) {
         {
           // The inner braces end the scope before the throw below. If the exception passed
           // through the scope, it would roll back and the failing commit would not be tried.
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
    // These are written and committed before the cap applies, so they are the values that must be
    // readable after the failure.
    store->SetInt("Money", 100);
    store->SetString("EasySave", "board");
    store->SetInt("Tut", 1);
    {
      // The cap lives in its own block so that the limit is lifted before the checks and the later
      // writes.
      FileSizeCap cap(64 * 1024);
      EXPECT_THROW(c.write(*store, std::string(c.size, 'b')), std::runtime_error);
    }
    bool logged = false;
    for (const MemoryLog::Line& line : log_.Lines()) {
      // A single line must have both the error level and the path; two lines with one half each do
      // not count.
      logged = logged || (line.level == LogLevel::Error &&
                          line.text.find(file_.string()) != std::string::npos);
    }
    EXPECT_TRUE(logged) << "no error line names " << file_;
    // The failed transaction had set Money to 90 and deleted Tut, so these reads would expose
    // writes that stayed visible in the store without being in the file.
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
    // After reopening, the old values and the writes made since the failure must all be there,
    // which shows that no part of the failed write came back later.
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
    // The scope puts all the rows into one commit. It is destroyed before the store, so the commit
    // is done when the store closes, and the main file is read only after that.
    auto scope = store->Transaction();
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  std::string bytes = ReadBytes(scratch);
  // The path is free again for the next caller; only the bytes in memory are used from here on.
  fs::remove(scratch);
  return bytes;
}

struct BrokenCase {
  const char* name;
  std::function<std::string(const std::string& real)> bytes;
};

// Spoils every page after the first (the header and the schema): the file still opens.
std::string ScrambledPages(const std::string& bytes) {
  std::string scrambled = bytes;
  // Every seventh byte from offset 4096 onward is replaced by the low eight bits of i * 31. The
  // byte at 4096 becomes 0 and the one at 4103 becomes 217, while the first page stays as it was.
  for (std::size_t i = 4096; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(i * 31);
  return scrambled;
}

TEST_F(SqlitePreferenceStoreTest, ABrokenFileIsMovedAsideAndAFreshStoreStarts) {
  // The sample bytes are made before the loop, because each case empties the folder.
  const std::string real = RealDatabaseBytes(folder_ / "scratch.sqlite3", log_);
  // Scrambling needs pages after the first. The 400 texts take 16000 bytes and their keys 2290,
  // together 18290, which is already more than four pages of 4096 bytes.
  ASSERT_GT(real.size(), 4u * 4096u);
  // An earlier build's store, still with a rollback journal: switching it to WAL would rewrite
  // its header before it could be moved aside.
  MakeDatabase(folder_ / "earlier.sqlite3",
               std::string("PRAGMA page_size=4096;") + kEarlierTable +
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO prefs SELECT 'key' || i, NULL, hex(zeroblob(20)) FROM n;");
  // hex(zeroblob(20)) yields 40 characters for each row, so this database carries as much data as
  // the other sample.
  const std::string earlier = ReadBytes(folder_ / "earlier.sqlite3");
  ASSERT_GT(earlier.size(), 4u * 4096u);
  // The cases range from files that are not databases to ones whose damage lies deeper. An SQLite
  // header is 100 bytes long, so 60 bytes cut it short, and bytes 16 and 17 hold the page size,
  // which may not be zero. The scrambled files have a valid header, so the damage has to be found
  // beyond it.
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
      {"scrambled pages", [](const std::string& r) { return ScrambledPages(r); }},
      {"an earlier build's store with scrambled pages",
       [&](const std::string&) { return ScrambledPages(earlier); }},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    log_.Clear();
    const std::string original = c.bytes(real);
    WriteBytes(file_, original);

    auto store = Open();
    // key1 exists in both sample databases, so its absence shows that the store started afresh.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Money", 5);

    const std::vector<fs::path> aside = AsideFiles();
    // The checks below index the first entry, so the test has to stop here if the list is empty.
    ASSERT_EQ(aside.size(), 1u);
    // The moved file must equal the bytes written above exactly, so the open may not have altered
    // it before moving it.
    EXPECT_EQ(ReadBytes(aside[0]), original);
    EXPECT_EQ(store->MovedAside(), aside[0]);
    bool logged = false;
    for (const MemoryLog::Line& line : log_.Lines()) {
      // One error line has to name both paths, so that a reader of the log can connect the lost
      // file with its new place.
      logged = logged || (line.level == LogLevel::Error &&
                          line.text.find(file_.string()) != std::string::npos &&
                          line.text.find(aside[0].string()) != std::string::npos);
    }
    EXPECT_TRUE(logged) << "no error line names " << file_ << " and " << aside[0];

    store.reset();
    EXPECT_EQ(Open()->GetInt("Money"), 5);
    // The count is still one, so the fresh database was accepted on reopening and not moved aside
    // in its turn.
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
    // An empty text still creates a file, which is what the second case needs: a database of zero
    // bytes with a log next to it.
    WriteBytes(file_, c.database);
    WriteBytes(fs::path(file_.string() + "-wal"), "old log bytes");
    WriteBytes(fs::path(file_.string() + "-shm"), "old index bytes");
    auto store = Open();
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), c.database);
    // The companion's name is built from the new database name, because SQLite looks for a log
    // under the database's own name plus -wal.
    EXPECT_EQ(ReadBytes(fs::path(aside[0].string() + "-wal")), "old log bytes");
    // The index is rebuilt from the log whenever it is opened, so only its presence matters.
    EXPECT_TRUE(fs::exists(fs::path(aside[0].string() + "-shm")));
    store->SetString("CurrentHouse", "house3");
    store.reset();
    // The fresh store works and keeps its data, so the old log bytes did not get mixed into it.
    EXPECT_EQ(Open()->GetString("CurrentHouse"), "house3");
  }
}

TEST_F(SqlitePreferenceStoreTest, AnEarlierAsideFileIsNeverOverwritten) {
  // Both breakages fall within the same second, so their timestamped names would clash.
  WriteBytes(file_, "first broken file");
  Open()->SetInt("Money", 1);
  // The store from the line above is already closed, so this replaces its fresh database with a
  // second broken file under the same name.
  WriteBytes(file_, "second broken file");
  Open()->SetInt("Money", 2);
  std::vector<std::string> contents;
  for (const fs::path& aside : AsideFiles()) contents.push_back(ReadBytes(aside));
  // Directory order is unspecified, so the contents are sorted before the comparison.
  std::sort(contents.begin(), contents.end());
  // Had the second move reused the first name, only one text would be left.
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

struct UnwritableCase {
  const char* name;
  fs::path relativeFile;
  // A part of the path that the error must mention. For a blocked parent this is the plain file in
  // the way, not the database below it.
  std::string namedInMessage;
};

TEST_F(SqlitePreferenceStoreTest, AnUnwritablePlaceIsAClearError) {
  WriteBytes(folder_ / "plain-file", "a file where a folder should be");
  // This makes a folder with the database's own name, so the path exists but cannot be opened as a
  // file.
  fs::create_directories(folder_ / "a-folder" / "prefs.sqlite3");
  const std::vector<UnwritableCase> cases = {
      {"parent is a file", "plain-file/prefs.sqlite3", "plain-file"},
      {"grandparent is a file", "plain-file/sub/prefs.sqlite3", "plain-file"},
      {"the file is a folder", "a-folder/prefs.sqlite3", "a-folder/prefs.sqlite3"},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Open() uses file_, so each case redirects it to its own path inside the test folder.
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
  // A folder at the database's path is not treated like a broken file, so it must still be in its
  // place.
  EXPECT_TRUE(fs::is_directory(folder_ / "a-folder" / "prefs.sqlite3"));
}

}  // namespace
}  // namespace sparkhollow::platform
