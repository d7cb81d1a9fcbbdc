// What the game scene costs: starting a 9 x 9 level (cells created, level read, board drawn, every
// cell's first evaluation) and one turn from the tap to the lit board, on the headless engine.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/buttons.h"
#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"

namespace {

using namespace sparkhollow;

struct Setup {
  game::PortableRandomSource random;
  platform::SceneHarness harness{std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", nullptr,
                                 &random};
  Setup() {
    game::Game::ResetStatics();
    game::Game::AssetsRoot = SPARKHOLLOW_ASSETS_DIR;
    harness.GetEngine().RegisterScene("game",
                                      [](platform::Scene& scene) { game::BuildGameScene(scene); });
  }
};

void SceneStart9x9(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    game::Game::LevelString = "3-150";
    setup.harness.Load("game");
  }
}
BENCHMARK(SceneStart9x9)->Unit(benchmark::kMillisecond);

// A tap on a piece of a 9 x 9 board with animation off: the turn, its end, the power pass and the
// next frame's evaluation.
void OneTurn9x9(benchmark::State& state) {
  Setup setup;
  game::Game::LevelString = "3-150";
  setup.harness.Load("game");
  platform::SceneObject* cell = nullptr;
  for (int r = 0; r < 9 && cell == nullptr; ++r) {
    for (int c = 0; c < 9 && cell == nullptr; ++c) {
      const Node* node = game::Game::GameField(r, c);
      if (node != nullptr && node->Type != NodeType::Host && node->Type != NodeType::Source) {
        cell = game::Game::CellObject(r, c);
      }
    }
  }
  auto* buttons = cell->Get<game::Buttons>();
  for (auto _ : state) {
    game::Game::AnimDuration = 0;
    buttons->OnMouseDown();
    setup.harness.Step(2);
  }
}
BENCHMARK(OneTurn9x9)->Unit(benchmark::kMicrosecond);

}  // namespace
