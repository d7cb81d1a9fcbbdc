#pragma once

#include <string>

#include "game/level_session.h"
#include "game/play_tally.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "services/services.h"

namespace sparkhollow::game {

// The completion panel's part for the daily puzzle: the solved day counted for the day the
// puzzle belongs to, the streak it makes, and the "Share" button that copies a result which
// tells nothing of the board. The share button and the streak line stay hidden on every other
// level.
class DailyCompletion : public platform::ComponentOf<DailyCompletion> {
 public:
  // What the scene runs on: the store, the texts and the clock.
  services::Services* services = nullptr;
  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* ShareBtn = nullptr;
  // The completion's next button, whose place the share button takes.
  platform::SceneObject* NextBtn = nullptr;
  // The line under the completion's heading that names the streak.
  platform::Label* streakLbl = nullptr;
  // The text the share button copies, made when the puzzle is solved.
  std::string shareText;

  // The button and the streak line stay hidden until a daily puzzle is solved; the top bar
  // names the daily puzzle's day where a level's number stands.
  void Start() override;

  // The session's daily puzzle is solved in `play`: its day counts, the streak shows and the
  // share button appears. Nothing for any other level.
  void OnSolved(const LevelSession& session, const SolvedPlay& play);
  // The share button: the result goes to the clipboard, and a toast says so.
  void OnShare();

  void Remap(const platform::ObjectRemap& remap) override;
};

// Adds the object "DailyCompletion" to the scene, and the share button "DailyShareBtn" and the
// streak line "CompleteDailyLabel" to the completion panel, both hidden.
DailyCompletion& BuildDailyCompletion(platform::Scene& scene, platform::SceneObject& completePanel,
                                      services::Services& services);

}  // namespace sparkhollow::game
