#pragma once

#include <span>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "services/services.h"

namespace sparkhollow::screens {

// One scene of the game: the name that loads it and what builds it on the services.
struct SceneEntry {
  std::string_view name;
  void (*build)(platform::Scene& scene, services::Services& services);
};

// Every scene the game plays in, the splash first: the one list the program, the tests, the
// fuzz targets and the benchmarks register. (The sprite gallery, a developer's page with its
// own inputs, is registered by the program beside them.)
std::span<const SceneEntry> AllScenes();

// Registers every scene of AllScenes with the engine, each built on `services`.
void RegisterScenes(platform::Engine& engine, services::Services& services);

}  // namespace sparkhollow::screens
