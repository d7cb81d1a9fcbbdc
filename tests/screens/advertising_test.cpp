// The advertising glue over the game's own advertisements and over none: what each request
// carries, when the "+5" buttons show, what a watched video pays on each screen, and where the
// banner and the interstitial appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "services/admob.h"
#include "services/house_ad_network.h"
#include "services/no_ad_network.h"
#include "services/sound.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"

namespace sparkhollow::screens {
namespace {

using platform::AdKind;
using services::Admob;

constexpr float kDelay = 0.5f;
constexpr float kCountdown = 3.0f;

class AdvertisingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("main", BuildMenuScene);
    Register("map", BuildMapScene);
    Register("levels", BuildLevelsScene);
    Register("shop", BuildShopScene);
    Register("settings", BuildSettingsScene);
    store->SetInt(state::Keys::Tut.name, 1);
    platform::ProductSettings::AdSettings& ads = app->services.settings.Ads;
    ads.LoadDelaySeconds = kDelay;
    ads.FailureRate = 0;
    ads.RewardedSeconds = kCountdown;
  }

  // The glue as the menu makes it, with its first video asked for.
  Admob& MakeGlue() {
    services::CreateSoundAndMusic(harness->GetEngine());
    ui::BackKey::Create(harness->GetEngine().PersistentRoot());
    Admob& admob = Admob::Create(harness->GetEngine(), app->services);
    app->services.advertising = &admob;
    admob.RequestRewardBasedVideo();
    return admob;
  }

  Admob& Glue() { return *harness->Object("Admob").Get<Admob>(); }

  // A new engine, store and services, for the next case of a table.
  void Fresh() {
    TearDown();
    store.reset();
    SetUp();
  }

  int Money() { return store->GetInt(state::Keys::Money.name); }

  // Opens the earn-coins panel (with "+5"; the shop's opens when coins are short) and starts its
  // video.
  void WatchFromPanel() {
    if (harness->GetEngine().SceneName() == "shop") {
      harness->Object("Shop").Get<Shop>()->OpenEarnCoins();
    } else {
      harness->Tap("EarnCoinsBtn");
    }
    harness->StepSeconds(0.5f);
    harness->Tap("WatchBtn");
  }
};

// ---- Requests ---------------------------------------------------------------------------------

TEST_F(AdvertisingTest, TheMenuMakesTheGlueOnceWithAVideoAndTheRestOnceAdvertisingIsOn) {
  Load("main");
  ASSERT_NE(app->services.advertising, nullptr);
  Admob& admob = Glue();
  ASSERT_EQ(admob.Requests().size(), 1u);
  EXPECT_EQ(admob.Requests()[0].kind, AdKind::RewardedVideo);
  EXPECT_EQ(admob.Requests()[0].unitId, "house-rewarded");

  // Past the tutorial: a banner once, an interstitial at every start.
  store->SetInt(state::Keys::FirstAd.name, 1);
  Load("main");
  Load("main");
  std::vector<AdKind> kinds;
  for (const Admob::Request& request : admob.Requests()) kinds.push_back(request.kind);
  EXPECT_EQ(kinds, (std::vector<AdKind>{AdKind::RewardedVideo, AdKind::Banner, AdKind::Interstitial,
                                        AdKind::Interstitial}));
  EXPECT_EQ(harness->GetEngine().PersistentRoot().Find("Admob"), &admob.Object());
  EXPECT_EQ(harness->GetEngine().PersistentRoot().FindAll("Admob").size(), 1u);
}

TEST_F(AdvertisingTest, EveryRequestCarriesThePlayersPersonalisationChoiceAndARatingOfG) {
  struct Case {
    const char* name;
    bool consented;
    int storedNpa;
    const char* npa;
  };
  const Case cases[] = {
      {"never asked: personalised, whatever is stored", false, 1, "0"},
      {"answered no", true, 1, "1"},
      {"answered yes", true, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.consented) store->SetInt(state::Keys::EAAConsented.name, 1);
    store->SetInt(state::Keys::NPA.name, c.storedNpa);
    Admob& admob = MakeGlue();
    admob.RequestInterstitial();
    admob.RequestBanner();
    for (const Admob::Request& request : admob.Requests()) {
      EXPECT_EQ(request.request.extras, (std::map<std::string, std::string>{
                                            {"max_ad_content_rating", "G"}, {"npa", c.npa}}));
    }
  }
  Fresh();
  // The settings switch (or the consent dialog) changes the next request.
  Admob& admob = MakeGlue();
  admob.SetNonPersonalized(true);
  admob.RequestInterstitial();
  EXPECT_EQ(admob.Requests().back().request.extras.at("npa"), "1");
}

