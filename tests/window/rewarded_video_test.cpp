// A player earns coins with the game's own rewarded advertisement in the real program's window:
// on the level-set screen "+5" opens the earn-coins panel, the rewarded card counts down to its
// end, and the coins beside the score rise. Where to click comes from the same screen built on
// the headless engine at the window's size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

struct Place {
  int x, y;
};

Place PlaceOf(platform::SceneHarness& harness, std::string_view name) {
  const platform::Vec2 point = harness.ScreenPoint(harness.Object(name));
  return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

// The pixels of `box` that differ between two pictures of the same size.
long DifferingPixels(const fs::path& a, const fs::path& b, Box box) {
  SDL_Surface* first = IMG_Load(a.string().c_str());
  SDL_Surface* second = IMG_Load(b.string().c_str());
  long differing = -1;
  if (first != nullptr && second != nullptr && first->w == second->w && first->h == second->h) {
    SDL_Surface* x = SDL_ConvertSurfaceFormat(first, SDL_PIXELFORMAT_RGB24, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(second, SDL_PIXELFORMAT_RGB24, 0);
    differing = 0;
    for (int row = std::max(box.top, 0); row < std::min(box.bottom, x->h); ++row) {
      for (int col = std::max(box.left, 0); col < std::min(box.right, x->w); ++col) {
        const auto* p = static_cast<const Uint8*>(x->pixels) + row * x->pitch + col * 3;
        const auto* q = static_cast<const Uint8*>(y->pixels) + row * y->pitch + col * 3;
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++differing;
      }
    }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
  }
  if (first != nullptr) SDL_FreeSurface(first);
  if (second != nullptr) SDL_FreeSurface(second);
  return differing;
}

TEST(WindowTest, APlayerWatchesTheRewardedCardToItsEndAndTheCoinsRise) {
  // The level-set screen's "+5", the panel's watch button and the coins, at the window's size.
  game::PortableRandomSource random;
  platform::MemoryLog log;
  const fs::path layout = FreshFolder("window-rewarded-layout") / "layout.sqlite3";
  const auto layoutStore = platform::SqlitePreferenceStore::Open(layout, log);
  platform::SceneHarness harness(fs::path(SPARKHOLLOW_ASSETS_DIR) / "art", layoutStore.get(),
                                 &random);
  testing::TestServices app(harness.GetEngine());
  app.Register(harness.GetEngine(), "main", screens::BuildMenuScene);
  app.Register(harness.GetEngine(), "map", screens::BuildMapScene);
  harness.Load("main");
  const Place play = PlaceOf(harness, "PlayBtn");
  harness.Load("map");
  const Place earn = PlaceOf(harness, "EarnCoinsBtn");
  const Place coins = PlaceOf(harness, "MoneyLabel");
  harness.Object("WatchAdsPanel").localScale = {1, 1, 1};
  const Place watch = PlaceOf(harness, "WatchBtn");

  GameWindow game(FreshFolder("window-rewarded"));
  {
    const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
    store->SetInt(state::Keys::Tut.name, 1);
    store->SetInt(state::Keys::Money.name, 10);
  }
  // A short card, so the test waits less than a player would.
  const fs::path settings = game.Folder() / "ads.json";
  std::ofstream(settings) << R"({"ads": {"provider": "house", "loadDelaySeconds": 0.2,
                                          "failureRate": 0, "rewardedSeconds": 2}})";
  game.Start({"--settings", settings.string()});
  game.WaitForScene("splash");
  game.WaitForScene("main");
  game.Click(play.x, play.y);
  game.WaitForScene("map");
  std::this_thread::sleep_for(500ms);  // the video loads behind the screen
  const fs::path before = game.Screenshot();

  game.Click(earn.x, earn.y);
  std::this_thread::sleep_for(600ms);  // the panel grows
  game.Click(watch.x, watch.y);
  std::this_thread::sleep_for(400ms);
  const fs::path card = game.Screenshot();
  std::this_thread::sleep_for(2500ms);  // the card's countdown runs out
  const fs::path after = game.Screenshot();
  EXPECT_TRUE(game.Stop());

  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(card.empty());
  ASSERT_FALSE(after.empty());
  KeepCopy(before, "rewarded-before.png");
  KeepCopy(card, "rewarded-card.png");
  KeepCopy(after, "rewarded-after.png");
  // The card covers the screen while it plays, and is gone at its end.
  const Box middle{kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4};
  EXPECT_GT(DifferingPixels(before, card, middle), kWidth * kHeight / 16);
  EXPECT_LT(DifferingPixels(before, after, middle), kWidth * kHeight / 100);
  // The coins beside the score show more than before.
  const Box money{coins.x - 50, coins.y - 18, coins.x + 90, coins.y + 18};
  EXPECT_GT(DifferingPixels(before, after, money), 20);
  const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 15) << game.Log();
}

}  // namespace
}  // namespace sparkhollow::window
