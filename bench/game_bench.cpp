// What the game scene costs: starting a 9 x 9 level (cells created, level read, board drawn, every
// cell's first evaluation) and one turn from the tap to the lit board, on the headless engine,
// and the scene start in the SDL window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/buttons.h"
#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/engine/art_catalog.h"
#include "platform/engine/engine.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/sdl/sdl_backend.h"
#include "state/preference_keys.h"
#include "test_services.h"

namespace {

using namespace sparkhollow;

struct Setup {
  game::PortableRandomSource random;
  platform::SceneHarness harness{std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", nullptr,
                                 &random};
  testing::TestServices app{harness.GetEngine()};
  Setup() {
    app.Register(harness.GetEngine(), "game", game::BuildGameScene);
    // A player past the tutorial: a new one plays the tutorial level whatever level is chosen.
    state::Set(harness.GetEngine().Store(), state::Keys::Tut);
  }
};

void SceneStart9x9(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    setup.app.services.journey.level = "3-150";
    setup.harness.Load("game");
  }
}
BENCHMARK(SceneStart9x9)->Unit(benchmark::kMillisecond);

// The turns a benchmark's level goes up to before its history starts again.
constexpr std::size_t kLongGame = 300;

// The cell of the first square holding a piece that turns (no house, no station).
platform::SceneObject* FirstPiece(const game::Game& scene) {
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const Node* node = scene.session.board.At(r, c);
      if (node != nullptr && node->Type != NodeType::Host && node->Type != NodeType::Source)
        return scene.view.CellObject(r, c);
    }
  }
  return nullptr;
}

// A tap on a piece of a 9 x 9 board with animation off: the turn, its end, the power pass and the
// next frame's evaluation.
void OneTurn9x9(benchmark::State& state) {
  Setup setup;
  setup.app.services.journey.level = "3-150";
  setup.harness.Load("game");
  game::Game& scene = *setup.harness.Object("Game").Get<game::Game>();
  auto* buttons = FirstPiece(scene)->Get<game::Buttons>();
  for (auto _ : state) {
    scene.view.AnimDuration = 0;
    buttons->OnMouseDown();
    setup.harness.Step(2);
    // A level played for long: its undo history stays as long as a player's may grow.
    if (scene.session.TurnsMade() >= kLongGame) scene.session.EndHistory();
  }
}
BENCHMARK(OneTurn9x9)->Unit(benchmark::kMicrosecond);

// The same turn up to the lit board without drawing its two frames: the game's own work.
void OneTurnSteps9x9(benchmark::State& state) {
  Setup setup;
  setup.app.services.journey.level = "3-150";
  setup.harness.Load("game");
  game::Game& scene = *setup.harness.Object("Game").Get<game::Game>();
  auto* buttons = FirstPiece(scene)->Get<game::Buttons>();
  platform::Engine& engine = setup.harness.GetEngine();
  for (auto _ : state) {
    scene.view.AnimDuration = 0;
    buttons->OnMouseDown();
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    if (scene.session.TurnsMade() >= kLongGame) scene.session.EndHistory();
  }
}
BENCHMARK(OneTurnSteps9x9)->Unit(benchmark::kMicrosecond);

// A frame of a 9 x 9 board where nothing happens: the step of every object and the drawing.
void IdleFrame9x9(benchmark::State& state) {
  Setup setup;
  setup.app.services.journey.level = "3-150";
  setup.harness.Load("game");
  setup.harness.Step(10);
  for (auto _ : state) setup.harness.Step(1);
}
BENCHMARK(IdleFrame9x9)->Unit(benchmark::kMicrosecond);

// The same frame's steps without the drawing: what the game's own per-frame code costs.
void IdleStep9x9(benchmark::State& state) {
  Setup setup;
  setup.app.services.journey.level = "3-150";
  setup.harness.Load("game");
  setup.harness.Step(10);
  platform::Engine& engine = setup.harness.GetEngine();
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(IdleStep9x9)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same scene start in the SDL window, up to the first frame drawn and presented: the
// pictures of the board are rasterised on the first start and come from the cache afterwards,
// as they do when a player moves from level to level.
void SceneStart9x9Window(benchmark::State& state) {
  const platform::ArtCatalog art(std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art");
  platform::SdlBackendOptions options;
  options.fontFile = SPARKHOLLOW_FONT_FILE;
  options.vsync = false;
  options.software = state.range(0) != 0;
  platform::MemoryLog log;
  options.log = &log;
  platform::SdlBackend backend(art, options);
  game::PortableRandomSource random;
  platform::MemoryPreferenceStore store;
  platform::Engine engine({&backend, &log, &store, &random, &art});
  testing::TestServices app(engine);
  app.Register(engine, "game", game::BuildGameScene);
  app.services.journey.level = "3-150";
  const auto start = [&] {
    engine.LoadScene("game");
    engine.Frame(1.0f / 60);  // the load takes effect at the end of this frame
    engine.Frame(1.0f / 60);  // the new scene's objects start
    engine.Render();
  };
  start();  // the first start rasterises every picture once
  for (auto _ : state) start();
  state.SetLabel(options.software ? "software renderer" : "accelerated renderer");
}
BENCHMARK(SceneStart9x9Window)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
