/*
 * Drives the settings screen on a headless engine and compares what it stores, shows, plays and
 * passes on. Most tests write preferences, call Open, tap buttons or send keys, and then read the
 * store, the labels and sprites, and the events recorded by the backend and the fakes. The store
 * lives as long as the test while Open builds a new engine, so one test can open the screen
 * repeatedly with different stored values, and whatever a round leaves in the store is there in
 * the next. The advertising, gameServices and policyPage fields are read when Open runs, so they
 * must be set before it.
 */
#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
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
#include "ui/back_key.h"

namespace sparkhollow::screens {
namespace {

using Audio = platform::HeadlessBackend::AudioEvent;
using Call = platform::FakeGameServices::Call;
using CallKind = platform::FakeGameServices::CallKind;
using services::Localizations;
using services::Music;
using services::Sound;
using state::Keys;

// Ignores the seed and returns the lower bound of the range, so nothing drawn from this source
// varies between runs.
class FixedRandom final : public platform::RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  std::int32_t Range(std::int32_t minInclusive, std::int32_t) override { return minInclusive; }
};

// The settings screen on the headless engine after a first menu start, with the app's sound and
// music objects, a scripted game-services client and a stand-in main menu.
class SettingsTest : public ::testing::Test {
 protected:
  // Gives the test a preference file named after itself, so that tests do not see each other's
  // settings.
  void SetUp() override {
    localizations = std::make_unique<Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / Localizations::Folder, "English", log, 5,
        "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, log);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("settings-" + test + ".sqlite3");
    // A file left by an earlier run would bring its preferences along. Removing a file that does
    // not exist is not an error, so a first run passes here too.
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, log);
    state::WriteFirstRunDefaults(*store, "2025-12-22");
  }
  // The app was built on the harness's engine, so it goes first. The store and the random source,
  // which the harness uses through plain pointers, are still alive at this point.
  void TearDown() override {
    app.reset();
    harness.reset();
  }

  // Starts the app's sound and music as stored, then opens the settings.
  void Open() {
    // Drops the previous round in the same order as TearDown, so that two engines never work on
    // the store at once.
    app.reset();
    harness.reset();
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    platform::Engine& engine = harness->GetEngine();
    app = std::make_unique<testing::TestServices>(engine);
    // The services are filled in before Load at the end, because the screen is built from them.
    // They are plain pointers; the fixture or the test keeps the objects.
    app->services.texts = texts.get();
    app->services.gameServices = gameServices;
    app->services.advertising = advertising;
    app->services.settings.Pages.PrivacyPolicy = policyPage;
    app->Register(engine, "settings", BuildSettingsScene);
    // Gives the back button and the back key a scene to arrive at, which tests recognise by its
    // name.
    engine.RegisterScene("main", [](platform::Scene& scene) { scene.Create("Stand-in"); });
    // Created on the persistent root and before the screen is loaded, so FindSound and FindMusic
    // still find them afterwards.
    Sound::Create(engine.PersistentRoot());
    ui::BackKey::Create(engine.PersistentRoot());
    Music::Create(engine.PersistentRoot());
    harness->Load("settings");
  }

  // Expects the named object to exist and to carry a sprite; neither is checked here.
  std::string SpriteOf(std::string_view name) {
    return harness->Object(name).Get<platform::Sprite>()->spriteName;
  }
  // A missing object counts as not shown, and so does an active one below an inactive parent.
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

  // Declared before the objects that are given it, so it is destroyed after them.
  platform::MemoryLog log;
  std::unique_ptr<Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  FixedRandom random;
  // Stays at one address for the whole test, so gameServices remains valid even when a test
  // assigns a fresh client to it.
  platform::FakeGameServices services;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
  // The advertising network the next Open gives the screen (none by default).
  platform::Advertising* advertising = nullptr;
  // The game-services client the next Open gives the screen (the scripted one by default).
  platform::GameServices* gameServices = &services;
  // The product's privacy-policy page the next Open gives the screen.
  std::string policyPage;

