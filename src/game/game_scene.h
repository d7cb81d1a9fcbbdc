#pragma once

#include "platform/engine/scene.h"
#include "services/services.h"

namespace sparkhollow::game {

// Builds the scene "game": the camera, the board with its cell template, the top panel's labels,
// the dimming layer and the hint offer, and the Game controller, which lays out the level of
// Game::LevelString when the scene starts.
void BuildGameScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::game
