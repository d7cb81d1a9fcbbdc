#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/game_services.h"
#include "platform/game_services_views.h"
#include "services/services.h"

namespace sparkhollow::services {

// The leaderboard and the achievements of the local game services, drawn by the engine over the
// scene being played: a dimmed screen, a tall panel with a tab for each view, and a close button
// that the back key presses too. The views go with the scene they were opened over.
class GameServicesPanels final : public platform::GameServicesViews {
 public:
  // The object of each view at the scene's root.
  static constexpr std::string_view LeaderboardName = "LeaderboardView";
  static constexpr std::string_view AchievementsName = "AchievementsView";
  // The achievements shown on one page of their view.
  static constexpr int RowsPerPage = 6;
  // The scores the leaderboard view lists below the player's best.
  static constexpr int ScoreRows = 7;

  // Draws with `engine` in the texts and ids of `services`; the tabs ask `client` for the other
  // view. All three must outlive the panels.
  GameServicesPanels(platform::Engine& engine, const Services& services,
                     platform::GameServices& client)
      : engine_(engine), services_(services), client_(client) {}

  void ShowLeaderboard(std::string_view leaderboardId, const std::vector<platform::Score>& scores,
                       const std::optional<platform::Score>& playerBest) override;
  void ShowAchievements(const std::vector<platform::AchievementProgress>& reported) override;

  // Closes whichever view is open; false when none was.
  bool Close();

 private:
  platform::Engine& engine_;
  const Services& services_;
  platform::GameServices& client_;
};

// The achievements view's pages: every achievement of the game, unlocked ones first in the game's
// order, then the locked ones, six to a page.
class AchievementPages : public platform::ComponentOf<AchievementPages> {
 public:
  // One achievement as the view shows it.
  struct Row {
    std::string name;
    std::string about;
    bool unlocked = false;
    // The day it was unlocked ("YYYY-MM-DD"), or the "locked" text.
    std::string state;
  };
  // The labels and icon of one line of the page.
  struct Line {
    platform::SceneObject* object = nullptr;
    platform::Sprite* icon = nullptr;
    platform::Label* name = nullptr;
    platform::Label* about = nullptr;
    platform::Label* state = nullptr;
  };

  std::vector<Row> rows;
  std::vector<Line> lines;
  platform::Label* pageLabel = nullptr;
  platform::SceneObject* previous = nullptr;
  platform::SceneObject* next = nullptr;

  // The number of pages (at least one).
  int PageCount() const;
  // The page shown, from 0.
  int Page() const { return page_; }
  // Shows page `page` (kept within the pages).
  void ShowPage(int page);

 private:
  int page_ = 0;
};

}  // namespace sparkhollow::services