  // Looks the source up in the current engine on each call. A reference kept across Open would
  // point into the engine that Open has destroyed.
  platform::AudioSource& EffectSource() {
    return *services::FindSound(harness->GetEngine())->Source();
  }
  platform::AudioSource& MusicSource() {
    return *services::FindMusic(harness->GetEngine())->Source();
  }
};

TEST_F(SettingsTest, TheSoundSwitchTurnsAnythingButOneOnAndClicksBeforeItMutes) {
  // The stored value before the press and the one expected after it. Only 1 counts as on, so 2
  // shows the off icon and a press turns it into 1, just as it does with 0.
  struct Case {
    int stored;
    int after;
  };
  for (const Case c : {Case{2, 1}, Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.stored);
    store->SetInt(Keys::Sound.name, c.stored);
    Open();
    EXPECT_EQ(SpriteOf("soundBtn"), c.stored == 1 ? "sound_on" : "sound_off");
    // Forgets what was recorded while the screen opened, so that the first Play found below is the
    // click.
    harness->Backend().audio.clear();
    harness->Tap("soundBtn");
    const bool on = c.after == 1;
    EXPECT_EQ(store->GetInt(Keys::Sound.name), c.after);
    EXPECT_EQ(services::FindSound(harness->GetEngine())->Enabled(), on);
    EXPECT_EQ(EffectSource().Mute(), !on);
    EXPECT_EQ(SpriteOf("soundBtn"), on ? "sound_on" : "sound_off");
    // Stops the test here when nothing plays, since the next line reads through the pointer. The
    // click is expected in both directions, also when the sound was off before the press.
    ASSERT_NE(EffectSource().Playing(), nullptr);
    EXPECT_EQ(EffectSource().Playing()->name, "button");
    // Only the round that starts with 1 gets here.
    if (!on) {
      // Switching off is heard: the click starts on the still audible source, which is muted
      // only afterwards.
      const auto& audio = harness->Backend().audio;
      // The index of the click. Searching from there skips any mute events recorded before it, so
      // the first one found tells whether the source was audible as the click began.
      const auto play = FirstEvent(Audio::Kind::Play);
      ASSERT_TRUE(play);
      const auto startedAs = std::find_if(
          audio.begin() + static_cast<long>(*play), audio.end(), [](const Audio& event) {
            return event.kind == Audio::Kind::Mute || event.kind == Audio::Kind::Unmute;
          });
      // The search gives the end when no mute state follows the click, and the end must not be
      // read.
      ASSERT_NE(startedAs, audio.end());
      EXPECT_EQ(startedAs->kind, Audio::Kind::Unmute);
      EXPECT_EQ(audio.back().kind, Audio::Kind::Mute);
    }
  }
}

// Muting must leave the track in place, so that switching the music on again lets it be heard
// without a restart.
TEST_F(SettingsTest, TheMusicSwitchMutesTheMusicWithoutStoppingIt) {
  Open();
  EXPECT_EQ(SpriteOf("musicBtn"), "music_on");
  // Leaves out the start of the music during Open, which would otherwise count as a play below.
  harness->Backend().audio.clear();
  harness->Tap("musicBtn");
  EXPECT_EQ(store->GetInt(Keys::Music.name), 0);
  EXPECT_FALSE(services::FindMusic(harness->GetEngine())->Enabled());
  EXPECT_TRUE(MusicSource().Mute());
  // Muted, yet the source still has its clip.
  EXPECT_NE(MusicSource().Playing(), nullptr);
  EXPECT_EQ(SpriteOf("musicBtn"), "music_off");
  harness->Tap("musicBtn");
  EXPECT_EQ(store->GetInt(Keys::Music.name), 1);
  EXPECT_TRUE(services::FindMusic(harness->GetEngine())->Enabled());
  EXPECT_FALSE(MusicSource().Mute());
  EXPECT_EQ(SpriteOf("musicBtn"), "music_on");
  // Only the clicks were played; the music itself was never restarted or stopped.
  int plays = 0;
  // The comparison adds 1 for a Play event and 0 for the others. Two taps make two clicks; a
  // restart of the music would be a third.
  for (const Audio& event : harness->Backend().audio) plays += event.kind == Audio::Kind::Play;
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(MusicSource().Playing()->name, "music");
}

