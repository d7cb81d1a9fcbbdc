#include "screens/menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/engine/tween.h"
#include "platform/headless/fake_game_services.h"
#include "platform/store/local_game_services.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/splash.h"
#include "state/first_run_defaults.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

using game::Game;
using namespace std::chrono_literals;

// The real store, with a record of every key written, in order.
class RecordingStore final : public platform::PreferenceStore {
 public:
  // The inner store is borrowed, so it must outlive this wrapper.
  explicit RecordingStore(platform::PreferenceStore& inner) : inner_(inner) {}
  // One entry per write, so a key set twice appears twice. Deletions are not recorded, and tests
  // clear the list to look at a single start.
  std::vector<std::string> written;
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  std::int32_t GetInt(std::string_view key) const override { return inner_.GetInt(key); }
  std::string GetString(std::string_view key) const override { return inner_.GetString(key); }
  void SetInt(std::string_view key, std::int32_t value) override {
    // The key is copied into a string, since the view is only good for the length of the call.
    written.emplace_back(key);
    inner_.SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    written.emplace_back(key);
    inner_.SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }

 protected:
  // The menu writes no transactions.
  void BeginTransaction() override {}
  void CommitTransaction() override {}
  void RollbackTransaction() override {}

 private:
  platform::PreferenceStore& inner_;
};

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The order matters from here on: the wrapper needs the base fixture's store, the new harness
    // needs the wrapper, and the services need the new harness's engine. The old services go first
    // because they were built on the engine of the harness about to be replaced.
    recording = std::make_unique<RecordingStore>(*store);
    app.reset();
    harness = std::make_unique<platform::SceneHarness>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", recording.get(), &random);
    // The screens write through the services' store: the recording one.
    app = std::make_unique<testing::TestServices>(harness->GetEngine());
    Register("main", BuildMenuScene);
    Register("splash", BuildSplashScene);
    for (const char* other : {"map", "game", "settings", "shop"})
      Register(other, [](platform::Scene&) {});
    // The new harness has a clock of its own, so the day is set here again.
    harness->SetNow(Day(0));
  }
  // The product's store page: the rating dialog opens it ("" when the product names none).
  void SetStorePage(std::string_view page) {
    // A page must begin with this prefix: what follows it becomes the package id, so a page ending
    // in "/store" gives "store". A page that is shorter than the prefix but not empty would make
    // substr throw.
    const std::string_view prefix = "https://example.org/";
    app->services.settings.Store.WebPagePrefix = prefix;
    app->services.settings.Store.PackageId = page.empty() ? "" : page.substr(prefix.size());
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(app->services.StorePage(), page);
  }

  // Looks the menu up in the current scene on each call. Each start builds a new menu, so a
  // reference kept from before StartOn must not be used after it.
  Menu& Screen() { return *harness->Object("Menu").Get<Menu>(); }

  // Starts the menu on a day (counted from 1 December 2026).
  void StartOn(int day) {
    // The clock is set before the load because the menu reads the date while it starts.
    harness->SetNow(Day(day));
    Load("main");
  }

  std::unique_ptr<RecordingStore> recording;
};

TEST_F(MenuTest, AFreshInstallWritesTheFirstRunDefaultsInOrder) {
  StartOn(0);
  const std::vector<std::string> expected{
      "EasyDone", "NormalDone", "HardDone", "VeryHardDone", "EasyHardDone", "NormalHardDone",
      "EasyInvisDone", "NormalInvisDone", "HardInvisDone", "EasyGreedyDone", "NormalGreedyDone",
      "HardGreedyDone", "KidsDone", "Score", "Money", "Turns", "TipsUsed", "LastVisit",
      "LastVisitCount", "Clockwise", "CurrentHouse", "house0", "CurrentTheme", "theme1",
      "animEnabled", "AdDate", "AdDrDate",
      // The consent step, for a system set to the United States.
      "FromEEA",
      // The sound and music objects the menu makes then
      // store their switches.
      "Sound", "Music"};
  EXPECT_EQ(recording->written, expected);
  EXPECT_EQ(store->GetString("LastVisit"), "2026-12-01");
  EXPECT_EQ(store->GetInt("LastVisitCount"), 1);
  EXPECT_EQ(store->GetString("CurrentHouse"), "house0");
  EXPECT_EQ(store->GetInt("animEnabled"), 1);
  EXPECT_EQ(store->GetString("AdDate"), "2026-11-28T12:00:00");
  EXPECT_NE(harness->Find("Sound"), nullptr);
  EXPECT_NE(harness->Find("Music"), nullptr);
  EXPECT_NE(harness->Find("BackKey"), nullptr);

  // A second start on the same day writes nothing and makes no second sound object (nor a
  // second advertising glue or back-key router: sound, music, the router and the glue are all
  // that is kept).
  recording->written.clear();
  StartOn(0);
  EXPECT_EQ(recording->written, std::vector<std::string>{"FromEEA"})
      << "only the consent step writes again, since the country may have changed";
  EXPECT_EQ(harness->GetEngine().PersistentRoot().Children().size(), 4u);
}

