// The desktop game services in the real program's window: an achievement earned before the
// services started reaches the player's record beside the progress at the first menu, and the
// leaderboard and the achievements open from the level grid and close with the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/store/local_game_services.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "services/game_services_panels.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

using platform::LocalGameServices;

struct Point {
  int x, y;
};

// Where the buttons of the way to the views are in a 540 x 960 window, from the same scenes
// built on the headless engine.
std::map<std::string, Point> Places() {
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path file = FreshFolder("window-game-services-layout") / "layout.sqlite3";
  const auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  platform::Engine& engine = harness.GetEngine();
  testing::TestServices app(engine);
  const auto client = LocalGameServices::InMemory("Ada", log, [] { return std::tm{}; });
  services::GameServicesPanels panels(engine, app.services, *client);
  client->SetViews(&panels);
  app.services.gameServices = client.get();
  app.Register(engine, "main", screens::BuildMenuScene);
  app.Register(engine, "map", screens::BuildMapScene);
  app.Register(engine, "levels", screens::BuildLevelsScene);
  std::map<std::string, Point> places;
  const auto place = [&](const std::string& key, const std::string& name) {
    const platform::Vec2 point = harness.ScreenPoint(harness.Object(name));
    places[key] = {static_cast<int>(point.x), static_cast<int>(point.y)};
  };
  harness.Load("main");
  place("PlayBtn", "PlayBtn");
  harness.Load("map");
  place("ClassicPackBtn", "ClassicPackBtn");
  place("NormalBtn", "NormalBtn");
  harness.Load("levels");
  place("LeaderboardBtn", "LeaderboardBtn");
  harness.Tap("LeaderboardBtn");
  harness.Step();
  place("AchievementsTab", "AchievementsTab");
  client->SetViews(nullptr);
  return places;
}

// The share of the bright gold of an open tab in a box round `centre`.
double GoldAround(const fs::path& shot, Point centre) {
  return PixelShare(shot, [](int r, int g, int b) { return r > 200 && g > 140 && b < 130; },
                    {centre.x - 40, centre.y - 10, centre.x + 40, centre.y + 10});
}

TEST(WindowTest, TheGameServicesKeepTheRecordBesideTheProgressAndShowItOverTheLevelGrid) {
  const std::map<std::string, Point> places = Places();
  GameWindow game(FreshFolder("window-game-services"));
  {
    platform::MemoryLog log;
    const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
    store->SetInt(state::Keys::Tut.name, 1);
    // Earned in a level opened straight from the command line, before any menu.
    store->SetInt(state::Keys::AchTips.name, 1);
  }
  const auto click = [&](const std::string& key) {
    game.Click(places.at(key).x, places.at(key).y);
  };
  game.Start({});
  game.WaitForScene("splash");
  game.WaitForScene("main");
  click("PlayBtn");
  game.WaitForScene("map");
  click("ClassicPackBtn");
  std::this_thread::sleep_for(600ms);
  click("NormalBtn");
  game.WaitForScene("levels");
  const fs::path grid = game.Screenshot();
  click("LeaderboardBtn");
  std::this_thread::sleep_for(300ms);
  const fs::path leaderboard = game.Screenshot();
  click("AchievementsTab");
  std::this_thread::sleep_for(300ms);
  const fs::path achievements = game.Screenshot();
  game.Key("Escape");
  std::this_thread::sleep_for(300ms);
  const fs::path closed = game.Screenshot();
  // The back key closed the view, not the grid: a second press leaves the grid.
  game.Key("Escape");
  game.WaitForScene("map");
  EXPECT_TRUE(game.Stop());
  for (const auto& [name, shot] : std::map<std::string, fs::path>{{"grid", grid},
                                                                  {"leaderboard", leaderboard},
                                                                  {"achievements", achievements},
                                                                  {"closed", closed}}) {
    ASSERT_FALSE(shot.empty()) << name;
    KeepCopy(shot, "game-services-" + name + ".png");
  }

  // Only the achievements' tab is bright while they are shown; the view's panel covers the grid.
  const Point tab = places.at("AchievementsTab");
  EXPECT_LT(GoldAround(grid, tab), 0.05);
  EXPECT_LT(GoldAround(leaderboard, tab), 0.05);
  EXPECT_GT(GoldAround(achievements, tab), 0.3);
  EXPECT_LT(GoldAround(closed, tab), 0.05);
  EXPECT_GT(std::abs(DrawnShare(leaderboard) - DrawnShare(grid)), 0.1);
  EXPECT_NEAR(DrawnShare(closed), DrawnShare(grid), 0.01);

  // The record beside the progress holds the achievement the first menu reported.
  platform::MemoryLog log;
  const auto record = LocalGameServices::Open(LocalGameServices::FileBeside(game.Store()), "", log,
                                              [] { return std::tm{}; });
  const std::vector<platform::AchievementProgress> kept = record->Achievements();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].id, "achievement_not_so_easy");
  EXPECT_TRUE(kept[0].Unlocked());
  const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
  EXPECT_EQ(store->GetInt(state::Keys::AchTips.name), 2);
}

}  // namespace
}  // namespace sparkhollow::window
