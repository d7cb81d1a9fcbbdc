/*
 * Ends each request inside the call that made it, so a completion runs before the caller gets
 * control back, while the two screen requests only write a log note.
 */
#include "platform/game_services.h"

#include <string>

namespace sparkhollow::platform {

namespace {

void Fail(const GameServices::Completion& done) {
  // Calling an empty std::function throws, so a caller that wants no answer may pass one.
  if (done) done(false);
}

}  // namespace

void OfflineGameServices::SignIn(Completion done) { Fail(done); }

void OfflineGameServices::ReportProgress(std::string_view, double, Completion done) { Fail(done); }

void OfflineGameServices::ReportScore(std::string_view, std::int64_t, Completion done) {
  Fail(done);
}

void OfflineGameServices::LoadScores(std::string_view, int, ScoresLoaded done) {
  if (done) done({});
}

void OfflineGameServices::ShowLeaderboard(std::string_view leaderboardId) {
  log_.Info("Game services offline: no leaderboard screen for " + std::string(leaderboardId));
}

void OfflineGameServices::ShowAchievements() {
  log_.Info("Game services offline: no achievements screen");
}

}  // namespace sparkhollow::platform