TEST_F(SettingsTest, TheAnimationLabelNamesWhatAPressWillDo) {
  // The label names the opposite of the stored state. A stored 3 is not 1, so the animation counts
  // as disabled: the label offers to enable it and the press stores 1.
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
    // Asks whether there is an event at all, not for its index, so a Play at index 0 fails this
    // too.
    EXPECT_FALSE(FirstEvent(Audio::Kind::Play)) << "the animation switch makes no sound";
  }
}

TEST_F(SettingsTest, OnlyPlayersInTheEuropeanAreaSeeTheAdSwitch) {
  // An unset or zero FromEEA hides the switch, even with NPA at 1, while 1 and 2 both show it. NPA
  // then decides the wording: unset or 0 reads On, and 1 reads Off.
  struct Case {
    std::optional<int> fromEEA;
    std::optional<int> npa;
    const char* text;  // null: the switch is hidden
  };
  for (const Case& c : {Case{std::nullopt, 1, nullptr}, Case{0, 0, nullptr},
                        Case{1, std::nullopt, "Personalized ads: On"},
                        Case{1, 1, "Personalized ads: Off"}, Case{2, 0, "Personalized ads: On"}}) {
    // Prints -1 for an unset value.
    SCOPED_TRACE(c.fromEEA.value_or(-1));
    // The store carries over from the round before. Without the deletion, the third case would
    // read the 0 that the second one wrote instead of an unset NPA.
    store->DeleteKey(Keys::FromEEA.name);
    store->DeleteKey(Keys::NPA.name);
    if (c.fromEEA) store->SetInt(Keys::FromEEA.name, *c.fromEEA);
    if (c.npa) store->SetInt(Keys::NPA.name, *c.npa);
    Open();
    EXPECT_EQ(Shown("NPABtn"), c.text != nullptr);
    // The text can be read while the switch is hidden, and it is then the plain caption without On
    // or Off.
    EXPECT_EQ(harness->Text("npaLbl"), c.text != nullptr ? c.text : "Personalized ads");
  }
}

TEST_F(SettingsTest, TheAdSwitchStoresAndPassesOnTheChoice) {
  platform::FakeAdvertising ads;
  advertising = &ads;
  store->SetInt(Keys::FromEEA.name, 1);
  Open();
  harness->Tap("NPABtn");
  // The stored value means non-personalized, so it runs opposite to the label: 1 goes with Off and
  // 0 with On.
  EXPECT_EQ(store->GetInt(Keys::NPA.name), 1);
  EXPECT_EQ(harness->Text("npaLbl"), "Personalized ads: Off");
  harness->Tap("NPABtn");
  EXPECT_EQ(store->GetInt(Keys::NPA.name), 0);
  EXPECT_EQ(harness->Text("npaLbl"), "Personalized ads: On");
  // Compares the whole list, so opening the screen must not pass on a choice by itself.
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
  // With a failing sign-in there are two attempts, one from opening the screen and one from the
  // button, and no view. A player already signed in causes no sign-in at all.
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
    // Clears the calls and the script of the previous round in place, so the pointer in
    // gameServices stays good. It has to happen before Open, which may already sign in.
    services = {};
    services.SetSignedIn(c.signedIn);
    services.SetSucceed(c.signInWorks);
    Open();
    harness->Tap(c.button);
    EXPECT_EQ(services.Calls(), c.calls);
    // The click is heard even when the sign-in fails and no view opens.
    ASSERT_NE(EffectSource().Playing(), nullptr);
    EXPECT_EQ(EffectSource().Playing()->name, "button");
  }
}

