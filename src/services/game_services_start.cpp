#include "services/game_services_start.h"

#include <exception>
#include <string>

namespace sparkhollow::services {

void StartGameServices(Services& services) {
  platform::GameServices* client = services.gameServices;
  if (client == nullptr) return;
  platform::Log& log = services.GetLog();
  try {
    if (client->IsSignedIn()) return;
    // The answer may come after the screen is gone: it only writes to the log.
    client->SignIn([&log](bool success) {
      log.Debug(success ? "Game services: signed in" : "Game services: sign-in failed");
    });
  } catch (const std::exception& error) {
    // A client that throws stays signed out; the buttons that need it sign in again.
    log.Debug(std::string("Game services: sign-in failed: ") + error.what());
  }
}

}  // namespace sparkhollow::services
