#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/engine/camera.h"
#include "platform/engine/sprite.h"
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

namespace sparkhollow::screens {
namespace {

using Audio = platform::HeadlessBackend::AudioEvent;
using Call = platform::FakeGameServices::Call;
using CallKind = platform::FakeGameServices::CallKind;
using services::Localizations;
using services::Music;
using services::Sound;
using state::Keys;

class FixedRandom final : public platform::RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  std::int32_t Range(std::int32_t minInclusive, std::int32_t) override { return minInclusive; }
};

// The settings screen on the headless engine after a first menu start, with the app's sound and
// music objects, a scripted game-services client and a stand-in main menu.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    localizations = std::make_unique<Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / Localizations::Folder, "English", log, 5,
        "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, log);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("settings-" + test + ".sqlite3");
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, log);
    state::WriteFirstRunDefaults(*store, "2025-12-22");
  }
  void TearDown() override {
    app.reset();
    harness.reset();
  }

  // Starts the app's sound and music as stored, then opens the settings.
  void Open() {
    app.reset();
    harness.reset();
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    platform::Engine& engine = harness->GetEngine();
    app = std::make_unique<testing::TestServices>(engine);
    app->services.texts = texts.get();
    app->services.gameServices = gameServices;
    app->services.advertising = advertising;
    app->services.settings.Pages.PrivacyPolicy = policyPage;
    app->Register(engine, "settings", BuildSettingsScene);
    engine.RegisterScene("main", [](platform::Scene& scene) { scene.Create("Stand-in"); });
    Sound::Create(engine.PersistentRoot());
    Music::Create(engine.PersistentRoot());
    harness->Load("settings");
  }

  std::string SpriteOf(std::string_view name) {
    return harness->Object(name).Get<platform::Sprite>()->spriteName;
  }
  bool Shown(std::string_view name) {
    platform::SceneObject* object = harness->Find(name);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // The position of the first audio event of `kind` since the events were cleared.
  std::optional<std::size_t> FirstEvent(Audio::Kind kind) {
    const auto& audio = harness->Backend().audio;
    for (std::size_t i = 0; i < audio.size(); ++i) {
      if (audio[i].kind == kind) return i;
    }
    return std::nullopt;
  }

  platform::MemoryLog log;
  std::unique_ptr<Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  FixedRandom random;
  platform::FakeGameServices services;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
  // The advertising network the next Open gives the screen (none by default).
  platform::Advertising* advertising = nullptr;
  // The game-services client the next Open gives the screen (the scripted one by default).
  platform::GameServices* gameServices = &services;
  // The product's privacy-policy page the next Open gives the screen.
  std::string policyPage;

  platform::AudioSource& EffectSource() {
    return *services::FindSound(harness->GetEngine())->Source();
  }
  platform::AudioSource& MusicSource() {
    return *services::FindMusic(harness->GetEngine())->Source();
  }
};

TEST_F(SettingsTest, TheSoundSwitchTurnsAnythingButOneOnAndClicksBeforeItMutes) {
  struct Case {
    int stored;
    int after;
  };
  for (const Case c : {Case{2, 1}, Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.stored);
    store->SetInt(Keys::Sound.name, c.stored);
    Open();
    EXPECT_EQ(SpriteOf("soundBtn"), c.stored == 1 ? "sound_on" : "sound_off");
    harness->Backend().audio.clear();
    harness->Tap("soundBtn");
    const bool on = c.after == 1;
    EXPECT_EQ(store->GetInt(Keys::Sound.name), c.after);
    EXPECT_EQ(services::FindSound(harness->GetEngine())->Enabled(), on);
    EXPECT_EQ(EffectSource().Mute(), !on);
    EXPECT_EQ(SpriteOf("soundBtn"), on ? "sound_on" : "sound_off");
    ASSERT_NE(EffectSource().Playing(), nullptr);
    EXPECT_EQ(EffectSource().Playing()->name, "button");
    if (!on) {
      // Switching off is heard: the click starts on the still audible source, which is muted
      // only afterwards.
      const auto& audio = harness->Backend().audio;
      const auto play = FirstEvent(Audio::Kind::Play);
      ASSERT_TRUE(play);
      const auto startedAs = std::find_if(
          audio.begin() + static_cast<long>(*play), audio.end(), [](const Audio& event) {
            return event.kind == Audio::Kind::Mute || event.kind == Audio::Kind::Unmute;
          });
      ASSERT_NE(startedAs, audio.end());
      EXPECT_EQ(startedAs->kind, Audio::Kind::Unmute);
      EXPECT_EQ(audio.back().kind, Audio::Kind::Mute);
    }
  }
}