TEST_F(MenuTest, AFreshInstallHoldsExactlyTheListedKeys) {
  StartOn(0);
  const std::vector<std::string> fresh = state::FreshInstallKeys();
  const std::set<std::string> freshSet(fresh.begin(), fresh.end());
  // Equal sizes mean that the list names no key twice.
  EXPECT_EQ(freshSet.size(), fresh.size());
  for (const std::string& key : fresh) EXPECT_TRUE(store->HasKey(key)) << key;
  // The reverse check: a fixed key that is not in the list must be absent. A key found in neither
  // list would go unnoticed here.
  for (std::string_view key : state::Keys::FixedKeyNames()) {
    if (!freshSet.count(std::string(key))) {
      EXPECT_FALSE(store->HasKey(key)) << key;
    }
  }
}

TEST_F(MenuTest, VisitsOnDaysInARowCountUpAndASkippedDayStartsAgain) {
  struct Visit {
    int day;
    int count;
  };
  // The store carries over from one visit to the next. Day 1 comes twice and stays at 2, day 2
  // gives 3, day 4 follows the skipped day 3 and falls back to 1, and day 5 gives 2.
  for (const Visit visit :
       {Visit{0, 1}, Visit{1, 2}, Visit{1, 2}, Visit{2, 3}, Visit{4, 1}, Visit{5, 2}}) {
    StartOn(visit.day);
    EXPECT_EQ(store->GetInt("LastVisitCount"), visit.count) << "day " << visit.day;
  }
  EXPECT_FALSE(store->HasKey("AchVisits"));
  // Continues from the count of 2 on day 5: days 6, 7 and 8 make it 3, 4 and 5.
  for (int day = 6; day <= 8; ++day) StartOn(day);
  EXPECT_EQ(store->GetInt("LastVisitCount"), 5);
  EXPECT_EQ(store->GetInt("AchVisits"), 1) << "the fifth day in a row earns the achievement";
}

TEST_F(MenuTest, AnUnreadableLastVisitCountsAsLongAgoAndIsWrittenAnew) {
  // With a date of yesterday the stored 4 would become 5. The unreadable text must break the row
  // instead, so the count falls to 1 and day 3 is stored as 4 December.
  store->SetString("LastVisit", "the day before yesterday");
  store->SetInt("LastVisitCount", 4);
  StartOn(3);
  EXPECT_EQ(store->GetInt("LastVisitCount"), 1);
  EXPECT_EQ(store->GetString("LastVisit"), "2026-12-04");
  EXPECT_TRUE(harness->Log().Contains("is not a date"));
}

