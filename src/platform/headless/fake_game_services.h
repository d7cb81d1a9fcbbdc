#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game_services.h"

namespace sparkhollow::platform {

// A scripted game-services client for tests: it records every call in order and answers as the
// test tells it, either at once or when the test fires the held completions.
class FakeGameServices final : public GameServices {
 public:
  // What a recorded call asked for.
  enum class CallKind {
    SignIn = 0,
    ReportProgress = 1,
    ReportScore = 2,
    ShowLeaderboard = 3,
    ShowAchievements = 4,
    LoadScores = 5
  };

  // One recorded call: its kind, the id it named (empty when none) and the progress or score.
  struct Call {
    CallKind Kind;
    std::string Id;
    double Value = 0;
    bool operator==(const Call&) const = default;
  };

  // Whether a player counts as signed in; a successful sign-in also sets it.
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  // Whether the client takes reports without the internet, as a local one does (not by default).
  void SetWorksOffline(bool worksOffline) { worksOffline_ = worksOffline; }

  // Whether requests succeed (true at first).
  void SetSucceed(bool succeed) { succeed_ = succeed; }

  // The rows a successful LoadScores delivers (a failing one delivers none).
  void SetScores(std::vector<Score> scores) { scores_ = std::move(scores); }

  // When true, completions are held until the test fires them instead of running at once.
  void SetDeferred(bool deferred) { deferred_ = deferred; }

  // Every call so far, oldest first.
  const std::vector<Call>& Calls() const { return calls_; }

  // Forgets the recorded calls (held completions stay).
  void ClearCalls() { calls_.clear(); }

  // The number of held completions.
  std::size_t PendingCount() const { return pending_.size(); }

  // Fires the oldest held completion with the current succeed flag; false when none is held.
  bool CompleteNext();

  // Fires the oldest held completion with the given answer; false when none is held.
  bool CompleteNext(bool success);

  // Fires every held completion, oldest first, with the current succeed flag, including ones
  // that the completions themselves cause.
  void CompleteAll();

  bool IsSignedIn() const override { return signedIn_; }
  bool WorksOffline() const override { return worksOffline_; }
  void SignIn(Completion done) override;
  void ReportProgress(std::string_view achievementId, double progress, Completion done) override;
  void ReportScore(std::string_view leaderboardId, std::int64_t score, Completion done) override;
  // Recorded with the rows asked for as its value.
  void LoadScores(std::string_view leaderboardId, int rows, ScoresLoaded done) override;
  void ShowLeaderboard(std::string_view leaderboardId) override;
  void ShowAchievements() override;

 private:
  void Answer(Completion done);

  bool signedIn_ = false;
  bool worksOffline_ = false;
  bool succeed_ = true;
  bool deferred_ = false;
  std::vector<Call> calls_;
  std::vector<Score> scores_;
  std::deque<Completion> pending_;
};

// Prints a call kind's name, for test messages.
std::ostream& operator<<(std::ostream& out, FakeGameServices::CallKind kind);

// Prints a recorded call as {kind, "id", value}, for test messages.
std::ostream& operator<<(std::ostream& out, const FakeGameServices::Call& call);

}  // namespace sparkhollow::platform
