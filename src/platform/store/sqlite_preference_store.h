#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/log.h"
#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sparkhollow::platform {

// The preference store kept in one SQLite database file (WAL journal, synchronous=FULL). Every row
// is also held in memory, so reads never touch the database; each write goes to the database at
// once and is durable when it returns (or when the outermost transaction scope commits). A
// transaction takes the database's write lock with its first write. When another program holds
// that lock past the busy timeout, the changes are kept in memory (reads return them) and written
// at the next chance: the next write or transaction (once a frame in the game), or the store's
// end. Nothing a player does is dropped for a busy database.
//
// One store at a time has a file: Open holds an exclusive lock on a lock file beside it until the
// store is destroyed, so a second copy of the game cannot overwrite the first one's progress. The
// file carries the game's mark (its application id and schema version in the header).
//
// Not thread-safe: the game creates and uses it on its main thread only. A PreferenceTransaction
// must end before the store is destroyed.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // The mark in the header of every progress database of this game (PRAGMA application_id).
  static constexpr std::int32_t ApplicationId = 0x53706b48;
  // The layout of the rows this build reads and writes (PRAGMA user_version).
  static constexpr std::int32_t SchemaVersion = 1;

  // Thrown by Open when another store (of this or another process) holds the file.
  class InUse final : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Opens the database at `file`, creating it and its folder when needed, after taking the
  // file's lock (InUse when another store holds it). A database of this game made before it
  // carried the mark is marked. A file of some other program (an SQLite database without the
  // mark and with other tables), or one made by a newer build, is refused with a
  // std::runtime_error and left exactly as it was. A file that is damaged or not a database is
  // moved aside (never deleted, never written first) with an Error line in `log`, and a fresh
  // database takes its place; MovedAside() names where it went. Throws std::runtime_error naming
  // the path and the reason when the folder or the file cannot be written.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, Log& log);

  // The name of the preferences database inside the game's data folder.
  static std::filesystem::path DefaultFile(const std::filesystem::path& folder);

  // The lock file beside `file` that the store on it holds while it is open. It is never deleted,
  // so every copy of the game locks the same file.
  static std::filesystem::path LockFile(const std::filesystem::path& file);

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
  ~SqlitePreferenceStore() override;

  // The database file this store reads and writes.
  const std::filesystem::path& File() const { return file_; }

  // Where Open moved a damaged file that stood at File(), for the player to be told; nothing
  // when the file was sound.
  const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

  // True when the key holds a value; answered from memory.
  bool HasKey(std::string_view key) const override;

  // What the key holds; answered from memory.
  StoredKind KindOf(std::string_view key) const override;

  // The key's integer, or 0; answered from memory.
  std::int32_t GetInt(std::string_view key) const override;

  // The key's text, or the empty text; answered from memory.
  std::string GetString(std::string_view key) const override;

  // Stores an integer; throws std::runtime_error, with reads still matching the database, when
  // the database refuses the write (disk full, I/O error). A database that stays locked by
  // another program is not a refusal: the change waits in memory.
  void SetInt(std::string_view key, std::int32_t value) override;

  // Stores a text; throws like SetInt when the database refuses the write.
  void SetString(std::string_view key, std::string_view value) override;

  // Removes the key; throws like SetInt when the database refuses the write.
  void DeleteKey(std::string_view key) override;

 protected:
  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;

 private:
  using Value = std::variant<std::int32_t, std::string>;

  // Hashes std::string and std::string_view alike so lookups by view allocate nothing.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  SqlitePreferenceStore(std::filesystem::path file, Log& log);

  // What Open found at the file, read without writing it.
  struct Inspection {
    // Why the file cannot be used and goes aside; nothing when it is sound.
    std::optional<std::string> broken;
    // The file already carries this build's mark.
    bool marked = false;
    // The file is a store of an earlier build, made before stores carried the mark.
    bool earlierBuild = false;
  };

  void Lock();
  void Unlock(bool removeIfMade);
  Inspection Inspect();
  std::optional<std::string> Connect();
  void Disconnect(bool checkpoint);
  int LoadRows();
  // Stores `value` (moved from) under the key, or deletes the key when it is null.
  void Write(std::string_view key, Value* value);
  // Runs the statement that stores or deletes one row; returns SQLite's code.
  int WriteRow(std::string_view key, const Value* value);
  // True for the codes of a database locked by another connection.
  static bool IsBusy(int code);
  // Starts a write transaction in the file, waiting the busy timeout only when `wait` is set.
  int BeginInFile(bool wait);
  void WarnBusy(std::string_view key);
  // Applies a change to what reads return and keeps it for the file.
  void Keep(std::string_view key, Value* value);
  // Writes the kept changes in one transaction; true when none are left.
  bool WriteKept(bool wait);
  void RememberPrevious(std::string_view key);
  void RestorePrevious();
  [[noreturn]] void Fail(std::string_view what, int code) const;

  std::filesystem::path file_;
  Log& log_;
  std::optional<std::filesystem::path> movedAside_;
  // The open lock file holding the exclusive lock; -1 when none is held.
  int lockFd_ = -1;
  // Set when this store made the lock file, so a refused file leaves nothing new beside it.
  bool lockCreated_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  ValueMap values_;
  // Inside a transaction: the value each touched key had before it (nullopt when it was absent).
  std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> previous_;
  bool inTransaction_ = false;
  // Set when the database dropped the open transaction on its own after a failed write.
  bool transactionLost_ = false;
  // The open transaction has begun in the file (at its first write).
  bool begun_ = false;
  // The open transaction could not begin in the file: its writes are kept in memory.
  bool keeping_ = false;
  // Changes not yet in the file, by key (nullopt: the key was removed), latest change only.
  std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> kept_;
  // The kept changes as they were when a keeping transaction began, for its rollback.
  std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> keptBefore_;
  // Why writing the kept changes last failed, so each reason is logged once.
  std::string keptFailure_;
};

}  // namespace sparkhollow::platform
