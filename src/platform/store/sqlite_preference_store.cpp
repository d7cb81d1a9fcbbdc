#include "platform/store/sqlite_preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace sparkhollow::platform {

namespace {

namespace fs = std::filesystem;

// One row per key; the CHECK keeps a key from holding an integer and a text at once.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, "
    "text_value TEXT, "
    "CHECK((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Another copy of the game holding the write lock gets this long before a write gives up.
constexpr int kBusyTimeoutMs = 2000;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

std::string QuotedKey(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

std::string Quoted(const fs::path& path) { return QuotedKey(path.native()); }

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.native() + std::string(suffix));
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// A file whose bytes are not a database, as opposed to a folder or disk that refuses us.
bool IsBrokenContent(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Codes after which the operating system's own reason says more than SQLite's text.
bool HasSystemReason(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
         primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

// Binds a text without copying; an empty view may have no data pointer, which SQLite would
// take for NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Steps a statement that returns no rows and makes it ready (and unbound) for its next use.
int StepOnce(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Makes sure the folder of `file` exists and can take new files.
void PrepareFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error)) {
      error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
      throw std::runtime_error("Cannot create the preferences folder " + Quoted(folder) + " for " +
                               Quoted(file) + ": " + error.message());
    }
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw std::runtime_error("Cannot write in the preferences folder " + Quoted(folder) + " for " +
                             Quoted(file) + ": " + std::strerror(errno));
  }
}

// A name beside `file` that neither an earlier broken database nor its side files use.
fs::path FreeAsideName(const fs::path& file) {
  const std::string base = file.native() + ".broken-" + LocalTimestamp();
  for (int attempt = 1;; ++attempt) {
    const fs::path candidate(attempt == 1 ? base : base + "-" + std::to_string(attempt));
    bool taken = Exists(candidate);
    for (std::string_view suffix : kSideSuffixes)
      taken = taken || Exists(WithSuffix(candidate, suffix));
    if (!taken) return candidate;
  }
}

// Renames the database and its side files out of the way; nothing is deleted.
fs::path MoveAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  std::error_code error;
  if (Exists(file)) fs::rename(file, aside, error);
  for (std::string_view suffix : kSideSuffixes) {
    if (error) break;
    // A stale log left at the old name would be replayed into the fresh database.
    const fs::path side = WithSuffix(file, suffix);
    if (Exists(side)) fs::rename(side, WithSuffix(aside, suffix), error);
  }
  if (error) {
    throw std::runtime_error("Cannot move the unreadable preferences database " + Quoted(file) +
                             " aside to " + Quoted(aside) + ": " + error.message());
  }
  return aside;
}

// A file Open will not use and has left as it was (another program's, or a newer build's).
class Refusal final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file, Log& log) {
  PrepareFolder(file);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, log));
  // Nothing of the file is read before the lock is held: a second copy stops here.
  store->Lock();
  std::optional<std::string> broken;
  try {
    broken = store->Connect();
  } catch (const Refusal&) {
    store->Disconnect(false);
    store->Unlock(true);
    throw;
  }
  if (!broken) return store;

  // Keep the broken file exactly as it was: it was only read, and no checkpoint may write into it
  // on the way out.
  store->Disconnect(false);
  const fs::path aside = MoveAside(file);
  log.Error("The preferences database " + Quoted(file) + " could not be read (" + *broken +
            "); moved it to " + Quoted(aside) + " and started a fresh one");
  store->movedAside_ = aside;
  broken = store->Connect();
  if (broken) {
    throw std::runtime_error("A fresh preferences database at " + Quoted(file) +
                             " could not be read either: " + *broken);
  }
  return store;
}

fs::path SqlitePreferenceStore::DefaultFile(const fs::path& folder) {
  return folder / "preferences.sqlite3";
}

