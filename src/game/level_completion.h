#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/board_view.h"
#include "game/coin_count_up.h"
#include "game/level_session.h"
#include "game/play_tally.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "services/services.h"
#include "ui/rate_prompt.h"

namespace sparkhollow::game {

// The whole sequence that follows a solved level, in order: the win's sound and the bottom bar
// put away, the play's turns, fewest and time recorded and shown, the session's completion (the
// score, the coins, the set's progress, the next level), the panel sliding up with its figures,
// the daily's streak, the bonus video, the rating prompt, the leaderboard and the achievements,
// then the interstitials' pacing and the promotion strip.
class LevelCompletion {
 public:
  // What the sequence plays on: the scene's engine (its objects are found by name), the
  // services, the session solved and the view that shows it, the rating prompt, the coins'
  // count-up and the label it counts on, and the scene's words, sounds and whether
  // advertisements can be asked for.
  struct Scene {
    std::function<platform::Engine&()> engine;
    services::Services* services = nullptr;
    LevelSession* session = nullptr;
    BoardView* view = nullptr;
    ui::RatePrompt* ratePrompt = nullptr;
    CoinCountUp* coins = nullptr;
    std::function<platform::Label*()> moneyLabel;
    std::function<std::string(std::string_view)> text;
    std::function<void(std::string_view)> effect;
    std::function<bool()> adsReachable;
  };
  void Bind(Scene scene) { scene_ = std::move(scene); }

  // Plays the sequence for the session's level, which has just been solved.
  void Run();
  // Its end: paces the interstitials and shows the promotion strip.
  void Finish();

 private:
  // The play's turns, fewest and time on the completion panel, stored for the level (a board the
  // game made itself joins the recent plays alone).
  SolvedPlay RecordSolvedPlay(const std::string& levelId);
  // Shows or hides an object of the scene by name.
  void Show(const char* name, bool visible) const;

  Scene scene_;
};

}  // namespace sparkhollow::game
