#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "ui/rate_prompt.h"

namespace sparkhollow::game {

class Tutorial;

// The panels over the game's board and the dimming layer under them: the help, the rating
// prompt, the tutorial's first note, the packs' explanations and the offers (earn coins, the
// hint), which of them is open, and the order in which a tap on the dimming layer closes them.
class GamePanels {
 public:
  // What the panels play on: the scene's engine (the panels are found by name), the rating
  // prompt, the tutorial (which keeps the dimming layer while it waits), the scene's sounds, and
  // what the tutorial's first note does when it closes.
  struct Scene {
    std::function<platform::Engine&()> engine;
    ui::RatePrompt* ratePrompt = nullptr;
    const Tutorial* tutorial = nullptr;
    std::function<void(std::string_view)> effect;
    std::function<void()> closeFirstNote;
  };
  void Bind(Scene scene) { scene_ = std::move(scene); }

  // True when a panel is open or opening: active, and a growing panel not shrinking away.
  static bool PanelOpen(const platform::SceneObject* panel);

  // The help panel over the dimmed board, and away again.
  void OpenHelp();
  void CloseHelp();
  // Closes the first open panel of the help panel, the rating prompt, the tutorial's first
  // panel and the packs' explanations; false when none of them was open.
  bool CloseInfoPanel();
  // Closes the first open panel of those above, else (outside the tutorial's waits) the open
  // hint offer or earn-coins panel and the dimming layer; true when it came to the offers.
  bool ClosePanel();

 private:
  // Shows or hides the dimming layer.
  void ShowFog(bool visible) const;

  Scene scene_;
};

}  // namespace sparkhollow::game
