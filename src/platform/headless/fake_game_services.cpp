/*
 * Stands in for the game-services client in tests. Every request first records a Call, then hands
 * its completion to Answer, which runs it at once or, in deferred mode, puts it in pending_ until
 * CompleteNext or CompleteAll fires it. SignIn and LoadScores wrap the completion first, so their
 * effect on signedIn_ and the rows they deliver are settled when the answer fires, not when the
 * request is made. The two Show calls are only recorded.
 */
#include "platform/headless/fake_game_services.h"

#include <utility>

namespace sparkhollow::platform {

// Reads succeed_ when firing, so a SetSucceed made after the request still decides its answer.
bool FakeGameServices::CompleteNext() { return CompleteNext(succeed_); }

bool FakeGameServices::CompleteNext(bool success) {
  if (pending_.empty()) return false;
  // Taken off the queue before it runs, so a completion may start new requests.
  Completion done = std::move(pending_.front());
  pending_.pop_front();
  // An empty completion has held a place in the queue, so it is used up and counts as fired.
  if (done) done(success);
  return true;
}

void FakeGameServices::CompleteAll() {
  // Looks at the queue afresh each time round, so a completion that always defers another request
  // keeps this loop from ending.
  while (CompleteNext()) {
  }
}

void FakeGameServices::SignIn(Completion done) {
  calls_.push_back({CallKind::SignIn, "", 0});
  // The held completion captures this, so the fake must outlive it. The flag is set before done
  // runs, so done already sees the player signed in; a failure leaves the flag as it was.
  Answer([this, done = std::move(done)](bool success) {
    if (success) signedIn_ = true;
    if (done) done(success);
  });
}

void FakeGameServices::ReportProgress(std::string_view achievementId, double progress,
                                      Completion done) {
  calls_.push_back({CallKind::ReportProgress, std::string(achievementId), progress});
  Answer(std::move(done));
}

void FakeGameServices::ReportScore(std::string_view leaderboardId, std::int64_t score,
                                   Completion done) {
  calls_.push_back({CallKind::ReportScore, std::string(leaderboardId), static_cast<double>(score)});
  Answer(std::move(done));
}

void FakeGameServices::LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) {
  calls_.push_back({CallKind::LoadScores, std::string(leaderboardId), static_cast<double>(rows)});
  Answer([this, done = std::move(done)](bool success) {
    // Takes scores_ as it stands when fired, and all of it: the number of rows asked for is
    // recorded but does not shorten the list.
    if (done) done(success ? scores_ : std::vector<Score>{});
  });
}

void FakeGameServices::ShowLeaderboard(std::string_view leaderboardId) {
  calls_.push_back({CallKind::ShowLeaderboard, std::string(leaderboardId), 0});
}

void FakeGameServices::ShowAchievements() { calls_.push_back({CallKind::ShowAchievements, "", 0}); }

void FakeGameServices::Answer(Completion done) {
  if (deferred_) {
    // Empty completions are queued too, so PendingCount matches the number of requests waiting.
    pending_.push_back(std::move(done));
  } else if (done) {
    done(succeed_);
  }
}

std::ostream& operator<<(std::ostream& out, FakeGameServices::CallKind kind) {
  switch (kind) {
    case FakeGameServices::CallKind::SignIn:
      return out << "SignIn";
    case FakeGameServices::CallKind::ReportProgress:
      return out << "ReportProgress";
    case FakeGameServices::CallKind::ReportScore:
      return out << "ReportScore";
    case FakeGameServices::CallKind::ShowLeaderboard:
      return out << "ShowLeaderboard";
    case FakeGameServices::CallKind::ShowAchievements:
      return out << "ShowAchievements";
    case FakeGameServices::CallKind::LoadScores:
      return out << "LoadScores";
  }
  // Reached only by a value outside the enumerators, such as 9, which prints as CallKind(9).
  return out << "CallKind(" << static_cast<int>(kind) << ")";
}

std::ostream& operator<<(std::ostream& out, const FakeGameServices::Call& call) {
  return out << "{" << call.Kind << ", \"" << call.Id << "\", " << call.Value << "}";
}

}  // namespace sparkhollow::platform
