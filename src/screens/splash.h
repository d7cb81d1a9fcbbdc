#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene.h"

namespace sparkhollow::screens {

// The controller of the scene "splash": waits half a second on the logo, then opens the main
// menu.
class Splash : public platform::ComponentOf<Splash> {
 public:
  // Draws the menu's pictures unseen after a tenth of a second and loads the menu at half a
  // second.
  void Start() override;
  // Opens the main menu.
  void Load();
};

// Builds the scene "splash": the logo and the game's name on the night colour.
void BuildSplashScene(platform::Scene& scene);

}  // namespace sparkhollow::screens
