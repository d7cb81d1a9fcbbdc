#pragma once

#include "services/services.h"

namespace sparkhollow::services {

// Starts the game-services client when it has not started yet, as the main menu and the settings
// screen do when they are made: the player is signed in, and the outcome goes to the debug log.
// Reports made before then are sent by the client as it starts.
void StartGameServices(Services& services);

}  // namespace sparkhollow::services
