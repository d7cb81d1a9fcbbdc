// What opening the statistics screen costs with a full store (every level solved with a best
// time, half of them in par, 30 recent plays, a year of daily puzzles): the numbers read from
// the store alone, the scene's start on the headless engine, and in the SDL window from the menu
// asking for it to its first frame presented.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "board/daily_record.h"
#include "board/level_id.h"
#include "game/portable_random_source.h"
#include "platform/engine/art_catalog.h"
#include "platform/engine/engine.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/menu.h"
#include "screens/player_statistics.h"
#include "screens/stats_screen.h"
#include "state/preference_keys.h"
#include "test_services.h"

namespace {

using namespace sparkhollow;
namespace fs = std::filesystem;
namespace chrono = std::chrono;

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

// The scene built and started on the headless engine, with its first frame drawn there.
void StatsSceneStart(benchmark::State& state) {
  platform::MemoryLog log;
  const auto store = FullStore(log);
  game::PortableRandomSource random;
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  testing::TestServices app(harness.GetEngine());
  app.Register(harness.GetEngine(), "stats", screens::BuildStatsScene);
  for (auto _ : state) harness.Load("stats");
}
BENCHMARK(StatsSceneStart)->Unit(benchmark::kMillisecond);

// In the SDL window: from the main menu asking for the statistics to their first frame
// presented, every picture rasterised once before.
void MenuToStats(benchmark::State& state) {
  const platform::ArtCatalog art(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art");
  platform::SdlBackendOptions options;
  options.fontFile = SPARKHOLLOW_FONT_FILE;
  options.vsync = false;
  platform::MemoryLog log;
  options.log = &log;
  platform::SdlBackend backend(art, options);
  game::PortableRandomSource random;
  const auto store = FullStore(log);
  platform::Engine engine({&backend, &log, store.get(), &random, &art});
  testing::TestServices app(engine);
  app.Register(engine, "main", screens::BuildMenuScene);
  app.Register(engine, "stats", screens::BuildStatsScene);
  const auto show = [&](const std::string& scene) {
    engine.LoadScene(scene);
    engine.Frame(1.0f / 60);  // the load takes effect at the end of this frame
    engine.Frame(1.0f / 60);  // the new scene's objects start
    engine.Render();
  };
  show("main");
  show("stats");
  for (auto _ : state) {
    state.PauseTiming();
    show("main");
    state.ResumeTiming();
    show("stats");
  }
}
BENCHMARK(MenuToStats)->Unit(benchmark::kMillisecond);

}  // namespace