TEST_F(MenuTest, TheRateDialogWaitsForAPlayedRunManyTurnsAndTwoDays) {
  struct Case {
    bool played;
    int turns;
    bool rated;
    const char* lastOffer;  // empty: never offered
    bool shows;
    const char* page = "https://example.org/store";  // empty: the product names none
  };
  // Each refused row fails one condition and meets the others. The present is noon on 1 December,
  // so the two dated rows lie 25 hours and three days and one minute back.
  const Case cases[] = {
      {false, 900, false, "", false},                    // no level opened in this run
      {true, 500, false, "", false},                     // not more than 500 turns
      {true, 501, true, "", false},                      // rated already
      {true, 501, false, "", true},                      // every condition met
      {true, 501, false, "2026-11-30T11:00:00", false},  // offered a day ago
      {true, 501, false, "2026-11-28T11:59:00", true},   // offered more than two days ago
      {true, 501, false, "garbage", true},               // an unreadable date counts as long ago
      {true, 501, false, "", false, ""},                 // no page for "Rate" to open
  };
  for (const Case& c : cases) {
    SetStorePage(c.page);
    // Earlier rows leave their keys in the store. A row that showed the dialog has written RateSug
    // with the present time, which would hold back the next row.
    store->DeleteKey("RateSug");
    store->DeleteKey("Rated");
    if (c.rated) store->SetInt("Rated", 1);
    if (*c.lastOffer != '\0') store->SetString("RateSug", c.lastOffer);
    store->SetInt("Turns", c.turns);
    app->services.journey.playedThisRun = c.played;
    StartOn(0);
    // Read before any further time is stepped, so a running tween means that this start has just
    // opened the dialog.
    const bool shown = harness->Object("RateApp").Get<platform::ScaleTween>()->Running();
    EXPECT_EQ(shown, c.shows) << c.played << " " << c.turns << " " << c.lastOffer;
    EXPECT_EQ(Shown("FogPanel"), c.shows);
    if (c.shows) {
      // Showing the dialog counts as an offer at once, whatever the player answers. An old or
      // unreadable date is replaced by the present one.
      EXPECT_EQ(store->GetString("RateSug"), "2026-12-01T12:00:00");
    } else if (*c.page == '\0') {
      EXPECT_FALSE(store->HasKey("RateSug")) << "a prompt never shown was never offered";
    }
  }
  // "Not now" closes it and stores nothing; "Rate" stores the choice and opens the page.
  SetStorePage("https://example.org/store");
  // The played flag, the 501 turns and the missing Rated key are still in place from the last row,
  // so with a page set again the dialog shows.
  store->DeleteKey("RateSug");
  StartOn(0);
  harness->StepSeconds(0.5f);
  harness->Tap("NotNowBtn");
  EXPECT_FALSE(Shown("FogPanel"));
  EXPECT_FALSE(store->HasKey("Rated"));
  // The start above stored a new offer date, which would keep the dialog closed on the next start.
  store->DeleteKey("RateSug");
  StartOn(0);
  harness->StepSeconds(0.5f);
  harness->Tap("RateBtn");
  EXPECT_EQ(store->GetInt("Rated"), 1);
  EXPECT_EQ(harness->Backend().openedUrls.back(), "https://example.org/store");
}

TEST_F(MenuTest, TheFirstPlayIsTheTutorialAndLaterOnesOpenThePacks) {
  StartOn(0);
  harness->Tap("PlayBtn");
  // A scene change lands at the end of a frame, so the name is read only after a step.
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
  // Without this key Play leads to the game scene for the tutorial; with it, to the map.
  store->SetInt("Tut", 1);
  StartOn(0);
  harness->Tap("PlayBtn");
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
  StartOn(0);
  harness->Tap("ShopBtn");
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "shop");
  StartOn(0);
  harness->Tap("SettingsBtn");
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "settings");
}