TEST_F(SettingsTest, TheMusicSwitchMutesTheMusicWithoutStoppingIt) {
  Open();
  EXPECT_EQ(SpriteOf("musicBtn"), "music_on");
  harness->Backend().audio.clear();
  harness->Tap("musicBtn");
  EXPECT_EQ(store->GetInt(Keys::Music.name), 0);
  EXPECT_FALSE(services::FindMusic(harness->GetEngine())->Enabled());
  EXPECT_TRUE(MusicSource().Mute());
  EXPECT_NE(MusicSource().Playing(), nullptr);
  EXPECT_EQ(SpriteOf("musicBtn"), "music_off");
  harness->Tap("musicBtn");
  EXPECT_EQ(store->GetInt(Keys::Music.name), 1);
  EXPECT_TRUE(services::FindMusic(harness->GetEngine())->Enabled());
  EXPECT_FALSE(MusicSource().Mute());
  EXPECT_EQ(SpriteOf("musicBtn"), "music_on");
  // Only the clicks were played; the music itself was never restarted or stopped.
  int plays = 0;
  for (const Audio& event : harness->Backend().audio) plays += event.kind == Audio::Kind::Play;
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(MusicSource().Playing()->name, "music");
}

TEST_F(SettingsTest, TheAnimationLabelNamesWhatAPressWillDo) {
  struct Case {
    int stored;
    const char* before;
    int after;
    const char* then;
  };
  for (const Case c : {Case{1, "Disable animation", 0, "Enable animation"},
                       Case{0, "Enable animation", 1, "Disable animation"},
                       Case{3, "Enable animation", 1, "Disable animation"}}) {
    SCOPED_TRACE(c.stored);
    store->SetInt(Keys::AnimEnabled.name, c.stored);
    Open();
    EXPECT_EQ(harness->Text("animEnabled"), c.before);
    harness->Backend().audio.clear();
    harness->Tap("AnimBtn");
    EXPECT_EQ(store->GetInt(Keys::AnimEnabled.name), c.after);
    EXPECT_EQ(harness->Text("animEnabled"), c.then);
    EXPECT_FALSE(FirstEvent(Audio::Kind::Play)) << "the animation switch makes no sound";
  }
}

TEST_F(SettingsTest, OnlyPlayersInTheEuropeanAreaSeeTheAdSwitch) {
  struct Case {
    std::optional<int> fromEEA;
    std::optional<int> npa;
    const char* text;  // null: the switch is hidden
  };
  for (const Case& c : {Case{std::nullopt, 1, nullptr}, Case{0, 0, nullptr},
                        Case{1, std::nullopt, "Personalized ads: On"},
                        Case{1, 1, "Personalized ads: Off"}, Case{2, 0, "Personalized ads: On"}}) {
    SCOPED_TRACE(c.fromEEA.value_or(-1));
    store->DeleteKey(Keys::FromEEA.name);
    store->DeleteKey(Keys::NPA.name);
    if (c.fromEEA) store->SetInt(Keys::FromEEA.name, *c.fromEEA);
    if (c.npa) store->SetInt(Keys::NPA.name, *c.npa);
    Open();
    EXPECT_EQ(Shown("NPABtn"), c.text != nullptr);
    EXPECT_EQ(harness->Text("npaLbl"), c.text != nullptr ? c.text : "Personalized ads");
  }
}

TEST_F(SettingsTest, TheAdSwitchStoresAndPassesOnTheChoice) {
  platform::FakeAdvertising ads;
  advertising = &ads;
  store->SetInt(Keys::FromEEA.name, 1);
  Open();
  harness->Tap("NPABtn");
  EXPECT_EQ(store->GetInt(Keys::NPA.name), 1);
  EXPECT_EQ(harness->Text("npaLbl"), "Personalized ads: Off");
  harness->Tap("NPABtn");
  EXPECT_EQ(store->GetInt(Keys::NPA.name), 0);
  EXPECT_EQ(harness->Text("npaLbl"), "Personalized ads: On");
  EXPECT_EQ(ads.Calls(),
            (std::vector<std::string>{"SetNonPersonalized(1)", "SetNonPersonalized(0)"}));
}