TEST_F(SettingsTest, ASignInAnsweredAfterLeavingStillOpensTheView) {
  // Set before Open, because the screen's own sign-in must be held back as well.
  services.SetDeferred(true);
  Open();
  // The screen's own start of the services is still unanswered when the button is pressed.
  EXPECT_EQ(services.Calls(), (std::vector<Call>{{CallKind::SignIn, ""}}));
  harness->Tap("LeaderboardBtn");
  EXPECT_EQ(services.Calls(), (std::vector<Call>{{CallKind::SignIn, ""}, {CallKind::SignIn, ""}}));
  harness->Tap("BackBtn");
  // Gives the scene change asked for by the tap a frame to happen. The settings are gone by the
  // time the answers arrive, so opening the view must not depend on the screen's objects.
  harness->Step();
  ASSERT_EQ(harness->GetEngine().SceneName(), "main");
  // Two sign-ins are waiting, so two answers are needed. Both succeed, yet just one view may open:
  // the one the button asked for.
  ASSERT_TRUE(services.CompleteNext(true));
  ASSERT_TRUE(services.CompleteNext(true));
  EXPECT_EQ(services.Calls(),
            (std::vector<Call>{{CallKind::SignIn, ""},
                               {CallKind::SignIn, ""},
                               {CallKind::ShowLeaderboard, "leaderboard_energy"}}));
}

TEST_F(SettingsTest, WithoutAGameServicesClientTheViewsStayShut) {
  // The screen gets a null client here, and both buttons must cope with it.
  gameServices = nullptr;
  Open();
  harness->Tap("LeaderboardBtn");
  harness->Tap("AchievementsBtn");
  EXPECT_EQ(harness->GetEngine().SceneName(), "settings");
  // The scripted client still exists but was not handed over, so a call on it would mean it was
  // reached some other way.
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
  // The page is handed over by Open, so clearing the field takes effect only with a new one.
  Open();
  // The button must still exist as an object; it is merely inactive.
  EXPECT_FALSE(harness->Object("PolicyBtn").ActiveInHierarchy());
}

TEST_F(SettingsTest, BackButtonAndBackKeyReturnToTheMainMenu) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    // The round before ended in the main menu, so the screen is opened afresh.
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
  // Until the first ad is noted in the store, opening the screen must ask for nothing. Afterwards
  // it brings back the banner and requests an interstitial, in that order.
  struct Case {
    bool firstAd;
    const char* theme;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{false, "theme1", {}}, Case{true, "theme2", {"ShowBanner", "RequestInterstitial"}}}) {
    SCOPED_TRACE(c.theme);
    // Both rounds share one advertising object, so the calls of the first must not count in the
    // second.
    ads.ClearCalls();
    // The key is set but never deleted here, so the case without it has to come first.
    if (c.firstAd) store->SetInt(Keys::FirstAd.name, 1);
    state::Set(*store, Keys::CurrentTheme, c.theme);
    Open();
    // Converted to a string so that the characters are compared and not the pointers.
    EXPECT_EQ(Shown("Theme2"), std::string(c.theme) == "theme2");
    EXPECT_EQ(ads.Calls(), c.calls);
  }
}

TEST_F(SettingsTest, ATallScreenShowsMoreAndMovesTheDecorations) {
  // The border lies at twice the width: with 1080 across, a height of 2160 is tall and 2159 is
  // not.
  struct Case {
    float height;
    bool tall;
  };
  for (const Case c : {Case{2160, true}, Case{2159, false}}) {
    SCOPED_TRACE(c.height);
    harness.reset();
    // Built here and not by Open, because the screen size has to be set after the harness exists
    // and before the scene is loaded.
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    harness->Backend().screenSize = {1080, c.height};
    app = std::make_unique<testing::TestServices>(harness->GetEngine());
    app->Register(harness->GetEngine(), "settings", BuildSettingsScene);
    harness->Load("settings");
    // A larger orthographic size lets the camera take in more of the scene.
    EXPECT_EQ(harness->GetEngine().CurrentScene().MainCamera()->orthographicSize,
              c.tall ? 1.15f : 1.0f);
    EXPECT_EQ(harness->Object("TopPanel").localPosition.y, c.tall ? 65.0f : 0.0f);
  }
}

// ---- Settings for every eye -----------------------------------------------------------------

