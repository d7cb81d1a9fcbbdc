// A player with a keyboard and no mouse in the real program's window: from the main menu through
// a pack and a set to the level grid and into a level, with Tab, the arrows and Enter, and the
// focus ring visible on the way.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "game/game.h"
#include "game/portable_random_source.h"
#include "platform/engine/box_collider.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/levels.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

// A level button's centre and collider size in a 540 x 960 window, from the same scene on the
// headless engine.
struct Tile {
  int x, y, width, height;
};

Tile LevelTile(const std::string& name) {
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path file = FreshFolder("window-keyboard-layout") / "layout.sqlite3";
  const auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  testing::TestServices app(harness.GetEngine());
  app.Register(harness.GetEngine(), "levels", screens::BuildLevelsScene);
  app.services.journey.levelGridSet = Difficulties::Normal;
  harness.Load("levels");
  platform::SceneObject& button = harness.Object(name);
  const platform::Vec2 centre = harness.ScreenPoint(button);
  const platform::Vec2 size = button.Get<platform::BoxCollider>()->size;
  const float unit =
      harness.GetEngine().WorldToScreen({1, 0}).x - harness.GetEngine().WorldToScreen({0, 0}).x;
  return {static_cast<int>(centre.x), static_cast<int>(centre.y), static_cast<int>(size.x * unit),
          static_cast<int>(size.y * unit)};
}

// The share of gold pixels (the ring's line) in thin strips just outside a tile's left and
// right sides, where the tile's own face draws nothing.
double GoldBesides(const fs::path& shot, const Tile& tile) {
  // The ring's gold and its pale centre line; the night sky and the tiles are blue.
  const auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && r - b > 40; };
  const int left = tile.x - tile.width / 2;
  const int right = tile.x + tile.width / 2;
  const Box leftStrip{left - 5, tile.y - 15, left - 1, tile.y + 15};
  const Box rightStrip{right + 1, tile.y - 15, right + 5, tile.y + 15};
  return (PixelShare(shot, gold, leftStrip) + PixelShare(shot, gold, rightStrip)) / 2;
}

TEST(WindowTest, AKeyboardPlayerWalksFromTheMenuToALevelWithAVisibleFocus) {
  const Tile first = LevelTile("Level1");
  const Tile second = LevelTile("Level7");
  GameWindow game(FreshFolder("window-keyboard"));
  {
    platform::MemoryLog log;
    const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
    store->SetInt(state::Keys::Tut.name, 1);  // the tutorial is behind this player
  }
  game.Start({});
  game.WaitForScene("splash");
  game.WaitForScene("main");
  game.Key("Tab");  // shows the focus on the play button
  game.Key("Return");
  game.WaitForScene("map");  // the focus starts on the first pack
  game.Key("Return");        // the pack opens within the screen, the focus on its first set
  std::this_thread::sleep_for(600ms);
  game.Key("Down");  // the second set: 7 x 7
  game.Key("space");
  game.WaitForScene("levels");
  const fs::path grid = game.Screenshot();
  ASSERT_FALSE(grid.empty());
  KeepCopy(grid, "keyboard-levels.png");
  // The ring stands round the level to play next, and round no other.
  EXPECT_GT(GoldBesides(grid, first), 0.5);
  EXPECT_LT(GoldBesides(grid, second), 0.05);
  game.Key("Return");
  game.WaitForScene("game");
  const fs::path level = game.Screenshot();
  KeepCopy(level, "keyboard-game.png");
  EXPECT_GT(DrawnShare(level), 0.05);
  EXPECT_TRUE(game.Stop());
}

}  // namespace
}  // namespace sparkhollow::window
