// The real program in windows of other shapes than a phone's: a wide one and a square one show
// the whole screen between bars, and a window resized while a level is open is drawn and clicked
// at its new size. Where the buttons are comes from the same scene on the headless engine at the
// window's size.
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
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

constexpr const char* kLevel = "3-5";  // a 9 x 9 board

// The game scene's layout in a window of one size.
struct Layout {
  std::map<std::string, platform::Vec2> places;  // object centres, in window pixels
  platform::PixelRect view;                      // where the game draws
  float pixelsPerUnit = 1;
};

Layout GameLayout(int width, int height) {
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path file = FreshFolder("window-shape-layout-" + CaseName()) / "layout.sqlite3";
  const auto store = platform::SqlitePreferenceStore::Open(file, log);
  store->SetInt(state::Keys::Tut.name, 1);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
  harness.Backend().screenSize = {static_cast<float>(width), static_cast<float>(height)};
  testing::TestServices app(harness.GetEngine());
  app.Register(harness.GetEngine(), "game", game::BuildGameScene);
  app.services.journey.level = kLevel;
  harness.Load("game");
  Layout layout;
  for (const char* name : {"MoneyLabel", "HelpBtn", "BackBtn", "ReshuffleBtn", "ClockwiseBtn"}) {
    layout.places[name] = harness.ScreenPoint(harness.Object(name));
  }
  layout.view = harness.GetEngine().View();
  layout.pixelsPerUnit = layout.view.size.x / 500;
  return layout;
}

bool Gold(int r, int g, int b) { return r > 200 && g > 160 && b < 120; }
bool ButtonBlue(int r, int g, int b) { return b > 150 && b > r + 70 && g > 70; }
bool Background(int r, int g, int b) {
  return std::abs(r - 14) <= 3 && std::abs(g - 23) <= 3 && std::abs(b - 48) <= 3;
}

// A box of `halfWidth` x `halfHeight` design units around a point, in pixels.
Box Around(platform::Vec2 point, float halfWidth, float halfHeight, float ppu) {
  return {static_cast<int>(point.x - halfWidth * ppu), static_cast<int>(point.y - halfHeight * ppu),
          static_cast<int>(point.x + halfWidth * ppu),
          static_cast<int>(point.y + halfHeight * ppu)};
}

// What a player must see of the level in a screenshot of a window laid out as `layout`: the
// coins in gold at the top, the bottom bar's blue buttons, and nothing drawn in the bars.
void ExpectWholeLevel(const fs::path& shot, const Layout& layout, int width, int height) {
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(PictureSize(shot), std::make_pair(width, height)) << "the whole window is drawn";
  const float ppu = layout.pixelsPerUnit;
  for (const auto& [name, place] : layout.places) {
    EXPECT_TRUE(place.x >= 0 && place.x < width && place.y >= 0 && place.y < height)
        << name << " at " << place.x << ", " << place.y << " is outside the window";
  }
  // The coin count is written rightwards from its place.
  const platform::Vec2 money = layout.places.at("MoneyLabel");
  const Box coins{static_cast<int>(money.x), static_cast<int>(money.y - 14 * ppu),
                  static_cast<int>(money.x + 40 * ppu), static_cast<int>(money.y + 14 * ppu)};
  EXPECT_GT(PixelShare(shot, Gold, coins), 0.03) << "the coin count's gold";
  for (const char* button : {"BackBtn", "ReshuffleBtn", "ClockwiseBtn"}) {
    EXPECT_GT(PixelShare(shot, ButtonBlue, Around(layout.places.at(button), 25, 25, ppu)), 0.2)
        << button << "'s blue";
  }
  const int bar = static_cast<int>(layout.view.topLeft.x) - 1;
  if (bar >= 4) {
    for (const Box box : {Box{0, 0, bar, height}, Box{width - bar, 0, width, height}}) {
      EXPECT_EQ(PixelShare(shot, Background, box), 1.0) << "a bar shows only the background";
    }
  }
}

TEST(WindowShapeTest, WideAndSquareWindowsShowTheWholeLevel) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1280, 720}, Case{800, 800}}) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(name);
    const Layout layout = GameLayout(c.width, c.height);
    GameWindow game(FreshFolder("window-shape-" + name));
    game.Start({"--level", kLevel}, c.width, c.height);
    game.WaitForScene("game");
    const fs::path shot = game.Screenshot();
    ExpectWholeLevel(shot, layout, c.width, c.height);
    KeepCopy(shot, "shape-" + name + ".png");
    EXPECT_TRUE(game.Stop());
  }
}

TEST(WindowShapeTest, AResizedWindowIsDrawnAndClickedAtItsNewSize) {
  const Layout wide = GameLayout(1280, 720);
  GameWindow game(FreshFolder("window-shape-resize"));
  game.Start({"--level", kLevel});
  game.WaitForScene("game");
  game.Resize(1280, 720);
  const fs::path shot = game.Screenshot();
  ExpectWholeLevel(shot, wide, 1280, 720);
  KeepCopy(shot, "shape-resized.png");
  // The back button where the wide window shows it leaves the level for its set's grid.
  const platform::Vec2 back = wide.places.at("BackBtn");
  game.Click(static_cast<int>(back.x), static_cast<int>(back.y));
  game.WaitForScene("levels");
  EXPECT_TRUE(game.Stop());
}

}  // namespace
}  // namespace sparkhollow::window