fs::path SqlitePreferenceStore::LockFile(const fs::path& file) { return WithSuffix(file, ".lock"); }

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Log& log)
    : file_(std::move(file)), log_(log) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // The last chance for changes kept while another program held the database.
  if (db_ != nullptr && !kept_.empty() && !WriteKept(true)) {
    log_.Error("The preferences database " + Quoted(file_) + " stayed locked by another program; " +
               std::to_string(kept_.size()) + " preference changes kept in memory are lost");
  }
  Disconnect(true);
  Unlock(false);
}

// The lock is an advisory flock on a file of its own beside the database, never on the database:
// SQLite keeps its own POSIX locks on the database and its -shm file (and where flock is emulated
// with POSIX locks, as on NFS, one on the database would be dropped when SQLite closes a handle
// of it), and a damaged database is renamed away while the lock must go on covering the name.
// The lock ends with the process, so a killed game leaves nothing to clean up.
void SqlitePreferenceStore::Lock() {
  const fs::path lock = LockFile(file_);
  int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  lockCreated_ = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("Cannot open the lock file " + Quoted(lock) + " of " + Quoted(file_) +
                             ": " + std::strerror(errno));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    throw InUse("The progress in " + Quoted(file_) +
                " is in use by another copy of the game, which holds its lock " + Quoted(lock));
  }
  if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
    log_.Warning("The preferences database " + Quoted(file_) + " cannot be locked (" +
                 std::strerror(error) + "): a second copy of the game on it would not be stopped");
    return;
  }
  throw std::runtime_error("Cannot lock " + Quoted(lock) + " for " + Quoted(file_) + ": " +
                           std::strerror(error));
}

void SqlitePreferenceStore::Unlock(bool removeIfMade) {
  if (lockFd_ < 0) return;
  if (removeIfMade && lockCreated_) ::unlink(LockFile(file_).c_str());
  ::close(lockFd_);
  lockFd_ = -1;
}

namespace {

// Runs one statement to its end, keeping the first column of each row in `rows` (when given).
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (result != SQLITE_OK) return result;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::string Hex(std::int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(number));
  return text;
}

}  // namespace

