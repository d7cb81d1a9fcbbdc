/*
 * Keeps one local player's achievements and best scores in SQLite, with a prepared statement made
 * and dropped inside each call. Open tries the given file, then a fresh file after moving the old
 * one aside, then memory, and each try goes through Connect, which sets db_ and playerName_ for
 * the methods that follow. Reports pass through WhenStarted, which holds them in held_ until
 * SignIn and from then on runs them at once. StoreProgress and StoreScore leave it to the SQL
 * whether a new value replaces the old one, so no value is read back first. Reads query the
 * database afresh, while the player's name comes from playerName_.
 */
#include "platform/store/local_game_services.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace sparkhollow::platform {

namespace {

namespace fs = std::filesystem;

// One player, the achievements by id and the best score per leaderboard. The player row is the
// only one of its table.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS player("
    "id INTEGER PRIMARY KEY CHECK(id = 1), name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements("
    "id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL, unlocked TEXT) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scores("
    "leaderboard TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, date TEXT NOT NULL) "
    "WITHOUT ROWID;";
// Reading every column once proves an older or foreign file has the tables we need.
constexpr const char* kCheckTables =
    "SELECT name FROM player LIMIT 0; SELECT id, progress, unlocked FROM achievements LIMIT 0; "
    "SELECT leaderboard, value, date FROM scores LIMIT 0;";
// OR IGNORE makes this a no-op when row 1 is there, so a stored name wins over the one passed at a
// later start.
constexpr const char* kNewPlayer = "INSERT OR IGNORE INTO player(id, name) VALUES(1, ?1)";
constexpr const char* kPlayerName = "SELECT name FROM player WHERE id = 1";
constexpr const char* kRename = "UPDATE player SET name = ?1 WHERE id = 1";
// Progress only grows, and the first unlock's date stays.
constexpr const char* kProgress =
    "INSERT INTO achievements(id, progress, unlocked) "
    "VALUES(?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 END) "
    "ON CONFLICT(id) DO UPDATE SET progress = max(progress, excluded.progress), "
    "unlocked = coalesce(unlocked, excluded.unlocked)";
// The date is NULL until the achievement reaches 100, and coalesce hands it on as an empty text.
constexpr const char* kAchievements =
    "SELECT id, progress, coalesce(unlocked, '') FROM achievements ORDER BY id";
// A score replaces the best only when it beats it.
constexpr const char* kScore =
    "INSERT INTO scores(leaderboard, value, date) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(leaderboard) DO UPDATE SET value = excluded.value, date = excluded.date "
    "WHERE excluded.value > scores.value";
constexpr const char* kBest = "SELECT value, date FROM scores WHERE leaderboard = ?1";

// Another copy of the game holding the write lock gets this long before a write gives up.
constexpr int kBusyTimeoutMs = 2000;

constexpr std::array<std::string_view, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

// A prepared statement, finalised when it goes.
class Statement {
 public:
  // A statement that fails to compile stays null, and Step then reports SQLITE_ERROR, so callers
  // need only look at the result of Step.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  // A copy would finalise the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  bool Ok() const { return statement_ != nullptr; }
  Statement& Bind(int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL instead of an
    // empty text. SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive
    // this call.
    sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  // Steps once: SQLITE_ROW, SQLITE_DONE or the error.
  int Step() { return statement_ != nullptr ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // Valid only after Step returned SQLITE_ROW. The text is copied because SQLite's pointer dies
  // with the next step or the finalise; a NULL column reads as empty.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

std::string Quoted(const fs::path& path) { return "\"" + path.native() + "\""; }

bool Exists(const fs::path& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link still counts as a taken name. A path
  // that cannot be examined counts as absent.
  return fs::exists(fs::symlink_status(path, ignored));
}

std::string Stamp(const std::tm& time, const char* format) {
  char text[32];
  // strftime returns 0 when the text and its terminator do not fit, and the buffer's contents are
  // then unspecified, so the result is empty.
  return std::strftime(text, sizeof text, format, &time) > 0 ? text : "";
}

// Renames a record and its side files out of the way; nothing is deleted. The new name, or
// nothing when a rename failed.
std::optional<fs::path> MoveAside(const fs::path& file, const std::tm& now) {
  // A record "a.sqlite3" moved on 9 March 2024 at 14:05:07 becomes
  // "a.sqlite3.broken-20240309-140507"; if that name is taken, the next one tried ends in "-2".
  fs::path aside = fs::path(file.native() + ".broken-" + Stamp(now, "%Y%m%d-%H%M%S"));
  // A POSIX rename silently replaces an existing target, so a free name has to be found first.
  for (int attempt = 2; Exists(aside); ++attempt)
    aside = fs::path(file.native() + ".broken-" + Stamp(now, "%Y%m%d-%H%M%S") + "-" +
                     std::to_string(attempt));
  std::error_code error;
  fs::rename(file, aside, error);
  for (std::string_view suffix : kSideSuffixes) {
    const fs::path side(file.native() + std::string(suffix));
    // The check of `error` stops the renames at the first failure and also preserves it, since a
    // later successful rename would clear it. When the main file could not be moved, its side
    // files therefore stay with it.
    if (!error && Exists(side))
      fs::rename(side, fs::path(aside.native() + std::string(suffix)), error);
  }
  if (error) return std::nullopt;
  return aside;
}

// Callers may pass no completion, and calling an empty std::function would throw.
void Answer(const GameServices::Completion& done, bool success) {
  if (done) done(success);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing

fs::path LocalGameServices::FileBeside(const fs::path& preferences) {
  // For "saves/preferences.sqlite3" this gives "saves/preferences-game-services.sqlite3": stem()
  // drops the folder and the last extension.
  return preferences.parent_path() / (preferences.stem().native() + "-" + std::string(FileName));
}

std::string LocalGameServices::SystemPlayerName() {
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  // The pointers in `entry` point into `buffer`, so every name is returned as a copy. A result of
  // 0 with a null `found` means the user has no entry; that case and an error, such as a buffer
  // too small, both go on to USER.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    // The full name is the first field of the comment ("Ada Lovelace,,,").
    const std::string comment = found->pw_gecos != nullptr ? found->pw_gecos : "";
    // Without a comma find gives npos, and substr then takes the whole comment.
    const std::string full = comment.substr(0, comment.find(','));
    if (!full.empty()) return full;
    if (found->pw_name != nullptr && *found->pw_name != '\0') return found->pw_name;
  }
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  return "Player";
}

LocalGameServices::LocalGameServices(fs::path file, Log& log, Clock clock)
    : file_(std::move(file)), log_(log), clock_(std::move(clock)) {}

LocalGameServices::~LocalGameServices() { Disconnect(); }

std::unique_ptr<LocalGameServices> LocalGameServices::Open(const fs::path& file,
                                                           std::string playerName, Log& log,
                                                           Clock clock) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<LocalGameServices> client(new LocalGameServices(file, log, std::move(clock)));
  std::error_code ignored;
  // The error can be ignored here: if the folder is still missing, Connect fails to open the file
  // and gives the reason.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
  std::optional<std::string> problem = client->Connect(playerName);
  if (problem && Exists(file)) {
    // The handle is closed before the rename, so no connection stays attached to the file that
    // moves away.
    client->Disconnect();
    if (const std::optional<fs::path> aside = MoveAside(file, client->clock_())) {
      log.Error("The game services' record " + Quoted(file) + " could not be read (" + *problem +
                "); moved it to " + Quoted(*aside) + " and started a fresh one");
      // The second result replaces the first: success clears `problem` and skips the fallback
      // below. When MoveAside fails, the first reason stays and leads to the fallback.
      problem = client->Connect(playerName);
    }
  }
  if (problem) {
    client->Disconnect();
    log.Warning("The game services' record " + Quoted(file) + " cannot be kept (" + *problem +
                "); this run's achievements and scores stay in memory only");
    // An empty path makes Connect choose ":memory:" and makes File() tell callers that nothing is
    // on disk.
    client->file_.clear();
    client->Connect(playerName);
  }
  return client;
}

std::unique_ptr<LocalGameServices> LocalGameServices::InMemory(std::string playerName, Log& log,
                                                               Clock clock) {
  std::unique_ptr<LocalGameServices> client(new LocalGameServices({}, log, std::move(clock)));
  client->Connect(playerName);
  return client;
}

// Returns nothing on success. A failure after the open leaves db_ set, so Open calls Disconnect
// before it connects again; otherwise the new handle would overwrite the old one and leak it.
std::optional<std::string> LocalGameServices::Connect(const std::string& playerName) {
  const std::string path = file_.empty() ? ":memory:" : file_.native();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // The message belongs to the handle, so it is copied before Disconnect closes it. SQLite
    // leaves the handle null only when it could not allocate one.
    std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Disconnect();
    return reason;
  }
  // Set before the first statement, so that setting up the journal and the tables can wait for a
  // lock too.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  std::string error;
  // An unlock must not be lost to a crash right after it: as durable as the progress itself.
  if (!Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", &error) ||
      !Execute(kCreateTables, &error) || !Execute(kCheckTables, &error)) {
    return error;
  }
  Statement create(db_, kNewPlayer);
  // SQLITE_DONE comes back whether the row was inserted or already there. An empty name is stored
  // as "Player".
  if (create.Bind(1, playerName.empty() ? std::string_view("Player") : playerName).Step() !=
      SQLITE_DONE) {
    return std::string(sqlite3_errmsg(db_));
  }
  // Reads the name back, as the insert may have been ignored: a player renamed to "Ada" stays
  // "Ada" even when `playerName` is "Bo".
  Statement name(db_, kPlayerName);
  if (name.Step() != SQLITE_ROW) return std::string(sqlite3_errmsg(db_));
  playerName_ = name.Text(0);
  return std::nullopt;
}

void LocalGameServices::Disconnect() {
  // Closing a null handle does nothing, so together with the reset below Disconnect may be called
  // repeatedly.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool LocalGameServices::Execute(const char* sql, std::string* error) {
  char* message = nullptr;
  // sqlite3_exec runs the statements in turn and stops at the first that fails.
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // Copied before the message is freed; freeing a null message is harmless.
  if (error != nullptr) *error = message != nullptr ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

std::string LocalGameServices::Now() const { return Stamp(clock_(), "%Y-%m-%d %H:%M"); }

// ---------------------------------------------------------------------------------------------
// The player and the record

bool LocalGameServices::SetPlayerName(std::string name) {
  if (name.empty()) return false;
  Statement rename(db_, kRename);
  // Updates the row that Connect made sure of. playerName_ changes only once this has succeeded,
  // so a failed write leaves memory and record in agreement.
  if (rename.Bind(1, name).Step() != SQLITE_DONE) {
    log_.Warning("The player's new name could not be kept: " + std::string(sqlite3_errmsg(db_)));
    return false;
  }
  playerName_ = std::move(name);
  return true;
}

std::vector<AchievementProgress> LocalGameServices::Achievements() const {
  std::vector<AchievementProgress> all;
  Statement select(db_, kAchievements);
  while (select.Step() == SQLITE_ROW)
    all.push_back({select.Text(0), select.Real(1), select.Text(2)});
  return all;
}

std::optional<Score> LocalGameServices::BestScore(std::string_view leaderboardId) const {
  Statement select(db_, kBest);
  if (select.Bind(1, leaderboardId).Step() != SQLITE_ROW) return std::nullopt;
  // The name is not stored with the score, so after a rename old scores show the new name.
  return Score{playerName_, select.Int(0), select.Text(1)};
}

bool LocalGameServices::StoreProgress(std::string_view achievementId, double progress) {
  Statement upsert(db_, kProgress);
  // Clamping turns 130 into 100, which unlocks, and -5 into 0. It would let a NaN through, which
  // is why ReportProgress refuses one beforehand.
  const int code =
      upsert.Bind(1, achievementId).Bind(2, std::clamp(progress, 0.0, 100.0)).Bind(3, Now()).Step();
  if (code == SQLITE_DONE) return true;
  log_.Warning("The achievement " + std::string(achievementId) +
               " could not be kept: " + sqlite3_errmsg(db_));
  return false;
}

bool LocalGameServices::StoreScore(std::string_view leaderboardId, std::int64_t score) {
  Statement upsert(db_, kScore);
  // SQLITE_DONE also covers a score the SQL turned down. With a best of 500, a 450 returns true
  // and changes nothing, a 500 keeps the earlier date, and a 620 replaces both value and date.
  if (upsert.Bind(1, leaderboardId).Bind(2, score).Bind(3, Now()).Step() == SQLITE_DONE)
    return true;
  log_.Warning("The score on " + std::string(leaderboardId) +
               " could not be kept: " + sqlite3_errmsg(db_));
  return false;
}

// ---------------------------------------------------------------------------------------------
// The requests

void LocalGameServices::WhenStarted(std::function<void()> report) {
  if (signedIn_) {
    report();
  } else {
    held_.push_back(std::move(report));
  }
}

void LocalGameServices::SignIn(Completion done) {
  // Set before `done` runs, so a report made from inside it is stored at once instead of joining
  // held_.
  signedIn_ = true;
  Answer(done, true);
  // A held report may report again (or sign in): take them off the list before they run.
  std::vector<std::function<void()>> held = std::move(held_);
  // A moved-from vector has no guaranteed contents; clearing it ensures that a second SignIn does
  // not send the same reports again.
  held_.clear();
  for (const std::function<void()>& report : held) report();
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double progress,
                                       Completion done) {
  // Refused at once, even before SignIn, so a bad value never waits in held_.
  if (std::isnan(progress)) {
    Answer(done, false);
    return;
  }
  // The id is copied into a string because the caller's view may be gone by the time a held report
  // runs. Capturing `this` works because the closure is held in this object's own list.
  WhenStarted([this, id = std::string(achievementId), progress, done = std::move(done)] {
    Answer(done, StoreProgress(id, progress));
  });
}

void LocalGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score,
                                    Completion done) {
  WhenStarted([this, id = std::string(leaderboardId), score, done = std::move(done)] {
    Answer(done, StoreScore(id, score));
  });
}

void LocalGameServices::LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) {
  // The one local player holds the one row there is.
  std::vector<Score> scores;
  // With zero or fewer rows the database is not asked, but `done` still gets its empty list.
  if (rows > 0) {
    if (std::optional<Score> best = BestScore(leaderboardId)) scores.push_back(std::move(*best));
  }
  if (done) done(scores);
}

void LocalGameServices::ShowLeaderboard(std::string_view leaderboardId) {
  if (views_ == nullptr) {
    log_.Info("Game services: no views to show the leaderboard " + std::string(leaderboardId));
    return;
  }
  // The views get the best score twice, as the list's only row and as the player's own; before the
  // first score the list is empty and `best` holds nothing.
  const std::optional<Score> best = BestScore(leaderboardId);
  views_->ShowLeaderboard(leaderboardId, best ? std::vector<Score>{*best} : std::vector<Score>{},
                          best);
}

void LocalGameServices::ShowAchievements() {
  if (views_ == nullptr) {
    log_.Info("Game services: no views to show the achievements");
    return;
  }
  views_->ShowAchievements(Achievements());
}

}  // namespace sparkhollow::platform