TEST_F(MenuTest, ContinueShowsWhileTheSetPlayedLastKeepsAGameAndOpensItsLevel) {
  // The button may be missing altogether or sit under an inactive parent; both count as hidden.
  const auto shown = [&] {
    const platform::SceneObject* button = harness->Find("ContinueBtn");
    return button != nullptr && button->ActiveInHierarchy();
  };
  StartOn(0);
  EXPECT_FALSE(shown()) << "a fresh install has nothing to continue";
  struct Case {
    std::string name;
    bool tutorialDone;
    std::string lastSet;
    std::string savedSet;
    int done;
    std::string opens;  // empty: Continue is hidden
  };
  // The level comes from the set and the number of levels done: Normal with 4 done opens "2-5",
  // the fifth level. Kids with 150 done has a saved game but no level left to open, so Continue
  // stays hidden.
  const Case cases[] = {
      {"a game of the set played last", true, "Normal", "Normal", 4, "2-5"},
      {"the set played last keeps no game", true, "Normal", "Hard", 4, ""},
      {"the set played last is done", true, "Kids", "Kids", 150, ""},
      {"no set named", true, "Bogus", "Normal", 4, ""},
      {"before the tutorial", false, "Normal", "Normal", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the saved games of all sets, so that only the one stored below exists, and gives each
    // set the same number done. Otherwise an earlier row's save could make the button show.
    for (const std::string_view set : state::Keys::SetNameChoices) {
      store->DeleteKey(state::Keys::SetSave(set).name);
      store->SetInt(state::Keys::SetDone(set).name, c.done);
    }
    if (c.tutorialDone) {
      store->SetInt(state::Keys::Tut.name, 1);
    } else {
      store->DeleteKey(state::Keys::Tut.name);
    }
    store->SetString(state::Keys::LastPlayedSet.name, c.lastSet);
    store->SetString(state::Keys::SetSave(c.savedSet).name, "a game");
    StartOn(0);
    EXPECT_EQ(shown(), !c.opens.empty());
    if (c.opens.empty()) continue;
    // Differs from the level expected below, so the later check proves that Continue itself set
    // it.
    app->services.journey.level = "1-1";
    // The keyboard reaches it with Tab and presses it with Enter.
    platform::KeyboardFocus& focus = harness->GetEngine().Focus();
    // The limit of 12 presses ends the loop if Tab never reaches the button; the ASSERT then
    // reports it.
    for (int press = 0; press < 12 && focus.Focused() != harness->Find("ContinueBtn"); ++press)
      harness->KeyPress(platform::Key::Tab);
    ASSERT_EQ(focus.Focused(), harness->Find("ContinueBtn"));
    harness->KeyPress(platform::Key::Enter);
    harness->StepSeconds(1);
    EXPECT_EQ(harness->GetEngine().SceneName(), "game");
    EXPECT_EQ(app->services.journey.level, c.opens);
  }
  // The mouse opens it as well.
  store->SetInt(state::Keys::Tut.name, 1);
  // The number done is still 4 from the last row, so Normal has a next level to continue with.
  store->SetString(state::Keys::LastPlayedSet.name, "Normal");
  store->SetString(state::Keys::SetSave("Normal").name, "a game");
  StartOn(0);
  harness->Tap("ContinueBtn");
  harness->StepSeconds(1);
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
}

TEST_F(MenuTest, AQuickFirstTapOnPlayStillOpensTheTutorial) {
  platform::Engine& engine = harness->GetEngine();
  // Whatever the run remembers of the game scenes before, the menu's own start decides from the
  // store.
  app->services.journey.pastTutorial = true;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    // Loads through the engine directly, since this test must control each frame. The first load
    // takes effect at once, while the second one waits for the step below.
    engine.LoadScene("main");
    if (start > 1) harness->Step();  // the load lands at the end of the frame
    ASSERT_EQ(engine.SceneName(), "main");
    // The press and the release come before the menu's first frame.
    const platform::Vec2 play = harness->ScreenPoint(harness->Object("PlayBtn"));
    // Both events go straight to the engine with no frame between them, so the tap is complete
    // before the menu has run. The tutorial must still open, as the store has no Tut key.
    engine.HandleEvent({platform::InputEvent::Kind::PointerDown, play});
    engine.HandleEvent({platform::InputEvent::Kind::PointerUp, play});
    harness->Step(2);
    EXPECT_EQ(engine.SceneName(), "game");
  }
}

TEST_F(MenuTest, TheBackKeyWarnsOnceThenQuitsAndCountsAgainOnANewStart) {
  StartOn(0);
  Screen().OnBackKey();
  EXPECT_EQ(harness->GetEngine().ToastText(), "exit");
  EXPECT_FALSE(harness->GetEngine().QuitRequested());
  // If the count carried over, the next press would be the second one and would quit.
  StartOn(0);  // away and back: the count starts again
  Screen().OnBackKey();
  EXPECT_FALSE(harness->GetEngine().QuitRequested());
  Screen().OnBackKey();
  EXPECT_TRUE(harness->GetEngine().QuitRequested());
}