SqlitePreferenceStore::Inspection SqlitePreferenceStore::Inspect() {
  Inspection found;
  // SQLite deletes a log found beside an empty database file. After a crash that log can be all
  // that is left of the player's progress, so the pair goes aside instead.
  std::error_code fileError;
  std::error_code logError;
  const auto fileSize = fs::file_size(file_, fileError);
  const auto logSize = fs::file_size(WithSuffix(file_, "-wal"), logError);
  if (!fileError && !logError && fileSize == 0 && logSize > 0) {
    found.broken = "the file is empty but its write-ahead log is not";
    return found;
  }
  if (fileError || fileSize == 0) return found;

  // Only read here: a file that turns out to be damaged or not ours must stay as it was.
  const bool hadLog = Exists(WithSuffix(file_, "-wal"));
  const bool hadIndex = Exists(WithSuffix(file_, "-shm"));
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE;
  int code = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) Fail("Cannot open the preferences database", code);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  auto check = [&](int result, std::string_view what) {
    if (result == SQLITE_OK) return true;
    if (!IsBrokenContent(result)) Fail(what, result);
    found.broken = sqlite3_errmsg(db_);
    return false;
  };
  auto refuse = [&](const std::string& reason) {
    Disconnect(false);
    // A reader of a WAL database makes an empty log and an index beside it; take back ours.
    std::error_code ignored;
    const fs::path log = WithSuffix(file_, "-wal");
    if (!hadLog && fs::file_size(log, ignored) == 0 && !ignored) {
      fs::remove(log, ignored);
      if (!hadIndex) fs::remove(WithSuffix(file_, "-shm"), ignored);
    }
    throw Refusal("Will not use " + Quoted(file_) + " as the game's progress: " + reason +
                  "; the file was left as it was");
  };

  // Reading the schema is the first real read of the file's bytes.
  std::vector<std::string> objects;
  if (!check(Query(db_,
                   "SELECT type || ' ' || name FROM sqlite_master "
                   "WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name",
                   &objects),
             "Cannot read the preferences database")) {
    return found;
  }
  std::vector<std::string> marks;
  if (!check(Query(db_, "PRAGMA application_id", &marks), "Cannot read the preferences database") ||
      !check(Query(db_, "PRAGMA user_version", &marks), "Cannot read the preferences database")) {
    return found;
  }
  const std::int32_t application = marks.size() == 2 ? std::stoi(marks[0]) : 0;
  const std::int32_t version = marks.size() == 2 ? std::stoi(marks[1]) : 0;
  std::vector<std::string> columns;
  if (!check(Query(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &columns),
             "Cannot read the preferences database")) {
    return found;
  }

  if (application == ApplicationId) {
    if (version > SchemaVersion) {
      refuse("it was made by a newer version of the game (its schema version is " +
             std::to_string(version) + ", this one knows " + std::to_string(SchemaVersion) +
             " and older)");
    }
    found.marked = version == SchemaVersion;
  } else if (application != 0) {
    refuse("it belongs to another program (its application id is " + Hex(application) +
           ", the game's is " + Hex(ApplicationId) + ")");
  } else if (objects.empty() && version == 0) {
    // What SQLite makes of a file with no tables: nothing to keep, nothing of anyone else's.
  } else if (objects == std::vector<std::string>{"table prefs"} &&
             columns == std::vector<std::string>{"key", "int_value", "text_value"} &&
             version == 0) {
    found.earlierBuild = true;
  } else {
    std::string tables;
    for (const std::string& object : objects) tables += (tables.empty() ? "" : ", ") + object;
    refuse("it is an SQLite database of another program (it holds " +
           (tables.empty() ? std::string("no tables") : tables) +
           (version != 0 ? ", schema version " + std::to_string(version) : std::string()) +
           ", and not the game's mark)");
  }

  // The full check: the quick one misses keys out of order, under which a write adds a second
  // row for its key instead of replacing the first, and the old value comes back on the next start.
  std::vector<std::string> verdict;
  if (!check(Query(db_, "PRAGMA integrity_check", &verdict),
             "Cannot check the preferences database")) {
    return found;
  }
  if (verdict.empty() || verdict.front() != "ok") {
    found.broken = "integrity check: " + (verdict.empty() ? std::string("no answer") : verdict[0]);
  }
  return found;
}

std::optional<std::string> SqlitePreferenceStore::Connect() {
  const Inspection found = Inspect();
  Disconnect(false);
  if (found.broken) return found.broken;

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
  int code = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) Fail("Cannot open the preferences database", code);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    throw std::runtime_error("Cannot write the preferences database " + Quoted(file_) +
                             ": the file is read-only");
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Broken bytes are the file's fault and send it aside; anything else is the folder's or the
  // disk's and is reported to the caller.
  std::optional<std::string> broken;
  auto check = [&](int result, std::string_view what) {
    if (result == SQLITE_OK) return true;
    if (!IsBrokenContent(result)) Fail(what, result);
    broken = sqlite3_errmsg(db_);
    return false;
  };

  std::vector<std::string> mode;
  if (!check(Query(db_, "PRAGMA journal_mode=WAL", &mode),
             "Cannot set up the preferences database")) {
    return broken;
  }
  if (mode.empty() || mode.front() != "wal") {
    log_.Warning("The preferences database " + Quoted(file_) + " keeps a " +
                 (mode.empty() ? std::string("different") : mode.front()) +
                 " journal: WAL could not be turned on");
  }
  if (!check(Query(db_, "PRAGMA synchronous=FULL", nullptr),
             "Cannot set up the preferences database")) {
    return broken;
  }
  if (found.marked) {
    if (!check(Query(db_, kCreateTable, nullptr), "Cannot create the preferences table")) {
      return broken;
    }
  } else {
    // The table and the mark come together: a file is never marked without its table.
    const std::string mark = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                             "; PRAGMA application_id=" + std::to_string(ApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(SchemaVersion) + "; COMMIT";
    code = sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!check(code, "Cannot create the preferences table")) return broken;
    if (found.earlierBuild) {
      log_.Info("The preferences database " + Quoted(file_) +
                " was made by an earlier version of the game; it now carries the game's mark");
    }
  }

  const std::array<std::pair<const char*, sqlite3_stmt**>, 5> statements = {{
      {kUpsert, &upsert_},
      {kDelete, &delete_},
      {"BEGIN IMMEDIATE", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_},
  }};
  for (const auto& [sql, statement] : statements) {
    code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    // A plain error here means a database of some other shape sits under our name.
    if ((code & 0xff) == SQLITE_ERROR) {
      return "not a preferences database of this game: " + std::string(sqlite3_errmsg(db_));
    }
    if (!check(code, "Cannot prepare the preferences database")) return broken;
  }
  code = LoadRows();
  if ((code & 0xff) == SQLITE_ERROR) {
    return "not a preferences database of this game: " + std::string(sqlite3_errmsg(db_));
  }
  if (!check(code, "Cannot read the preferences database")) return broken;
  return std::nullopt;
}