TEST_F(AdvertisingTest, AnInterstitialAlreadyLoadedIsNotRequestedAgain) {
  Admob& admob = MakeGlue();
  admob.RequestInterstitial();
  harness->StepSeconds(kDelay + 0.1f);
  ASSERT_TRUE(admob.Network().IsLoaded(AdKind::Interstitial));
  admob.RequestInterstitial();
  admob.RequestInterstitial();
  EXPECT_EQ(std::count_if(admob.Requests().begin(), admob.Requests().end(),
                          [](const Admob::Request& r) { return r.kind == AdKind::Interstitial; }),
            1);
}

// ---- The "+5" buttons -------------------------------------------------------------------------

TEST_F(AdvertisingTest, WithoutAVideoToShowTheButtonsThatNeedOneAreHidden) {
  struct Case {
    const char* name;
    platform::AdProvider provider;
    double failureRate;
    bool shown;
  };
  const Case cases[] = {
      {"no advertising", platform::AdProvider::None, 0, false},
      {"the game's own, every load failing", platform::AdProvider::House, 1.0, false},
      {"the game's own", platform::AdProvider::House, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    app->services.settings.Ads.Provider = c.provider;
    app->services.settings.Ads.FailureRate = c.failureRate;
    MakeGlue();
    for (const char* screen : {"map", "levels", "shop"}) {
      SCOPED_TRACE(screen);
      Load(screen);
      harness->StepSeconds(kDelay + 0.1f);
      // The shop has no "+5" button: its earn-coins panel opens when coins are short.
      if (std::string_view(screen) != "shop") {
        EXPECT_EQ(Shown("EarnCoinsBtn"), c.shown);
      }
      EXPECT_EQ(Shown("WatchBtn"), c.shown);
    }
    // A failed load is written to the log.
    const bool logged = harness->Log().Contains(services::NoAdNetwork::kMessage) ||
                        harness->Log().Contains("No house advertisement for \"house-rewarded\"");
    EXPECT_EQ(logged, !c.shown);
  }
}

TEST_F(AdvertisingTest, TheGamesOwnVideoShowsItsButtonOnlyOnceLoaded) {
  MakeGlue();
  Load("map");
  EXPECT_FALSE(Shown("EarnCoinsBtn"));
  harness->StepSeconds(kDelay + 0.1f);
  EXPECT_TRUE(Shown("EarnCoinsBtn"));
}

// ---- What a watched video pays ------------------------------------------------------------------

TEST_F(AdvertisingTest, TheRewardedCardPaysOnlyWhenWatchedToItsEnd) {
  store->SetInt(state::Keys::Money.name, 10);
  MakeGlue();
  Load("map");
  harness->StepSeconds(kDelay + 0.1f);

  WatchFromPanel();
  ASSERT_TRUE(Shown("HouseRewarded"));
  // The screen behind is out of reach while the card plays.
  EXPECT_THROW(harness->Tap("BackBtn"), std::runtime_error);
  harness->StepSeconds(kCountdown - 0.2f);
  EXPECT_TRUE(Shown("HouseRewarded"));
  EXPECT_EQ(Money(), 10);
  EXPECT_EQ(harness->Text("AdCountdown"), app->services.Text("adRewardIn") + " 1");
  harness->StepSeconds(0.3f);
  EXPECT_FALSE(Shown("HouseRewarded"));
  EXPECT_EQ(Money(), 15);
  EXPECT_EQ(harness->Text("MoneyLabel"), "15");

  // Closed early, by its button or by the back key: nothing is paid.
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "close button");
    harness->StepSeconds(kDelay + 0.1f);
    WatchFromPanel();
    harness->StepSeconds(kCountdown - 1);
    if (byBackKey) {
      harness->Back();
    } else {
      harness->Tap("CloseRewardedBtn");
    }
    EXPECT_FALSE(Shown("HouseRewarded"));
    harness->StepSeconds(kCountdown);
    EXPECT_EQ(Money(), 15);
    // The back key closed the card, not the screen.
    EXPECT_EQ(harness->GetEngine().SceneName(), "map");
  }
}

TEST_F(AdvertisingTest, AWatchedVideoRaisesTheCoinsOfEveryScreenThatShowsThem) {
  for (const char* screen : {"map", "levels", "shop"}) {
    SCOPED_TRACE(screen);
    Fresh();
    store->SetInt(state::Keys::Money.name, 195);
    MakeGlue();
    Load(screen);
    harness->StepSeconds(kDelay + 0.1f);
    ASSERT_EQ(harness->Text("MoneyLabel"), "195");
    WatchFromPanel();
    harness->StepSeconds(kCountdown + 0.1f);
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(harness->Text("MoneyLabel"), "200");
    // Only the game screen checks the coins achievement.
    EXPECT_FALSE(store->HasKey(state::Keys::AchMoney.name));
  }
}

