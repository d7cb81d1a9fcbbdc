// A player's trip through every screen in the real program's window: the splash, the main menu,
// the level sets, a pack, a set's level grid, a level, and back to the menu with the back key,
// then the shop and the settings and back, a screenshot on each screen. Where to click comes from
// the same scenes built on the headless engine at the window's size, so the test follows the real
// layout.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

struct Point {
  int x, y;
};

// Where the named buttons of each screen are in a 540 x 960 window.
std::map<std::string, Point> ButtonPlaces() {
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path file = FreshFolder("window-layout-" + CaseName()) / "layout.sqlite3";
  const auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  platform::Engine& engine = harness.GetEngine();
  testing::TestServices app(engine);
  app.Register(engine, "main", screens::BuildMenuScene);
  app.Register(engine, "map", screens::BuildMapScene);
  app.Register(engine, "levels", screens::BuildLevelsScene);
  std::map<std::string, Point> places;
  const auto place = [&](const std::string& scene, const std::vector<std::string>& names) {
    harness.Load(scene);
    for (const std::string& name : names) {
      const platform::Vec2 point = harness.ScreenPoint(harness.Object(name));
      places[scene + "/" + name] = {static_cast<int>(point.x), static_cast<int>(point.y)};
    }
  };
  place("main", {"PlayBtn", "ShopBtn", "SettingsBtn", "StatsBtn"});
  place("map", {"ClassicPackBtn", "NormalBtn"});
  app.services.journey.levelGridSet = Difficulties::Normal;
  place("levels", {"Level1"});
  return places;
}

// Runs the trip in one language and returns the screenshots by screen.
std::map<std::string, fs::path> Trip(const std::string& language) {
  const std::map<std::string, Point> places = ButtonPlaces();
  GameWindow game(FreshFolder("window-trip-" + language));
  {
    platform::MemoryLog log;
    const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
    store->SetInt(state::Keys::Tut.name, 1);  // the tutorial is behind this player
  }
  // The level played switches advertising on, and an interstitial now and then would come
  // between the screens and take a back key: this trip is about the screens, so it has none.
  const fs::path noAds = game.Folder() / "no-ads.json";
  std::ofstream(noAds) << R"({"ads": {"provider": "none"}})";
  std::map<std::string, fs::path> shots;
  game.Start({"--lang", language, "--settings", noAds.string()});
  const auto click = [&](const std::string& key) {
    const Point point = places.at(key);
    game.Click(point.x, point.y);
  };
  const auto back = [&] { game.Key("XF86Back"); };
  game.WaitForScene("splash");
  game.WaitForScene("main");  // the splash waits half a second
  shots["main"] = game.Screenshot();
  click("main/PlayBtn");
  game.WaitForScene("map");
  shots["map"] = game.Screenshot();
  click("map/ClassicPackBtn");  // the pack opens within the screen
  std::this_thread::sleep_for(600ms);
  shots["pack"] = game.Screenshot();
  click("map/NormalBtn");
  game.WaitForScene("levels");
  shots["levels"] = game.Screenshot();
  click("levels/Level1");
  game.WaitForScene("game");
  shots["game"] = game.Screenshot();
  back();
  game.WaitForScene("levels");
  shots["back-levels"] = game.Screenshot();
  back();
  game.WaitForScene("map");
  shots["back-pack"] = game.Screenshot();
  back();  // the pack closes within the screen
  std::this_thread::sleep_for(600ms);
  shots["back-map"] = game.Screenshot();
  back();
  game.WaitForScene("main");
  shots["back-main"] = game.Screenshot();
  // The shop, the settings and the statistics open from the menu and the back key brings the
  // menu again.
  const std::map<std::string, std::string> menuButtons{
      {"shop", "ShopBtn"}, {"settings", "SettingsBtn"}, {"stats", "StatsBtn"}};
  for (const auto& [screen, button] : menuButtons) {
    click("main/" + button);
    game.WaitForScene(screen);
    shots[screen] = game.Screenshot();
    back();
    game.WaitForScene("main");
  }
  shots["menu-again"] = game.Screenshot();
  EXPECT_TRUE(game.Stop());
  return shots;
}

// One trip per language, each a case of its own.
class ScreensTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreensTripTest, APlayerGoesThroughEveryScreenAndBackWithTheBackKey) {
  const std::string& language = GetParam();
  const std::map<std::string, fs::path> shots = Trip(language);
  for (const auto& [screen, shot] : shots) {
    ASSERT_FALSE(shot.empty()) << screen << " has no screenshot";
    EXPECT_GT(DrawnShare(shot), 0.05) << screen << " looks blank";
    KeepCopy(shot, "trip-" + language + "-" + screen + ".png");
  }
  // The pack panel differs from the pack list, and the level differs from its grid.
  EXPECT_NE(DrawnShare(shots.at("map")), DrawnShare(shots.at("pack")));
  EXPECT_NE(DrawnShare(shots.at("levels")), DrawnShare(shots.at("game")));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensTripTest, ::testing::Values("English", "Russian"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sparkhollow::window