int SqlitePreferenceStore::LoadRows() {
  values_.clear();
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(select)) == SQLITE_ROW) {
    // Ask for the text before its length: the length is of the converted text.
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText != nullptr ? keyText : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    if (sqlite3_column_type(select, 2) != SQLITE_NULL) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      values_.insert_or_assign(
          std::move(key),
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
      continue;
    }
    const sqlite3_int64 number = sqlite3_column_int64(select, 1);
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      log_.Warning("The preference " + QuotedKey(key) + " holds " + std::to_string(number) +
                   ", which is not a 32-bit integer; it reads as absent");
      continue;
    }
    values_.insert_or_assign(std::move(key), static_cast<std::int32_t>(number));
  }
  if (code == SQLITE_DONE) code = SQLITE_OK;
  sqlite3_finalize(select);
  if (code != SQLITE_OK) values_.clear();
  return code;
}

void SqlitePreferenceStore::Disconnect(bool checkpoint) {
  for (sqlite3_stmt** statement : {&upsert_, &delete_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_ != nullptr) {
    if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  values_.clear();
  previous_.clear();
  kept_.clear();
  keptBefore_.clear();
  inTransaction_ = false;
  transactionLost_ = false;
  begun_ = false;
  keeping_ = false;
}

[[noreturn]] void SqlitePreferenceStore::Fail(std::string_view what, int code) const {
  std::string message = std::string(what) + " " + Quoted(file_) + ": ";
  message += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  const int systemError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
  if (HasSystemReason(code) && systemError != 0) {
    message += std::string(" (") + std::strerror(systemError) + ")";
  }
  // A transaction scope that ends in a destructor cannot pass the exception on; the log keeps it.
  log_.Error(message);
  throw std::runtime_error(message);
}

// ---------------------------------------------------------------------------------------------
// Reads

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

StoredKind SqlitePreferenceStore::KindOf(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return StoredKind::Absent;
  return std::holds_alternative<std::int32_t>(found->second) ? StoredKind::Int : StoredKind::Text;
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return 0;
  const auto* number = std::get_if<std::int32_t>(&found->second);
  return number != nullptr ? *number : 0;
}

std::string SqlitePreferenceStore::GetString(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return {};
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : std::string();
}

// ---------------------------------------------------------------------------------------------
// Writes

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  Value stored(value);
  Write(key, &stored);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  Value stored(std::in_place_type<std::string>, value);
  Write(key, &stored);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) { Write(key, nullptr); }

int SqlitePreferenceStore::WriteRow(std::string_view key, const Value* value) {
  sqlite3_stmt* statement = value != nullptr ? upsert_ : delete_;
  int code = BindText(statement, 1, key);
  if (code == SQLITE_OK && value != nullptr) {
    if (const auto* number = std::get_if<std::int32_t>(value)) {
      code = sqlite3_bind_int(statement, 2, *number);
      if (code == SQLITE_OK) code = sqlite3_bind_null(statement, 3);
    } else {
      code = sqlite3_bind_null(statement, 2);
      if (code == SQLITE_OK) code = BindText(statement, 3, std::get<std::string>(*value));
    }
  }
  if (code == SQLITE_OK) return StepOnce(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code;
}

void SqlitePreferenceStore::Write(std::string_view key, Value* value) {
  if (transactionLost_) {
    throw std::runtime_error("Cannot store the preference " + QuotedKey(key) + " in " +
                             Quoted(file_) +
                             ": its transaction was already rolled back after a failed write");
  }
  if (!inTransaction_ && !kept_.empty()) WriteKept(false);
  if (inTransaction_ && !begun_ && !keeping_) {
    // The transaction takes the write lock with its first write: a frame that writes nothing
    // never waits for another program. Changes still kept from before must land first, so the
    // transaction keeps its own too.
    const int code = kept_.empty() ? BeginInFile(true) : SQLITE_BUSY;
    if (IsBusy(code)) {
      if (kept_.empty()) WarnBusy(key);
      keeping_ = true;
      keptBefore_ = kept_;
    } else if (code != SQLITE_OK) {
      Fail("Cannot start a preferences transaction in", code);
    } else {
      begun_ = true;
    }
  }
  if (keeping_ || (!inTransaction_ && !kept_.empty())) {
    Keep(key, value);
    return;
  }
  if (inTransaction_) RememberPrevious(key);
  const int code = WriteRow(key, value);
  if (!inTransaction_ && IsBusy(code)) {
    WarnBusy(key);
    Keep(key, value);
    return;
  }
  if (code != SQLITE_OK) {
    // Some failures (a full disk, an I/O error) make SQLite drop the whole open transaction;
    // what reads return must follow it.
    if (inTransaction_ && sqlite3_get_autocommit(db_) != 0) {
      RestorePrevious();
      transactionLost_ = true;
      begun_ = false;
    }
    Fail("Cannot store the preference " + QuotedKey(key) + " in", code);
  }
  if (value != nullptr) {
    values_.insert_or_assign(std::string(key), std::move(*value));
  } else if (const auto found = values_.find(key); found != values_.end()) {
    values_.erase(found);
  }
}

// ---------------------------------------------------------------------------------------------
// Changes kept while another program holds the database

bool SqlitePreferenceStore::IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY; }

int SqlitePreferenceStore::BeginInFile(bool wait) {
  // A retry of kept changes must not hold up a frame; a first write waits as long as any.
  if (!wait) sqlite3_busy_timeout(db_, 0);
  const int code = StepOnce(begin_);
  if (!wait) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return code;
}

void SqlitePreferenceStore::WarnBusy(std::string_view key) {
  log_.Warning("The preferences database " + Quoted(file_) +
               " stayed locked by another program for " + std::to_string(kBusyTimeoutMs) +
               " ms; keeping " + QuotedKey(key) +
               " and what follows in memory, to be written at the next chance");
}

void SqlitePreferenceStore::Keep(std::string_view key, Value* value) {
  if (inTransaction_) RememberPrevious(key);
  std::optional<Value> change;
  if (value != nullptr) change = *value;
  kept_.insert_or_assign(std::string(key), std::move(change));
  if (value != nullptr) {
    values_.insert_or_assign(std::string(key), std::move(*value));
  } else if (const auto found = values_.find(key); found != values_.end()) {
    values_.erase(found);
  }
}

bool SqlitePreferenceStore::WriteKept(bool wait) {
  if (kept_.empty()) return true;
  int code = BeginInFile(wait);
  if (IsBusy(code)) return false;
  for (auto entry = kept_.begin(); code == SQLITE_OK && entry != kept_.end(); ++entry) {
    code = WriteRow(entry->first, entry->second ? &*entry->second : nullptr);
  }
  if (code == SQLITE_OK) code = StepOnce(commit_);
  if (code != SQLITE_OK) {
    if (sqlite3_get_autocommit(db_) == 0) StepOnce(rollback_);
    // Tried again at every frame: say it once for each new reason.
    const std::string reason = sqlite3_errstr(code);
    if (!IsBusy(code) && reason != keptFailure_) {
      log_.Error("Cannot write the " + std::to_string(kept_.size()) +
                 " preference changes kept in memory to " + Quoted(file_) + ": " + reason +
                 "; trying again at the next chance");
    }
    keptFailure_ = reason;
    return false;
  }
  log_.Info("Wrote the " + std::to_string(kept_.size()) + " preference changes kept in memory to " +
            Quoted(file_));
  kept_.clear();
  keptFailure_.clear();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Transactions

void SqlitePreferenceStore::BeginTransaction() {
  // The database is not touched until the first write; changes kept from an earlier busy spell
  // get their next chance here, once a frame.
  if (!kept_.empty()) WriteKept(false);
  previous_.clear();
  inTransaction_ = true;
  transactionLost_ = false;
  begun_ = false;
  keeping_ = false;
}

void SqlitePreferenceStore::CommitTransaction() {
  inTransaction_ = false;
  if (std::exchange(transactionLost_, false)) {
    previous_.clear();
    throw std::runtime_error("The preferences transaction in " + Quoted(file_) +
                             " was rolled back after a failed write; none of its writes were kept");
  }
  if (std::exchange(keeping_, false)) {
    previous_.clear();
    keptBefore_.clear();
    WriteKept(false);
    return;
  }
  if (!std::exchange(begun_, false)) {
    previous_.clear();
    return;
  }
  const int code = StepOnce(commit_);
  if (code != SQLITE_OK) {
    // Leave no transaction half open: the scope that asked for it has already ended.
    if (sqlite3_get_autocommit(db_) == 0) StepOnce(rollback_);
    if (IsBusy(code)) {
      // Its changes are still what reads return; they wait in memory for the next chance.
      for (const auto& [key, before] : previous_) {
        const auto found = values_.find(key);
        kept_.insert_or_assign(
            key, found != values_.end() ? std::optional<Value>(found->second) : std::nullopt);
      }
      previous_.clear();
      WarnBusy(kept_.empty() ? std::string_view() : std::string_view(kept_.begin()->first));
      return;
    }
    RestorePrevious();
    Fail("Cannot commit preferences to", code);
  }
  previous_.clear();
}

void SqlitePreferenceStore::RollbackTransaction() {
  inTransaction_ = false;
  transactionLost_ = false;
  if (std::exchange(keeping_, false)) {
    kept_ = std::move(keptBefore_);
    keptBefore_.clear();
    RestorePrevious();
    return;
  }
  begun_ = false;
  const int code = sqlite3_get_autocommit(db_) == 0 ? StepOnce(rollback_) : SQLITE_OK;
  RestorePrevious();
  if (code != SQLITE_OK) Fail("Cannot roll back preferences in", code);
}

void SqlitePreferenceStore::RememberPrevious(std::string_view key) {
  if (previous_.contains(key)) return;
  const auto found = values_.find(key);
  previous_.emplace(std::string(key),
                    found != values_.end() ? std::optional<Value>(found->second) : std::nullopt);
}

void SqlitePreferenceStore::RestorePrevious() {
  for (auto& [key, value] : previous_) {
    if (value) {
      values_.insert_or_assign(key, std::move(*value));
    } else if (const auto found = values_.find(key); found != values_.end()) {
      values_.erase(found);
    }
  }
  previous_.clear();
}

}  // namespace sparkhollow::platform