TEST_F(SettingsTest, TheSettingsForEveryEyeAreStoredAndNamedAsTheyStand) {
  struct Case {
    const char* button;
    const char* label;
    std::string_view key;
    // The stored value and the label after each press, the first as the screen opens.
    std::vector<std::pair<int, std::string>> presses;
  };
  // The switches go from 0 to 1 and back, while the text size runs through 0, 1 and 2 before it
  // starts over. Each row ends at 0, so it leaves the store as the next row expects it.
  const Case cases[] = {
      {"PaletteBtn",
       "paletteLbl",
       Keys::ColorBlindPalette.name,
       {{0, "Colour-blind palette: Off"},
        {1, "Colour-blind palette: On"},
        {0, "Colour-blind palette: Off"}}},
      {"ContrastBtn",
       "contrastLbl",
       Keys::HighContrast.name,
       {{0, "High contrast: Off"}, {1, "High contrast: On"}, {0, "High contrast: Off"}}},
      {"TextSizeBtn",
       "textSizeLbl",
       Keys::TextSize.name,
       {{0, "Text size: Normal"},
        {1, "Text size: Large"},
        {2, "Text size: Largest"},
        {0, "Text size: Normal"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open();
    harness->Step();
    for (std::size_t press = 0; press < c.presses.size(); ++press) {
      // Round 0 checks the screen as it opened, without a press.
      if (press > 0) {
        harness->Tap(c.button);
        // The contrast switch opens the screen again, so the label is read only after a step.
        harness->Step();
      }
      EXPECT_EQ(store->GetInt(c.key), c.presses[press].first) << "press " << press;
      EXPECT_EQ(harness->Text(c.label), c.presses[press].second) << "press " << press;
    }
  }
}

TEST_F(SettingsTest, TheTextSizeButtonResizesTheTextsAtOnce) {
  Open();
  harness->Step();
  // Draws a new frame and returns the size of the first text beginning with "Disable", which is
  // the animation label while the animation is enabled. It returns 0 when there is none, and the
  // assertion below catches that.
  const auto drawnSize = [&] {
    harness->Step();
    for (const platform::TextDraw& text : harness->Backend().texts) {
      if (text.text.starts_with("Disable")) return text.pixelSize;
    }
    return 0.0f;
  };
  const float normal = drawnSize();
  ASSERT_GT(normal, 0);
  // A larger size draws the words larger, up to its scale (less when they must shrink to fit).
  float previous = normal;
  for (const float scale : {1.2f, 1.4f}) {
    SCOPED_TRACE(scale);
    harness->Tap("TextSizeBtn");
    // The scale must have changed as soon as the tap is done, before the next frame is asked for.
    EXPECT_FLOAT_EQ(harness->GetEngine().TextScale(), scale);
    const float size = drawnSize();
    EXPECT_GT(size, previous);
    // One pixel of tolerance on top of the scale: a normal size of 30 allows up to 37 at a scale
    // of 1.2.
    EXPECT_LE(size, normal * scale + 1);
    previous = size;
  }
  // The third press goes back to the normal size, which must be drawn exactly as before.
  harness->Tap("TextSizeBtn");
  EXPECT_FLOAT_EQ(harness->GetEngine().TextScale(), 1.0f);
  EXPECT_EQ(drawnSize(), normal);
}

TEST_F(SettingsTest, TheKeyboardAndThePadReachTheSettingsForEveryEye) {
  for (const char* button : {"PaletteBtn", "ContrastBtn", "TextSizeBtn"}) {
    SCOPED_TRACE(button);
    Open();
    harness->Step();
    // Taken after Open, since the engine is new in each round. It stays valid when the contrast
    // switch loads the screen again, because the engine remains the same.
    platform::KeyboardFocus& focus = harness->GetEngine().Focus();
    // The limit ends the search when the button cannot be reached; the assertions below then fail.
    for (int tab = 0; tab < 20; ++tab) {
      harness->KeyPress(platform::Key::Tab);
      if (focus.Focused() != nullptr && focus.Focused()->Name() == button) break;
    }
    ASSERT_NE(focus.Focused(), nullptr);
    ASSERT_EQ(focus.Focused()->Name(), button);
    // The sum of the three stored values, which are all 0 at first. One press of one button makes
    // it 1; a second button pressed along with it would make it 2, and a switch pressed twice
    // would be back at 0.
    const auto settingsChanged = [&] {
      return state::Get(*store, Keys::ColorBlindPalette) + state::Get(*store, Keys::HighContrast) +
             state::Get(*store, Keys::TextSize);
    };
    ASSERT_EQ(settingsChanged(), 0);
    harness->KeyPress(platform::Key::Enter);
    harness->Step(2);
    EXPECT_EQ(settingsChanged(), 1) << "Enter on the focused button presses it, and only it";
    // The contrast switch opens the screen again in its look, the focus still on the switch.
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(focus.Focused()->Name(), button);
    // The back key still leaves the screen.
    harness->KeyPress(platform::Key::Back);
    harness->Step(2);
    EXPECT_EQ(harness->GetEngine().SceneName(), "main");
    // The store is kept for the next button, whose round begins by asserting a sum of 0.
    for (std::string_view key :
         {Keys::ColorBlindPalette.name, Keys::HighContrast.name, Keys::TextSize.name})
      store->SetInt(key, 0);
  }
}

// WCAG 2 contrast ratio of two colours.
double ContrastRatio(const platform::Color& a, const platform::Color& b) {
  // Alpha is left out. The weights add up to 1, so white has a luminance of 1 and black of 0.
  const auto luminance = [](const platform::Color& c) {
    // Turns an sRGB channel from 0 to 1 into linear light: a straight line for the darkest values
    // and a power curve above them.
    const auto linear = [](float v) {
      return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  // Sorted so that the ratio is at least 1 whichever way round the colours are passed.
  double lighter = luminance(a), darker = luminance(b);
  if (lighter < darker) std::swap(lighter, darker);
  // White on black gives 1.05 / 0.05 = 21, the highest possible ratio. The added 0.05 also keeps
  // black from causing a division by zero.
  return (lighter + 0.05) / (darker + 0.05);
}

TEST_F(SettingsTest, HighContrastDrawsWhiteAndTheAccentOnNearBlack) {
  store->SetInt(Keys::HighContrast.name, 1);
  store->SetInt(Keys::FromEEA.name, 1);  // the ad switch too
  Open();
  harness->Step(2);
  std::vector<std::string> drawn;
  // Collects what was really drawn, so a sprite that is set but hidden does not count.
  for (const platform::ImageDraw& image : harness->Backend().images) drawn.push_back(image.sprite);
  for (const char* picture : {"theme1_bg_hc", "panel_tall_hc", "btn_wide_hc", "sound_on_hc",
                              "music_on_hc", "btn_back_hc", "btn_leaderboard_hc"}) {
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), picture), drawn.end()) << picture;
  }
  // Neither coloured sky may be drawn at all, not even beneath the high-contrast picture.
  for (const std::string& sprite : drawn) {
    EXPECT_NE(sprite, "theme1_bg") << "the night sky shows through";
    EXPECT_NE(sprite, "theme2_bg") << "the dusk sky shows through";
  }
  // Every text at full contrast against the background.
  const platform::Color background = platform::Color::FromHex("0A0A0A");
  int texts = 0;
  for (const platform::TextDraw& text : harness->Backend().texts) {
    ++texts;
    // 7 is the ratio WCAG asks of normal text at its strictest level, AAA.
    EXPECT_GE(ContrastRatio(text.color, background), 7.0) << text.text;
    // The ratio ignores alpha, so a see-through text would look fainter than its number says.
    EXPECT_EQ(text.color.a, 1.0f) << text.text;
  }
  // Without this, a frame with no texts would pass the loop above unnoticed.
  EXPECT_GT(texts, 4);
  // Switching it off brings the colour theme back.
  harness->Tap("ContrastBtn");
  harness->Step(2);
  // Empties the list of the high-contrast frame, so that what is found below comes from the new
  // one.
  drawn.clear();
  for (const platform::ImageDraw& image : harness->Backend().images) drawn.push_back(image.sprite);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "theme1_bg"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "btn_wide"), drawn.end());
}

}  // namespace
}  // namespace sparkhollow::screens
