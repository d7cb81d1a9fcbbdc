// The board of a 7 x 7 level as the real window draws it in each palette: the standard steel-blue
// dark pieces, the colour-blind palette's dim hollow ones, and high contrast's grey rims on near
// black. The screenshots are kept beside the test for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

constexpr const char* kLevel = "2-5";

// Where the board's squares stand in a window of the default size, from the top-left square's
// middle to the bottom-right one's, as the headless engine lays the scene out.
Box BoardBox() {
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path file = FreshFolder("window-palette-layout") / "layout.sqlite3";
  const auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  harness.Backend().screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
  testing::TestServices app(harness.GetEngine());
  app.Register(harness.GetEngine(), "game", game::BuildGameScene);
  app.services.journey.level = kLevel;
  harness.Load("game");
  const platform::Vec2 first = harness.ScreenPoint(harness.Object("11"));
  const platform::Vec2 last = harness.ScreenPoint(harness.Object("77"));
  return {static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(last.x),
          static_cast<int>(last.y)};
}

// The standard palette's unpowered lines.
bool SteelBlue(int r, int g, int b) {
  return b > 150 && r >= 95 && r <= 150 && g > 110 && b - r > 30 && b - r < 75;
}
// High contrast's unpowered rims.
bool Grey(int r, int g, int b) {
  return std::abs(r - g) < 8 && std::abs(g - b) < 8 && r >= 150 && r <= 200;
}
bool NearBlack(int r, int g, int b) { return r < 20 && g < 20 && b < 20; }

TEST(WindowTest, TheBoardIsDrawnInEachPalette) {
  struct Case {
    const char* name;
    int colorBlind, highContrast;
    bool steel, grey, black;
  };
  const Case cases[] = {{"standard", 0, 0, true, false, false},
                        {"colour-blind", 1, 0, false, false, false},
                        {"high-contrast", 0, 1, false, true, true}};
  const Box board = BoardBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWindow game(FreshFolder(std::string("window-palette-") + c.name));
    {
      platform::MemoryLog log;
      const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
      store->SetInt(state::Keys::Tut.name, 1);
      store->SetInt(state::Keys::ColorBlindPalette.name, c.colorBlind);
      store->SetInt(state::Keys::HighContrast.name, c.highContrast);
    }
    game.Start({"--level", kLevel});
    game.WaitForScene("game");
    const fs::path shot = game.Screenshot();
    ASSERT_FALSE(shot.empty());
    KeepCopy(shot, std::string("palette-") + c.name + ".png");
    const double steel = PixelShare(shot, SteelBlue, board);
    const double grey = PixelShare(shot, Grey, board);
    const double black = PixelShare(shot, NearBlack, board);
    if (c.steel) {
      EXPECT_GT(steel, 0.02) << "the dark pieces in steel blue";
    } else {
      EXPECT_LT(steel, 0.005) << "no steel-blue pieces";
    }
    if (c.grey) {
      EXPECT_GT(grey, 0.01) << "the dark pieces' grey rims";
    } else {
      EXPECT_LT(grey, 0.002);
    }
    if (c.black) {
      EXPECT_GT(black, 0.5) << "the board on near black";
    } else {
      EXPECT_LT(black, 0.05) << "the board on the night blue";
    }
    EXPECT_TRUE(game.Stop());
  }
}

}  // namespace
}  // namespace sparkhollow::window