TEST_F(AdvertisingTest, OnTheGameScreenTheCoinsCountUpAndTheLevelsBonusIsUsed) {
  store->SetInt(state::Keys::Money.name, 195);
  store->SetInt(state::Keys::FirstAd.name, 1);
  Admob& admob = MakeGlue();
  app->services.journey.level = "2-3";
  Load("game");
  harness->StepSeconds(kDelay + 0.1f);
  ASSERT_TRUE(admob.IsRewardedVideoLoaded());
  ASSERT_EQ(harness->Text("MoneyLabel"), "195");
  admob.ShowRewardedVideo();
  harness->StepSeconds(kCountdown + 0.05f);
  EXPECT_EQ(Money(), 200);
  EXPECT_TRUE(store->HasKey(state::Keys::BonusVideo("2-3").name));
  EXPECT_EQ(store->GetInt(state::Keys::AchMoney.name), 1);
  EXPECT_FALSE(Shown("GetRewardBtn"));
  // The label counts up a coin at a time.
  EXPECT_LT(std::stoi(harness->Text("MoneyLabel")), 200);
  harness->StepSeconds(1);
  EXPECT_EQ(harness->Text("MoneyLabel"), "200");
}

// ---- The banner and the interstitial ----------------------------------------------------------

TEST_F(AdvertisingTest, TheBannerShowsOnceLoadedAndKeepsAwayFromTheMenusPromotions) {
  store->SetInt(state::Keys::FirstAd.name, 1);
  Load("main");
  EXPECT_FALSE(Shown("HouseBanner"));
  harness->StepSeconds(kDelay + 0.1f);
  ASSERT_TRUE(Shown("HouseBanner"));
  // It stands on the bottom of the screen, below the screen's own buttons.
  platform::SceneObject& banner = harness->Object("HouseBanner");
  EXPECT_LT(banner.localPosition.y, -400);
  Load("map");
  EXPECT_TRUE(Shown("HouseBanner"));
  Glue().HideBanner();
  EXPECT_FALSE(Shown("HouseBanner"));
  Load("settings");
  EXPECT_TRUE(Shown("HouseBanner"));

  // Loaded while a promotion panel of the menu is open, it stays hidden.
  Load("main");
  harness->Object("AdPanel").Show();
  Glue().OnBannerLoaded();
  EXPECT_FALSE(Shown("HouseBanner"));
}

TEST_F(AdvertisingTest, TheInterstitialCoversTheNextScreenUntilClosed) {
  Admob& admob = MakeGlue();
  Load("map");
  // Nothing loaded yet: nothing shows, and the interstitial stays due.
  app->services.adPacing.showInterstitial = true;
  admob.ShowInterstitial();
  EXPECT_FALSE(Shown("HouseInterstitial"));
  EXPECT_TRUE(app->services.adPacing.showInterstitial);

  // Closed by its button, by the back key, or by Enter (the keys stay with the card).
  for (const char* how : {"close button", "back key", "arrow then enter"}) {
    SCOPED_TRACE(how);
    const std::string_view by = how;
    admob.RequestInterstitial();
    harness->StepSeconds(kDelay + 0.1f);
    admob.ShowInterstitial();
    EXPECT_FALSE(app->services.adPacing.showInterstitial);
    EXPECT_EQ(app->services.adPacing.lastShown, harness->GetEngine().Now());
    // Shown as the next screen loads, it stays over it.
    harness->GetEngine().LoadScene("levels");
    harness->Step(3);
    EXPECT_TRUE(Shown("HouseInterstitial"));
    const platform::SceneObject* title = harness->Object("HouseInterstitial").Find("AdTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->Get<platform::Label>()->text.empty());
    EXPECT_THROW(harness->Tap("BackBtn"), std::runtime_error);
    if (by == "back key") {
      harness->Back();
    } else if (by == "close button") {
      harness->Tap("CloseInterstitialBtn");
    } else {
      harness->KeyPress(platform::Key::Right);
      EXPECT_TRUE(Shown("HouseInterstitial"));
      harness->KeyPress(platform::Key::Enter);
    }
    EXPECT_FALSE(Shown("HouseInterstitial"));
    EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
    Load("map");
  }
}

}  // namespace
}  // namespace sparkhollow::screens