TEST_F(MenuTest, AnOpenPromotionTakesTheBackKeyInsteadOfTheCount) {
  StartOn(0);
  Screen().AdPanel->Show();
  Screen().OnBackKey();
  EXPECT_FALSE(Shown("AdPanel"));
  // The press that closed the panel is not counted, so the next one still gives the warning first.
  EXPECT_EQ(Screen().exitCounter, 0);
}

TEST_F(MenuTest, AShareCopiesTheMessageSaysSoAndOpensAMailOnlyWhereThereIsAMailProgram) {
  struct Case {
    bool canOpenMail;
    std::vector<std::string> opened;
  };
  const Case cases[] = {{false, {}}, {true, {"mailto:?subject=name&body=shareText"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canOpenMail ? "with a mail program" : "without a mail program");
    harness->Backend().canOpenMail = c.canOpenMail;
    // Both rows share one backend, so its records are emptied to keep the first row's out of the
    // second.
    harness->Backend().openedUrls.clear();
    harness->Backend().clipboard.clear();
    StartOn(0);
    harness->Tap("ShareBtn");
    EXPECT_EQ(harness->Backend().clipboard, "shareText");
    EXPECT_EQ(harness->GetEngine().ToastText(), "copied");
    EXPECT_EQ(harness->Backend().openedUrls, c.opened);
  }
}

TEST_F(MenuTest, TheFirstSharePaysTwentyCoinsOnceWhenThePlayerComesBack) {
  // Set before the first start, whose defaults leave an existing amount alone: 3 plus the reward
  // of 20 gives the 23 below.
  store->SetInt("Money", 3);
  StartOn(0);
  harness->Tap("ShareBtn");
  EXPECT_EQ(store->GetInt("Money"), 3) << "nothing before the player is back";
  // Pausing and resuming stands for leaving the program and coming back; the reward is paid on the
  // return, not on the tap.
  harness->Pause(true);
  harness->Pause(false);
  EXPECT_EQ(store->GetInt("Money"), 23);
  EXPECT_EQ(harness->GetEngine().ToastText(), "+20");
  harness->Tap("ShareBtn");
  harness->Pause(true);
  harness->Pause(false);
  EXPECT_EQ(store->GetInt("Money"), 23) << "only the first share pays";
}

TEST_F(MenuTest, AnEarnedAchievementIsReportedAgainUntilConfirmed) {
  platform::FakeGameServices services;
  services.SetSignedIn(true);
  app->services.gameServices = &services;
  StartOn(0);
  // The value 1 means earned but not confirmed, and 2 means confirmed. It is stored after the
  // start, so that the calls below are what report it and not the start itself.
  store->SetInt("AchTips", 1);
  services.SetSucceed(false);
  Screen().LateAch("AchTips", "achievement_not_so_easy");
  EXPECT_EQ(store->GetInt("AchTips"), 1);
  EXPECT_TRUE(harness->Log().Contains("Ach Fail!"));
  services.SetSucceed(true);
  Screen().LateAch("AchTips", "achievement_not_so_easy");
  EXPECT_EQ(store->GetInt("AchTips"), 2);
  services.ClearCalls();
  Screen().LateAch("AchTips", "achievement_not_so_easy");
  EXPECT_TRUE(services.Calls().empty()) << "a confirmed achievement is not reported again";
}

// Making the menu starts the game services, and its start reports every achievement earned while
// offline or before the services started; one the services refuse stays pending for the next
// start.
TEST_F(MenuTest, TheMenuSignsInAndReportsTheAchievementsLeftPending) {
  using Call = platform::FakeGameServices::Call;
  using Kind = platform::FakeGameServices::CallKind;
  platform::FakeGameServices services;
  app->services.gameServices = &services;
  // Already confirmed, so it must be missing from the reports and keep its value through all the
  // starts.
  store->SetInt("AchScore1000", 2);  // confirmed in an earlier run
  store->SetInt("AchMoney", 1);
  store->SetInt("AchTips", 1);
  services.SetSucceed(false);
  StartOn(0);
  // The comparison includes the order: the sign-in comes first, then the money achievement, then
  // the tips one. The reports are attempted even though the sign-in was refused.
  const std::vector<Call> reports{{Kind::ReportProgress, "achievement_rich_man", 100},
                                  {Kind::ReportProgress, "achievement_not_so_easy", 100}};
  std::vector<Call> expected{{Kind::SignIn, ""}};
  expected.insert(expected.end(), reports.begin(), reports.end());
  EXPECT_EQ(services.Calls(), expected);
  EXPECT_EQ(store->GetInt("AchMoney"), 1);
  EXPECT_EQ(store->GetInt("AchTips"), 1);

  // Emptied so that the next comparison sees the second start's calls alone.
  services.ClearCalls();
  services.SetSucceed(true);
  StartOn(0);
  expected = {{Kind::SignIn, ""}};
  expected.insert(expected.end(), reports.begin(), reports.end());
  EXPECT_EQ(services.Calls(), expected) << "the sign-in failed, so the next menu tries again";
  EXPECT_EQ(store->GetInt("AchMoney"), 2);
  EXPECT_EQ(store->GetInt("AchTips"), 2);
  EXPECT_EQ(store->GetInt("AchScore1000"), 2);

  services.ClearCalls();
  StartOn(0);
  EXPECT_TRUE(services.Calls().empty()) << "signed in, and nothing left to report";
}

// With the desktop's own services, an achievement earned before the menu ever started (a level
// opened straight from the command line) reaches the player's record at the first menu.
TEST_F(MenuTest, AnAchievementEarnedBeforeTheServicesStartedReachesTheLocalRecord) {
  // The tm fields count years from 1900 and months from zero, so month 11 is December. The hour
  // and minute stay zero, which gives the "00:00" in the record below.
  std::tm day{};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 11;
  day.tm_mday = 1;
  auto client = platform::LocalGameServices::InMemory("Ada", harness->Log(), [day] { return day; });
  app->services.gameServices = client.get();
  store->SetInt("Ach5x5", 1);
  StartOn(0);
  EXPECT_EQ(store->GetInt("Ach5x5"), 2);
  EXPECT_EQ(client->Achievements(), (std::vector<platform::AchievementProgress>{
                                        {"achievement_5x5_master", 100, "2026-12-01 00:00"}}));
  EXPECT_TRUE(harness->Log().Contains("Ach unlocked!"));
}

TEST_F(MenuTest, EveryScreenShowsTheChosenTheme) {
  // Real builders take the place of the fixture's empty scenes, since the theme objects have to
  // exist in each screen.
  Register("map", BuildMapScene);
  Register("levels", BuildLevelsScene);
  Register("game", game::BuildGameScene);
  store->SetInt("Tut", 1);
  // Theme2 comes first, so the second round also proves that going back to theme1 hides it again.
  for (const char* theme : {"theme2", "theme1"}) {
    store->SetString("CurrentTheme", theme);
    for (const char* screen : {"main", "map", "levels", "game"}) {
      Load(screen);
      EXPECT_EQ(Shown("Theme2"), std::string(theme) == "theme2") << screen << " " << theme;
      // Theme1 stays active under either choice; only Theme2 is switched on and off.
      EXPECT_TRUE(harness->Object("Theme1").ActiveSelf()) << screen;
    }
  }
}

// A player who finished the tutorial in an earlier run has advertising switched on by the first
// level of this run, as by every later one.
TEST_F(MenuTest, APlayerPastTheTutorialHasAdvertisingOnFromTheFirstLevelOfARun) {
  Register("game", game::BuildGameScene);
  store->SetInt("Tut", 1);
  // The menu has to start before the level, because its start is what takes the tutorial state
  // from the store.
  Load("main");
  Load("game");
  EXPECT_TRUE(store->HasKey("FirstAd"));
}

TEST_F(MenuTest, TheSplashOpensTheMenuAfterHalfASecond) {
  Load("splash");
  // The two steps bracket the half second: still the splash at 0.4 seconds, the menu by 0.6.
  harness->StepSeconds(0.4f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "splash");
  harness->StepSeconds(0.2f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "main");
}

}  // namespace
}  // namespace sparkhollow::screens
