#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services.h"
#include "platform/game_services_views.h"
#include "platform/log.h"

struct sqlite3;

namespace sparkhollow::platform {

// The game services of the desktop game: one local player, who counts as signed in once the
// game has started the services, with the achievements they unlocked and their best score on
// each leaderboard, kept in an SQLite file of their own beside the saved progress (or in memory
// when there is no folder for it). Every request is answered at once, on the calling thread.
// Reports made before the services start are held and sent, in order, when they start. The
// leaderboard and the achievements are shown by the views the game gives it.
//
// Not thread-safe: the game makes and uses it on its main thread only.
class LocalGameServices final : public GameServices {
 public:
  // The local date and time now (the engine's clock in the game, a fixed one in tests).
  using Clock = std::function<std::tm()>;

  // The record's name in the game's data folder.
  static constexpr std::string_view FileName = "game-services.sqlite3";

  // The record kept beside the preferences file `preferences` (the one --store names): the
  // same folder, named after it, so two stores in one folder keep two players.
  static std::filesystem::path FileBeside(const std::filesystem::path& preferences);

  // The name a new player gets: the system user's full name, else their login name, else
  // "Player".
  static std::string SystemPlayerName();

  // Opens the record at `file`, making it (and its folder) when needed; a new record's player is
  // named `playerName`. A file that is not a usable record is moved aside (never deleted) and a
  // fresh one made; when none can be written, the record is kept in memory for this run. Each of
  // these is said in `log`, which must outlive the client.
  static std::unique_ptr<LocalGameServices> Open(const std::filesystem::path& file,
                                                 std::string playerName, Log& log, Clock clock);

  // A record in memory only, for a game with no folder to keep progress in.
  static std::unique_ptr<LocalGameServices> InMemory(std::string playerName, Log& log, Clock clock);

  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;
  ~LocalGameServices() override;

  // The file the record is kept in; empty when it is kept in memory.
  const std::filesystem::path& File() const { return file_; }

  // Where ShowLeaderboard and ShowAchievements draw; null shows nothing (and says so in the log).
  // The views must outlive the client or be unset first.
  void SetViews(GameServicesViews* views) { views_ = views; }

  // The player's name, as the leaderboard shows it.
  const std::string& PlayerName() const { return playerName_; }

  // Renames the player (kept in the record); an empty name is refused and changes nothing.
  bool SetPlayerName(std::string name);

  // Every achievement reported so far, by id.
  std::vector<AchievementProgress> Achievements() const;

  // The player's best score on a leaderboard, with its date; nothing before the first score.
  std::optional<Score> BestScore(std::string_view leaderboardId) const;

  // False until SignIn; then true for the rest of the run.
  bool IsSignedIn() const override { return signedIn_; }
  // The records are kept on this computer: no internet needed.
  bool WorksOffline() const override { return true; }

  // Starts the services: the player is signed in, `done` learns it worked, and the reports held
  // until now are sent.
  void SignIn(Completion done) override;

  // Keeps the highest progress of the achievement; 100 or more unlocks it, dated now. A
  // progress that is not a number is refused. Held until the services start.
  void ReportProgress(std::string_view achievementId, double progress, Completion done) override;

  // Keeps the score when it beats the player's best on the leaderboard (dated now); a lower one
  // is accepted and changes nothing. Held until the services start.
  void ReportScore(std::string_view leaderboardId, std::int64_t score, Completion done) override;

  // The player's best on the leaderboard, the only row a local leaderboard has.
  void LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) override;

  // Opens the views of the leaderboard (with the player's best and its date) and of the
  // achievements (unlocked and locked).
  void ShowLeaderboard(std::string_view leaderboardId) override;
  void ShowAchievements() override;

 private:
  LocalGameServices(std::filesystem::path file, Log& log, Clock clock);

  // Opens the database (":memory:" for an empty file) and makes its tables; the reason when the
  // database cannot be used.
  std::optional<std::string> Connect(const std::string& playerName);
  void Disconnect();
  // Runs statements that return no rows; false (with the reason in `error`) when one fails.
  bool Execute(const char* sql, std::string* error = nullptr);
  std::string Now() const;
  bool StoreProgress(std::string_view achievementId, double progress);
  bool StoreScore(std::string_view leaderboardId, std::int64_t score);
  // Runs a report now when the services have started, else keeps it for SignIn.
  void WhenStarted(std::function<void()> report);

  std::filesystem::path file_;
  Log& log_;
  Clock clock_;
  sqlite3* db_ = nullptr;
  std::string playerName_;
  bool signedIn_ = false;
  std::vector<std::function<void()>> held_;
  GameServicesViews* views_ = nullptr;
};

}  // namespace sparkhollow::platform
