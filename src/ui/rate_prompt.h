#pragma once

#include <functional>
#include <vector>

#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"

namespace sparkhollow::ui {

// The prompt that asks the player to rate the game: its heading, a "rate" and a "not now"
// button, over the screen's dimming layer. One for the main menu and the game alike, so it opens
// and closes the same way on both: closed while it still grows, it stays closed.
class RatePrompt {
 public:
  // The prompt's panel "RateApp" and its three texts, once built.
  platform::SceneObject* panel = nullptr;
  platform::Label* header = nullptr;
  platform::Label* notNow = nullptr;
  platform::Label* rate = nullptr;

  // Builds the prompt in `scene` (tinted with the theme's colour through `tinted`); its buttons
  // and the back key call `onRate` and `onNotNow`.
  void Build(platform::Scene& scene, std::vector<platform::Sprite*>& tinted,
             std::function<void()> onRate, std::function<void()> onNotNow);
  // Grows the prompt over the dimming layer `fog`.
  void Open(platform::SceneObject* fog) const;
  // Takes the prompt away at once (a grow still running stops) and the dimming layer with it.
  void Close(platform::SceneObject* fog) const;
  // True while the prompt is shown or growing.
  bool Shown() const;
  // The prompt's objects after the scene was copied.
  void Remap(const platform::ObjectRemap& remap);
};

}  // namespace sparkhollow::ui
