#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services.h"

namespace sparkhollow::platform {

// An achievement as the local game services keep it: its game-services id, the highest progress
// reported (percent; 100 unlocks it) and when it was unlocked (local time, "YYYY-MM-DD HH:MM";
// empty while locked).
struct AchievementProgress {
  std::string id;
  double progress = 0;
  std::string unlocked;
  bool Unlocked() const { return progress >= 100; }
  bool operator==(const AchievementProgress&) const = default;
};

// The screens of the local game services, drawn by the layers that know the engine and the texts.
// The client hands them what it keeps; the views show it over the scene being played until the
// player closes them.
class GameServicesViews {
 public:
  virtual ~GameServicesViews() = default;

  // Opens the leaderboard `leaderboardId`: its top `scores`, best first, and the player's own
  // best (nothing when the player has no score there yet).
  virtual void ShowLeaderboard(std::string_view leaderboardId, const std::vector<Score>& scores,
                               const std::optional<Score>& playerBest) = 0;

  // Opens the achievements; `reported` holds every achievement the client has a record of (the
  // others are locked with no progress).
  virtual void ShowAchievements(const std::vector<AchievementProgress>& reported) = 0;
};

}  // namespace sparkhollow::platform
