#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/game_services.h"
#include "services/services.h"

namespace sparkhollow::testing {

// The one services object of a test or a benchmark, on an engine's own services (its store, log
// and random source), with the shipped assets and the game services of a player who never signs
// in (a test may point `services.gameServices` at a scripted fake).
struct TestServices {
  explicit TestServices(platform::Engine& engine,
                        std::filesystem::path assets = SPARKHOLLOW_ASSETS_DIR)
      : offline(engine.GetLog()) {
    services.engine = engine.Services();
    services.gameServices = &offline;
    services.assets = std::move(assets);
  }

  // Registers a scene built on these services.
  void Register(platform::Engine& engine, const std::string& name,
                void (*build)(platform::Scene&, services::Services&)) {
    engine.RegisterScene(name, [this, build](platform::Scene& scene) { build(scene, services); });
  }

  platform::OfflineGameServices offline;
  services::Services services;
};

}  // namespace sparkhollow::testing
