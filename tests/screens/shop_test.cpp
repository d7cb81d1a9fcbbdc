/*
 * Checks buying and choosing looks in the shop, the panel offered when the coins run short, and
 * the way back out. SetUp builds one engine for the whole test; Open stores the coins and loads
 * the shop in it, so several calls are several visits. Between visits the store, the journey and
 * the calls recorded by the fakes carry on, and tests with several rounds reset what they need or
 * count on what remains. Results are read from the store, from the parts of each shop entry and
 * from the recorded calls.
 */
#include "screens/shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "game/game.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/fake_advertising.h"
#include "platform/headless/fake_game_services.h"
#include "platform/headless/scene_harness.h"
#include "platform/random_source.h"
#include "platform/store/sqlite_preference_store.h"
#include "services/localizations.h"
#include "services/sound.h"
#include "state/first_run_defaults.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "ui/back_key.h"

namespace sparkhollow::screens {
namespace {

using Call = platform::FakeGameServices::Call;
using CallKind = platform::FakeGameServices::CallKind;
using game::Game;
using services::Localizations;
using services::Music;
using services::Sound;
using state::Keys;

// Returns the lower bound whatever the seed, which keeps the runs alike.
class FixedRandom final : public platform::RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  std::int32_t Range(std::int32_t minInclusive, std::int32_t) override { return minInclusive; }
};

// The shop on the headless engine after a first menu start, with the sound object (so purchases
// and clicks can be told apart), stand-ins for the screens it returns to, a signed-in player
// online, and the game's advertising network.
class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Signed in from the start, so that tests can compare the recorded calls without a sign-in
    // among them.
    services.SetSignedIn(true);
    localizations = std::make_unique<Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / Localizations::Folder, "English", log, 5,
        "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, log);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("shop-" + test + ".sqlite3");
    // The file is named after the test and may be left over from an earlier run, with looks
    // already bought in it.
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, log);
    state::WriteFirstRunDefaults(*store, "2025-12-22");
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    platform::Engine& engine = harness->GetEngine();
    app = std::make_unique<testing::TestServices>(engine);
    app->services.texts = texts.get();
    app->services.gameServices = &services;
    app->services.internet = true;
    app->services.advertising = &ads;
    app->Register(engine, "shop", BuildShopScene);
    for (const char* name : {"main", "game", "map"})
      engine.RegisterScene(name, [](platform::Scene& scene) { scene.Create("Stand-in"); });
    Sound::Create(engine.PersistentRoot());
    ui::BackKey::Create(engine.PersistentRoot());
  }
  // The fakes for game services and advertising are declared after the app and the harness, so
  // without these resets they would be destroyed before the objects that point to them.
  void TearDown() override {
    app.reset();
    harness.reset();
  }

  // The coins are stored before the scene is loaded, so that the shop opens with them.
  void Open(int money) {
    store->SetInt(Keys::Money.name, money);
    harness->Load("shop");
  }

  // Finds a part below one entry, since the entries share part names such as Lock and Check.
  platform::Sprite& SpriteOf(const std::string& entry, const char* part) {
    return *harness->Object(entry).Find(part)->Get<platform::Sprite>();
  }
  bool Shown(std::string_view name) {
    platform::SceneObject* object = harness->Find(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // Reads the price's own switch, so the answer does not depend on whether the grid around it is
  // shown. Locks and check marks are switched by their sprite's enabled flag instead.
  bool PriceShown(const std::string& entry) {
    return harness->Object(entry).Find("Price")->ActiveSelf();
  }
  // A closing panel runs backwards and counts as closed even while it can still be seen. A factor
  // of 0 means it has not begun to open, which is why tests step some frames before they ask.
  bool EarnPanelOpen() {
    const auto* tween = harness->Object("WatchAdsPanel").Get<platform::ScaleTween>();
    return tween->Forward() && tween->Factor() > 0;
  }
  platform::AudioSource& EffectSource() {
    return *services::FindSound(harness->GetEngine())->Source();
  }
  // The clip the effect source holds, or an empty text when there is none, so a test can tell a
  // purchase from a plain click or from silence.
  std::string LastEffect() {
    return EffectSource().Playing() != nullptr ? EffectSource().Playing()->name : "";
  }
  // Looked up on each call, because loading the shop again makes a new object.
  Shop& TheShop() { return *harness->Object("Shop").Get<Shop>(); }

  platform::MemoryLog log;
  std::unique_ptr<Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  FixedRandom random;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
  platform::FakeGameServices services;
  platform::FakeAdvertising ads;
};

TEST_F(ShopTest, OpensOnTheHousesWithTheCoinsAndShowsEachLookAsOwnedOrLocked) {
  // Stored before Open, so the shop finds house4 already owned.
  store->SetInt(Keys::ShopEntry("house4").name, 1);
  Open(310);
  EXPECT_EQ(harness->Text("HeaderLabel"), "Shop");
  EXPECT_EQ(harness->Text("BtnHouses"), "Houses");
  EXPECT_EQ(harness->Text("BtnThemes"), "Themes");
  EXPECT_EQ(harness->Text("MoneyLabel"), "310");
  EXPECT_TRUE(Shown("HousesGrid"));
  EXPECT_FALSE(Shown("ThemesGrid"));
  EXPECT_EQ(harness->Object("BtnHouses").Get<platform::Sprite>()->spriteName, "btn_down");
  EXPECT_EQ(harness->Object("BtnThemes").Get<platform::Sprite>()->spriteName, "btn_up");

  // The free look: current, never locked.
  EXPECT_TRUE(SpriteOf("house0", "Check").enabled);
  EXPECT_FALSE(SpriteOf("house0", "Lock").enabled);
  EXPECT_FALSE(PriceShown("house0"));
  EXPECT_EQ(SpriteOf("house0", "Picture").spriteName, "5x5_building@2x");
  // An owned look: in colour, without lock or price, not current.
  EXPECT_EQ(SpriteOf("house4", "Picture").color, (platform::Color{1, 1, 1, 1}));
  EXPECT_FALSE(SpriteOf("house4", "Lock").enabled);
  EXPECT_FALSE(PriceShown("house4"));
  EXPECT_FALSE(SpriteOf("house4", "Check").enabled);
  // A locked look: grey, with its lock and price.
  EXPECT_EQ(SpriteOf("house5", "Picture").spriteName, "h5");
  EXPECT_NE(SpriteOf("house5", "Picture").color, (platform::Color{1, 1, 1, 1}));
  EXPECT_TRUE(SpriteOf("house5", "Lock").enabled);
  EXPECT_TRUE(PriceShown("house5"));
  EXPECT_EQ(harness->Object("house5").Find("PriceLabel")->Get<platform::Label>()->text, "125");
  // The free house0 counts along with house4.
  EXPECT_EQ(TheShop().openedHousCount, 2);
}

TEST_F(ShopTest, AHouseIsBoughtExactlyWhenTheCoinsReachItsPrice) {
  // The price is 125: exactly that much buys the house and leaves 0, while 124 leaves everything
  // as it was and opens the earn panel.
  struct Case {
    int money;
    bool bought;
  };
  for (const Case c : {Case{125, true}, Case{124, false}}) {
    SCOPED_TRACE(c.money);
    // The first round buys house3 and makes it current, so both are undone before the second.
    store->DeleteKey(Keys::ShopEntry("house3").name);
    state::Set(*store, Keys::CurrentHouse, "house0");
    Open(c.money);
    // Empties the effect source, so that a refused purchase can be seen to play nothing.
    EffectSource().Stop();
    harness->Tap("house3");
    // Lets the earn panel get under way, since EarnPanelOpen needs a factor above 0.
    harness->Step(30);
    EXPECT_EQ(state::Get(*store, Keys::Money), c.bought ? 0 : c.money);
    EXPECT_EQ(state::Has(*store, Keys::ShopEntry("house3")), c.bought);
    EXPECT_EQ(state::Get(*store, Keys::CurrentHouse), c.bought ? "house3" : "house0");
    EXPECT_EQ(harness->Text("MoneyLabel"), std::to_string(c.bought ? 0 : c.money));
    EXPECT_EQ(SpriteOf("house3", "Check").enabled, c.bought);
    EXPECT_EQ(SpriteOf("house0", "Check").enabled, !c.bought);
    EXPECT_EQ(SpriteOf("house3", "Lock").enabled, !c.bought);
    EXPECT_EQ(PriceShown("house3"), !c.bought);
    EXPECT_EQ(EarnPanelOpen(), !c.bought);
    EXPECT_EQ(Shown("FogPanel"), !c.bought);
    EXPECT_EQ(LastEffect(), c.bought ? "hint" : "");
  }
}

TEST_F(ShopTest, ChoosingAnOwnedHouseCostsNothing) {
  // Every look owned, the achievement not yet earned: only a purchase may earn it.
  for (int index = 1; index < Shop::HOUS_COUNT; ++index)
    store->SetInt(Keys::HouseEntry(index).name, 1);
  Open(500);
  // Starts with the look that is already current, then changes to another and back, so both a
  // repeated and a new choice are covered.
  for (const char* house : {"house0", "house2", "house0"}) {
    SCOPED_TRACE(house);
    harness->Tap(house);
    EXPECT_EQ(state::Get(*store, Keys::Money), 500);
    EXPECT_EQ(state::Get(*store, Keys::CurrentHouse), house);
    EXPECT_EQ(SpriteOf("house0", "Check").enabled, std::string(house) == "house0");
    EXPECT_EQ(SpriteOf("house2", "Check").enabled, std::string(house) == "house2");
    EXPECT_EQ(LastEffect(), "button");
    EXPECT_FALSE(EarnPanelOpen());
  }
  EXPECT_FALSE(store->HasKey(Keys::AchHouses.name)) << "only a purchase checks the achievement";
  EXPECT_TRUE(services.Calls().empty());
}

TEST_F(ShopTest, OnlyTheNinthHouseEarnsTheHousesAchievement) {
  // Six stored looks and the free house0 make seven owned, so house7 is the eighth and house8 the
  // ninth.
  for (int index = 1; index <= 6; ++index) store->SetInt(Keys::HouseEntry(index).name, 1);
  // Visits count the owned looks again each time; a purchase must count them afresh.
  Open(1000);
  // Leaving and opening again makes a second visit. A count that ran on from the first would stand
  // at 14 and not at 7.
  harness->Load("main");
  // Exactly enough for two houses at 125.
  Open(250);
  harness->Tap("house7");
  EXPECT_FALSE(store->HasKey(Keys::AchHouses.name)) << "eight looks earn nothing";
  EXPECT_TRUE(services.Calls().empty());
  harness->Tap("house8");
  EXPECT_EQ(state::Get(*store, Keys::AchHouses), 2) << "earned and confirmed";
  // The whole list is compared, so the ninth house must report the achievement once and nothing
  // else.
  EXPECT_EQ(services.Calls(),
            (std::vector<Call>{{CallKind::ReportProgress, "achievement_purposeful", 100}}));
  EXPECT_EQ(Shop::HOUS_COUNT, 9);
}

TEST_F(ShopTest, ABoughtThemeDressesTheShopAtOnceAndTheFreeOneComesBackFree) {
  // Exactly the price of the second theme, so any later charge would show.
  Open(250);
  harness->Tap("BtnThemes");
  EXPECT_TRUE(Shown("ThemesGrid"));
  EXPECT_FALSE(Shown("HousesGrid"));
  EXPECT_EQ(harness->Object("BtnThemes").Get<platform::Sprite>()->spriteName, "btn_down");
  EXPECT_EQ(harness->Object("BtnHouses").Get<platform::Sprite>()->spriteName, "btn_up");
  EXPECT_FALSE(Shown("Theme2"));

  harness->Tap("theme2");
  EXPECT_EQ(state::Get(*store, Keys::Money), 0);
  EXPECT_EQ(state::Get(*store, Keys::CurrentTheme), "theme2");
  // The scene has not been loaded again, so the purchase itself must have changed the background.
  EXPECT_TRUE(Shown("Theme2"));
  EXPECT_TRUE(SpriteOf("theme2", "Check").enabled);
  EXPECT_FALSE(SpriteOf("theme2", "Lock").enabled);
  EXPECT_FALSE(PriceShown("theme2"));
  EXPECT_FALSE(SpriteOf("theme1", "Check").enabled);

  // No coins are left at this point, so the switch works only if the free theme costs nothing.
  harness->Tap("theme1");
  EXPECT_EQ(state::Get(*store, Keys::Money), 0);
  EXPECT_EQ(state::Get(*store, Keys::CurrentTheme), "theme1");
  EXPECT_FALSE(Shown("Theme2"));
  EXPECT_TRUE(SpriteOf("theme1", "Check").enabled);
  // Going back to the free theme does not give up the bought one.
  EXPECT_TRUE(state::Has(*store, Keys::ShopEntry("theme2")));

  harness->Tap("BtnHouses");
  EXPECT_TRUE(Shown("HousesGrid"));
  EXPECT_FALSE(Shown("ThemesGrid"));
}

TEST_F(ShopTest, AThemeNeedsItsFullPrice) {
  // One coin short of the price.
  Open(249);
  harness->Tap("BtnThemes");
  harness->Tap("theme2");
  harness->Step(30);
  EXPECT_EQ(state::Get(*store, Keys::Money), 249);
  EXPECT_EQ(state::Get(*store, Keys::CurrentTheme), "theme1");
  EXPECT_FALSE(state::Has(*store, Keys::ShopEntry("theme2")));
  EXPECT_FALSE(Shown("Theme2"));
  EXPECT_TRUE(EarnPanelOpen());
}

TEST_F(ShopTest, TheEarnCoinsPanelAsksForAVideoOrJustCloses) {
  struct Case {
    const char* how;
    std::function<void()> close;
    int videos;
  };
  const Case cases[] = {
      {"close button", [this] { harness->Tap("CloseEarnBtn"); }, 0},
      {"back key", [this] { harness->Back(); }, 0},
      {"watch button", [this] { harness->Tap("WatchBtn"); }, 1},
      {"beside the panel",
       [this] {
         // Presses and releases at a point outside the panel, with a step after each so that the
         // engine sees them in separate frames.
         harness->PressAt({0, -300});
         harness->Step();
         harness->ReleaseAt({0, -300});
         harness->Step();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // With no coins, tapping a locked house is certain to open the panel.
    Open(0);
    harness->Tap("house1");
    harness->Step(30);
    ASSERT_TRUE(EarnPanelOpen());
    c.close();
    harness->Step(30);
    EXPECT_FALSE(EarnPanelOpen());
    EXPECT_FALSE(Shown("FogPanel"));
    // The recorded calls are not cleared between rounds, so videos is a running total. The watch
    // button raises it from 0 to 1, and the press beside the panel must leave it at 1, which means
    // it asks for no video.
    EXPECT_EQ(std::count(ads.Calls().begin(), ads.Calls().end(), "ShowRewardedVideo"), c.videos);
    // Asking for a video does not pay out coins by itself.
    EXPECT_EQ(state::Get(*store, Keys::Money), 0);
    EXPECT_EQ(harness->GetEngine().SceneName(), "shop") << "only the panel closes";
    // The entries take taps again.
    harness->Tap("house0");
  }
}

TEST_F(ShopTest, GoesBackWhereItWasOpenedFromUnlessThePackIsOver) {
  // A finished pack matters only when the shop was opened from the game: there is no next level to
  // return to, so the way leads to the map. From the main menu it leads back there in either case,
  // and the back key follows the same rule as the button.
  struct Case {
    const char* openedFrom;
    bool packFinished;
    bool backKey;
    const char* expected;
  };
  for (const Case c : {Case{"main", false, false, "main"}, Case{"main", true, false, "main"},
                       Case{"game", false, false, "game"}, Case{"game", true, false, "map"},
                       Case{"game", true, true, "map"}, Case{"main", false, true, "main"}}) {
    SCOPED_TRACE(std::string(c.openedFrom) + (c.packFinished ? " pack finished" : "") +
                 (c.backKey ? " by key" : ""));
    // The game's level: the last set of Classic, at its last level or one past it.
    app->services.journey.level =
        LevelId{Difficulties::Hard,
                LevelSetOf(Difficulties::Hard).levelCount + (c.packFinished ? 1 : 0)}
            .ToString();
    // Loaded first, so that the shop finds it as the scene it is opened from.
    harness->Load(c.openedFrom);
    Open(0);
    if (c.backKey) {
      harness->Back();
    } else {
      harness->Tap("BackBtn");
    }
    harness->Step();
    EXPECT_EQ(harness->GetEngine().SceneName(), c.expected);
    // Still the opening scene, even where the player was sent to the map instead.
    EXPECT_EQ(app->services.journey.shopReturn, c.openedFrom) << "kept for the next visit";
  }
}

TEST_F(ShopTest, AShopLoadedAgainKeepsTheSceneThatOpenedIt) {
  harness->Load("game");
  Open(0);
  // The current scene is now the shop itself. Were it noted as the opener, the back button would
  // lead to the shop again.
  harness->Load("shop");
  harness->Tap("BackBtn");
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
}

}  // namespace
}  // namespace sparkhollow::screens
