// What moving between the screens costs in the SDL window: from the tap that asks for the next
// scene to its first frame presented (menu to level sets, level sets to the level grid, the grid
// to a level, the menu to the statistics), the level grid's start, which looks for up to 150
// level files, and the statistics read from a full store.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "board/daily_record.h"
#include "board/level_id.h"
#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/engine/art_catalog.h"
#include "platform/engine/engine.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/player_statistics.h"
#include "screens/scene_table.h"
#include "screens/splash.h"
#include "screens/stats_screen.h"
#include "state/preference_keys.h"
#include "test_services.h"

namespace {

using namespace sparkhollow;
namespace fs = std::filesystem;
namespace chrono = std::chrono;

void RegisterAll(platform::Engine& engine, testing::TestServices& app) {
  for (const screens::SceneEntry& scene : screens::AllScenes())
    app.Register(engine, std::string(scene.name), scene.build);
}

// A store past the tutorial with half of Normal done, on a temporary file.
std::unique_ptr<platform::SqlitePreferenceStore> PlayedStore(platform::Log& log) {
  const fs::path file = fs::temp_directory_path() / "sparkhollow-screens-bench.sqlite3";
  fs::remove(file);
  auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  store->SetInt(state::Keys::SetDone("Normal").name, 75);
  return store;
}

// Every level solved with a best time, every other one in par, thirty recent plays and a
// year of daily puzzles, on a temporary file.
std::unique_ptr<platform::SqlitePreferenceStore> FullStore(platform::Log& log) {
  const fs::path file = fs::temp_directory_path() / "sparkhollow-stats-bench.sqlite3";
  fs::remove(file);
  auto store = platform::SqlitePreferenceStore::Open(file, log);
  const auto transaction = store->Transaction();
  state::Set(*store, state::Keys::Tut);
  for (const LevelSet& set : AllLevelSets()) {
    state::Set(*store, state::Keys::SetDone(set.name), set.levelCount);
    for (int number = 1; number <= set.levelCount; ++number) {
      const std::string id = LevelId{set.value, number}.ToString();
      state::Set(*store, state::Keys::BestTime(id), 20 + number % 90);
      if (number % 2 == 0) state::Set(*store, state::Keys::InPar(id));
    }
  }
  std::string plays;
  for (int i = 0; i < 30; ++i) {
    plays += "E2-" + std::to_string(100000 + i) + " " + std::to_string(12 + i % 9) + " " +
             std::to_string(11 + i % 5) + " " + std::to_string(60 + i) + "\n";
  }
  state::Set(*store, state::Keys::RecentPlays, plays);
  DailyRecord daily;
  const chrono::local_days today{chrono::year{2026} / 12 / 24};
  for (int day = 0; day < 365; ++day) daily.MarkSolved(today - chrono::days{day});
  state::Set(*store, state::Keys::DailySolved, daily.Text());
  return store;
}

using StoreMaker = std::unique_ptr<platform::SqlitePreferenceStore> (*)(platform::Log&);

void SceneChange(benchmark::State& state, const std::string& from, const std::string& to,
                 StoreMaker makeStore = PlayedStore) {
  const platform::ArtCatalog art(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art");
  platform::SdlBackendOptions options;
  options.fontFile = SPARKHOLLOW_FONT_FILE;
  options.vsync = false;
  platform::MemoryLog log;
  options.log = &log;
  platform::SdlBackend backend(art, options);
  game::PortableRandomSource random;
  const auto store = makeStore(log);
  platform::Engine engine({&backend, &log, store.get(), &random, &art});
  testing::TestServices app(engine);
  app.services.journey.levelGridSet = Difficulties::Normal;
  app.services.journey.level = "2-76";
  RegisterAll(engine, app);
  const auto show = [&](const std::string& scene) {
    engine.LoadScene(scene);
    engine.Frame(1.0f / 60);  // the load takes effect at the end of this frame
    engine.Frame(1.0f / 60);  // the new scene's objects start
    engine.Render();
  };
  show(from);
  show(to);  // every picture of both screens rasterised once
  for (auto _ : state) {
    state.PauseTiming();
    show(from);
    state.ResumeTiming();
    show(to);
  }
}
BENCHMARK_CAPTURE(SceneChange, MenuToMap, std::string("main"), std::string("map"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChange, MapToLevels, std::string("map"), std::string("levels"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneChange, LevelsToGame, std::string("levels"), std::string("game"))
    ->Unit(benchmark::kMillisecond);
// With a full store: every level solved with a best time, half in par, thirty recent plays, a
// year of daily puzzles.
BENCHMARK_CAPTURE(SceneChange, MenuToStats, std::string("main"), std::string("stats"), FullStore)
    ->Unit(benchmark::kMillisecond);

// A scene built and started on the headless engine, without drawing: the level grid of a 150-level
// set (the 150 level files looked for and the buttons laid out), and the statistics of a full
// store.
void HeadlessSceneStart(benchmark::State& state, const std::string& scene, StoreMaker makeStore) {
  platform::MemoryLog log;
  const auto store = makeStore(log);
  game::PortableRandomSource random;
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  testing::TestServices app(harness.GetEngine());
  app.services.journey.levelGridSet = Difficulties::Normal;
  RegisterAll(harness.GetEngine(), app);
  for (auto _ : state) harness.Load(scene);
}
BENCHMARK_CAPTURE(HeadlessSceneStart, LevelGrid, std::string("levels"), PlayedStore)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeadlessSceneStart, Stats, std::string("stats"), FullStore)
    ->Unit(benchmark::kMillisecond);

// The statistics read from the full store, without a scene.
void StatsRead(benchmark::State& state) {
  platform::MemoryLog log;
  const auto store = FullStore(log);
  const chrono::local_days today{chrono::year{2026} / 12 / 24};
  for (auto _ : state) {
    screens::PlayerStatistics stats = screens::PlayerStatistics::Read(*store, log, today);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(StatsRead)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The level grid's look for the 150 level files of a set, alone.
void LevelFileChecks(benchmark::State& state) {
  const fs::path root(SPARKHOLLOW_ASSETS_DIR);
  for (auto _ : state) {
    int found = 0;
    for (int level = 1; level <= 150; ++level)
      found += fs::exists(root / LevelId{Difficulties::Normal, level}.FilePath()) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(LevelFileChecks)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The first move from the splash to the main menu of a run, pictures not yet rasterised but for
// what the splash itself drew while it waited (half a second of frames).
void SplashToMenuFirstTime(benchmark::State& state) {
  const platform::ArtCatalog art(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art");
  platform::MemoryLog log;
  const auto store = PlayedStore(log);
  game::PortableRandomSource random;
  for (auto _ : state) {
    state.PauseTiming();
    platform::SdlBackendOptions options;
    options.fontFile = SPARKHOLLOW_FONT_FILE;
    options.vsync = false;
    options.log = &log;
    auto backend = std::make_unique<platform::SdlBackend>(art, options);
    auto engine = std::make_unique<platform::Engine>(
        platform::EngineServices{backend.get(), &log, store.get(), &random, &art});
    auto app = std::make_unique<testing::TestServices>(*engine);
    RegisterAll(*engine, *app);
    for (const screens::SceneEntry& scene : screens::AllScenes())
      app->Register(*engine, std::string(scene.name), scene.build);
    engine->LoadScene("splash");
    for (int frame = 0; frame < 28; ++frame) {  // just under half a second at 60 frames a second
      engine->Frame(1.0f / 60);
      engine->Render();
    }
    state.ResumeTiming();
    engine->LoadScene("main");
    engine->Frame(1.0f / 60);
    engine->Frame(1.0f / 60);
    engine->Render();
    state.PauseTiming();
    app.reset();
    engine.reset();
    backend.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(SplashToMenuFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
