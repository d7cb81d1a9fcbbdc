#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "services/services.h"

namespace sparkhollow::screens {

// The controller of the scene "splash": waits half a second on the logo, then opens the main
// menu.
class Splash : public platform::ComponentOf<Splash> {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // Draws the menu's pictures unseen after a tenth of a second and loads the menu at half a
  // second.
  void Start() override;
  // Opens the main menu.
  void Load();
};

// Builds the scene "splash": the logo and the game's name on the night colour.
void BuildSplashScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
