/*
 * Keeps one table of scene names and their builders, and registers each entry with the engine,
 * binding the services to its builder.
 */
#include "screens/scene_table.h"

#include <array>
#include <string>

#include "game/game_scene.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "screens/splash.h"
#include "screens/stats_screen.h"

namespace sparkhollow::screens {
namespace {

// The size must match the rows: a spare entry would have an empty name and a null builder.
constexpr std::array<SceneEntry, 8> kScenes{{
    {"splash", BuildSplashScene},
    {"main", BuildMenuScene},
    {"map", BuildMapScene},
    {"levels", BuildLevelsScene},
    {"game", game::BuildGameScene},
    {"shop", BuildShopScene},
    {"settings", BuildSettingsScene},
    {"stats", BuildStatsScene},
}};

}  // namespace

std::span<const SceneEntry> AllScenes() { return kScenes; }

void RegisterScenes(platform::Engine& engine, services::Services& services) {
  for (const SceneEntry& entry : kScenes) {
    // The services are captured by reference, so they must outlive every scene build.
    engine.RegisterScene(
        std::string(entry.name),
        [build = entry.build, &services](platform::Scene& scene) { build(scene, services); });
  }
}

}  // namespace sparkhollow::screens
