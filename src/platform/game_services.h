#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace sparkhollow::platform {

// One row of a leaderboard: who holds it (the player's name, which is also how the platform
// tells players apart), the score and when it was made (local time, "YYYY-MM-DD HH:MM").
struct Score {
  std::string player;
  std::int64_t value = 0;
  std::string date;
  bool operator==(const Score&) const = default;
};

// The game-services platform: the player's sign-in, achievements and the leaderboard. Reports end
// later on the main thread (or at once, for clients that answer synchronously) through their
// completion, which learns whether the platform took the report.
class GameServices {
 public:
  // Called once when a request ends; true when the platform accepted it.
  using Completion = std::function<void(bool success)>;
  // Receives the rows of a loaded leaderboard, best first; a load that failed delivers none.
  using ScoresLoaded = std::function<void(const std::vector<Score>& scores)>;

  virtual ~GameServices() = default;

  // True while a player is signed in to the platform.
  virtual bool IsSignedIn() const = 0;

  // True for a client that takes reports without the internet (one that keeps them on this
  // computer); a remote platform is reached only while the game is online.
  virtual bool WorksOffline() const { return false; }

  // Starts signing the player in; `done` learns whether it worked.
  virtual void SignIn(Completion done) = 0;

  // Reports an achievement's progress in percent (100 unlocks it) for the platform's id.
  virtual void ReportProgress(std::string_view achievementId, double progress, Completion done) = 0;

  // Submits a score to the leaderboard with the platform's id.
  virtual void ReportScore(std::string_view leaderboardId, std::int64_t score, Completion done) = 0;

  // Loads the top `rows` scores of all time of the leaderboard with this id, everybody's (the
  // public collection), best first; a load that fails, or a leaderboard nobody has a score on
  // yet, delivers none.
  virtual void LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) = 0;

  // Opens the platform's own screen of the leaderboard with this id.
  virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;

  // Opens the platform's own screen of the player's achievements.
  virtual void ShowAchievements() = 0;
};

// The desktop client for players without a game-services account: nobody is ever signed in,
// every request fails at once and the screens are not there, which the log says.
class OfflineGameServices final : public GameServices {
 public:
  // Writes its notes about missing screens to `log`, which must outlive this object.
  explicit OfflineGameServices(Log& log) : log_(log) {}

  // Always false.
  bool IsSignedIn() const override { return false; }

  // Reports failure at once.
  void SignIn(Completion done) override;

  // Reports failure at once.
  void ReportProgress(std::string_view achievementId, double progress, Completion done) override;

  // Reports failure at once.
  void ReportScore(std::string_view leaderboardId, std::int64_t score, Completion done) override;

  // Delivers no scores, at once.
  void LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) override;

  // Shows nothing; notes it in the log.
  void ShowLeaderboard(std::string_view leaderboardId) override;

  // Shows nothing; notes it in the log.
  void ShowAchievements() override;

 private:
  Log& log_;
};

}  // namespace sparkhollow::platform