// The screen starts the game services as it opens (a player not signed in is signed in then), and
// each view button signs in again first when that did not work.
TEST_F(SettingsTest, TheGameServiceViewsOpenAfterASignInThatWorks) {
  struct Case {
    const char* button;
    bool signedIn;
    bool signInWorks;
    std::vector<Call> calls;
  };
  const Call signIn{CallKind::SignIn, ""};
  const Call leaderboard{CallKind::ShowLeaderboard, "leaderboard_energy"};
  const Call achievements{CallKind::ShowAchievements, ""};
  const Case cases[] = {
      {"LeaderboardBtn", false, true, {signIn, leaderboard}},
      {"LeaderboardBtn", false, false, {signIn, signIn}},
      {"LeaderboardBtn", true, true, {leaderboard}},
      {"AchievementsBtn", false, true, {signIn, achievements}},
      {"AchievementsBtn", false, false, {signIn, signIn}},
      {"AchievementsBtn", true, true, {achievements}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.signedIn ? " signed in" : "") +
                 (c.signInWorks ? "" : " sign-in fails"));
    services = {};
    services.SetSignedIn(c.signedIn);
    services.SetSucceed(c.signInWorks);
    Open();
    harness->Tap(c.button);
    EXPECT_EQ(services.Calls(), c.calls);
    ASSERT_NE(EffectSource().Playing(), nullptr);
    EXPECT_EQ(EffectSource().Playing()->name, "button");
  }
}

TEST_F(SettingsTest, ASignInAnsweredAfterLeavingStillOpensTheView) {
  services.SetDeferred(true);
  Open();
  // The screen's own start of the services is still unanswered when the button is pressed.
  EXPECT_EQ(services.Calls(), (std::vector<Call>{{CallKind::SignIn, ""}}));
  harness->Tap("LeaderboardBtn");
  EXPECT_EQ(services.Calls(), (std::vector<Call>{{CallKind::SignIn, ""}, {CallKind::SignIn, ""}}));
  harness->Tap("BackBtn");
  harness->Step();
  ASSERT_EQ(harness->GetEngine().SceneName(), "main");
  ASSERT_TRUE(services.CompleteNext(true));
  ASSERT_TRUE(services.CompleteNext(true));
  EXPECT_EQ(services.Calls(),
            (std::vector<Call>{{CallKind::SignIn, ""},
                               {CallKind::SignIn, ""},
                               {CallKind::ShowLeaderboard, "leaderboard_energy"}}));
}

TEST_F(SettingsTest, WithoutAGameServicesClientTheViewsStayShut) {
  gameServices = nullptr;
  Open();
  harness->Tap("LeaderboardBtn");
  harness->Tap("AchievementsBtn");
  EXPECT_EQ(harness->GetEngine().SceneName(), "settings");
  EXPECT_TRUE(services.Calls().empty());
}

TEST_F(SettingsTest, ThePrivacyButtonOpensThePolicyPage) {
  policyPage = "https://example.org/privacy";
  Open();
  EXPECT_EQ(harness->Text("policyLbl"), "Privacy policy");
  harness->Tap("PolicyBtn");
  EXPECT_EQ(harness->Backend().openedUrls,
            (std::vector<std::string>{"https://example.org/privacy"}));
  // Without a page there is no button.
  policyPage.clear();
  Open();
  EXPECT_FALSE(harness->Object("PolicyBtn").ActiveInHierarchy());
}

TEST_F(SettingsTest, BackButtonAndBackKeyReturnToTheMainMenu) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    Open();
    if (key) {
      harness->Back();
    } else {
      harness->Tap("BackBtn");
    }
    harness->Step();
    EXPECT_EQ(harness->GetEngine().SceneName(), "main");
  }
}

TEST_F(SettingsTest, ShowsTheThemeAndBringsBackTheBannerOnceAdvertisingHasStarted) {
  platform::FakeAdvertising ads;
  ads.SetHasBanner(true);
  advertising = &ads;
  struct Case {
    bool firstAd;
    const char* theme;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{false, "theme1", {}}, Case{true, "theme2", {"ShowBanner", "RequestInterstitial"}}}) {
    SCOPED_TRACE(c.theme);
    ads.ClearCalls();
    if (c.firstAd) store->SetInt(Keys::FirstAd.name, 1);
    state::Set(*store, Keys::CurrentTheme, c.theme);
    Open();
    EXPECT_EQ(Shown("Theme2"), std::string(c.theme) == "theme2");
    EXPECT_EQ(ads.Calls(), c.calls);
  }
}

TEST_F(SettingsTest, ATallScreenShowsMoreAndMovesTheDecorations) {
  struct Case {
    float height;
    bool tall;
  };
  for (const Case c : {Case{2160, true}, Case{2159, false}}) {
    SCOPED_TRACE(c.height);
    harness.reset();
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    harness->Backend().screenSize = {1080, c.height};
    app = std::make_unique<testing::TestServices>(harness->GetEngine());
    app->Register(harness->GetEngine(), "settings", BuildSettingsScene);
    harness->Load("settings");
    EXPECT_EQ(harness->GetEngine().CurrentScene().MainCamera()->orthographicSize,
              c.tall ? 1.15f : 1.0f);
    EXPECT_EQ(harness->Object("TopPanel").localPosition.y, c.tall ? 65.0f : 0.0f);
  }
}

}  // namespace
}  // namespace sparkhollow::screens
