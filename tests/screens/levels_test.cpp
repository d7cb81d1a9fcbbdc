/*
 * Drives the level grid through a headless harness: a test fills the preference store, loads the
 * scene, acts on it and reads back sprites, positions, labels and recorded calls. Open writes the
 * number of done levels and the chosen set and then loads, so scores, marks, theme and services
 * have to be in place before it is called. State turns a button into one letter, which lets a
 * whole set be compared as a string. The map and game scenes are registered empty, so leaving the
 * grid is judged by the scene's name and by the level left in the journey. Sound effects land in a
 * list shared with the fixture, which tests clear just before the action they check.
 */
#include "screens/levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_id.h"
#include "game/game.h"
#include "platform/effect_player.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/fake_advertising.h"
#include "platform/headless/fake_game_services.h"
#include "screen_fixture.h"
#include "screens/level_counts.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

using game::Game;
using platform::SceneObject;

// Stands in for the sound object: it keeps the names of the effects played, in order.
class EffectRecorder final : public platform::ComponentOf<EffectRecorder>,
                             public platform::EffectPlayer {
 public:
  // Holds a pointer to the fixture's own list, so a test can clear and read the effects without
  // looking up this component. The list has to outlive the component.
  explicit EffectRecorder(std::vector<std::string>* played) : played_(played) {}
  void PlayEffect(std::string_view effect) override { played_->emplace_back(effect); }

 private:
  std::vector<std::string>* played_;
};

class LevelsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("levels", BuildLevelsScene);
    Register("map", [](platform::Scene&) {});
    Register("game", [](platform::Scene&) {});
    // Hung under the persistent root rather than in a scene, so the recorder is still there after
    // the repeated loads that many tests make.
    harness->GetEngine().PersistentRoot().CreateChild("Sound").Add<EffectRecorder>(&effects);
  }
  void TearDown() override {
    ScreenTest::TearDown();
    // The path is set only by UseLevelFiles; for the other tests it is empty and there is nothing
    // to delete.
    if (!assetsCopy.empty()) std::filesystem::remove_all(assetsCopy);
  }

  // Opens the grid on a set with `done` levels done.
  void Open(Difficulties set, int done) {
    // The number is stored as given, without clamping, so tests can pass -3 or 400 and see how the
    // screen copes. Both the count and the set must be written before Load.
    store->SetInt(state::Keys::SetDone(DifficultiesName(set)).name, done);
    app->services.journey.levelGridSet = set;
    Load("levels");
  }

  // The reference belongs to the scene now loaded, so fetch it again after each Load. A wrong
  // scene name is reported, but does not stop the test by itself.
  Levels& Screen() {
    EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
    return *harness->Object("Levels").Get<Levels>();
  }

  // The world position of an object's centre.
  platform::Vec2 World(std::string_view name) {
    // Maps the object's own origin through its parents, so the shift of the sliding Grids object
    // is included in the result.
    return harness->Object(name).WorldTransform().Apply({0, 0});
  }

  // What the button of a level shows: D done, C current, L locked, - no button, ? a mixture
  // that is none of the three.
  char State(int level) {
    SceneObject* button = harness->Find("Level" + std::to_string(level));
    if (button == nullptr || !button->ActiveInHierarchy()) return '-';
    const std::string face = button->Get<platform::Sprite>()->spriteName;
    // Done and locked buttons share the same face, so the score holder, the lock and the collider
    // must tell them apart. All four readings have to agree, which catches a button that looks
    // locked but can still be tapped.
    const bool score = button->Find("score_holder")->ActiveInHierarchy();
    const bool lock = button->Find("lock")->ActiveInHierarchy();
    const bool tappable = button->Get<platform::BoxCollider>()->enabled;
    if (face == "lvl_coal_power@1x" && score && !lock && tappable) return 'D';
    if (face == "lvl_coal_power_current@1x" && !score && !lock && tappable) return 'C';
    if (face == "lvl_coal_power@1x" && !score && lock && !tappable) return 'L';
    return '?';
  }

  std::string States(int count) {
    // Letter n belongs to level n: a set of four with one level done reads "DCLL".
    std::string states;
    for (int level = 1; level <= count; ++level) states += State(level);
    return states;
  }

  // Taps where a level's button stands, whatever catches the pointer there.
  void TapAt(std::string_view name) {
    const platform::Vec2 point = World(name);
    harness->PressAt(point);
    harness->ReleaseAt(point);
  }

  // A folder of level files for the levels of the Easy set that are given, all others missing.
  void UseLevelFiles(const std::vector<int>& levels) {
    // The test's name is part of the folder name, so tests do not share a folder, and anything
    // left by an earlier run is removed before the new files are made.
    assetsCopy = std::filesystem::path(::testing::TempDir()) /
                 ("levels-assets-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(assetsCopy);
    std::filesystem::create_directories(assetsCopy / "Levels" / "Easy");
    // Empty files are enough, because these tests depend on which level files exist and not on
    // their content. Each temporary stream creates its file and closes it within the statement.
    for (int level : levels)
      std::ofstream(assetsCopy / LevelId{Difficulties::Easy, level}.FilePath()) << "";
    app->services.assets = assetsCopy;
  }

  std::vector<std::string> effects;
  std::filesystem::path assetsCopy;
};

// ---- Pages and buttons -------------------------------------------------------------------------

TEST_F(LevelsTest, OpensOnTheCurrentLevelsPageWithEveryButtonInItsState) {
  struct Case {
    Difficulties set;
    int done;
    int page;
  };
  // The current level is the one after the last done, with 25 to a page: 24 done makes level 25
  // current on page 1, 25 done makes level 26 current on page 2. The values -3 and 400 lie outside
  // the range and must land on the first and the last page.
  const Case cases[] = {
      {Difficulties::Easy, 0, 1},         {Difficulties::Easy, 24, 1},
      {Difficulties::Easy, 25, 2},        {Difficulties::Normal, 149, 6},
      {Difficulties::Easy, 150, 6},       {Difficulties::EasyGreedy, 75, 3},
      {Difficulties::EasyHard, 125, 5},   {Difficulties::NormalGreedy, 50, 3},
      {Difficulties::HardGreedy, 400, 3}, {Difficulties::Kids, -3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DifficultiesName(c.set)) + " with " + std::to_string(c.done) +
                 " done");
    Open(c.set, c.done);
    const int count = GetLevelCount(c.set);
    const int done = std::clamp(c.done, 0, count);
    // Builds the whole expected row. With 75 levels and 25 done it is 25 D, one C and 49 L; with
    // every level done there is no current level, so neither C nor L is added.
    std::string expected(static_cast<std::size_t>(done), 'D');
    if (done < count)
      expected += 'C' + std::string(static_cast<std::size_t>(count - done - 1), 'L');
    EXPECT_EQ(States(count), expected);
    EXPECT_EQ(State(count + 1), '-');
    EXPECT_EQ(Screen().page, c.page);
    // Pages lie 500 units apart and the parent moves left by one such width per page, so page 2
    // puts it at -1000.
    EXPECT_EQ(harness->Object("Grids").localPosition, (platform::Vec3{-500.0f * c.page, 166, 0}));
    // The page's first level stands at the top left of the view, its last at the bottom right.
    const int first = (c.page - 1) * 25 + 1;
    EXPECT_EQ(World("Level" + std::to_string(first)), (platform::Vec2{-160, 166}));
    // Together with the first level this pins both corners of the page: from (-160, 166) to (160,
    // -114), whichever page is in view.
    EXPECT_EQ(World("Level" + std::to_string(first + 24)), (platform::Vec2{160, 166 - 280}));
    EXPECT_EQ(Shown("PrevButton"), c.page > 1);
    EXPECT_EQ(Shown("NextButton"), c.page * 25 < count);
    EXPECT_EQ(app->services.journey.levelsInGrid, count);
  }
}

TEST_F(LevelsTest, ButtonsCarryTheirLevelNumberAndIdentifier) {
  Open(Difficulties::NormalInvis, 0);
  // The levels sit on both sides of the places where layout could slip: 5 and 6, the page edge at
  // 25 and 26, and the last one, 150.
  for (int level : {1, 5, 6, 25, 26, 42, 150}) {
    SCOPED_TRACE(level);
    const std::string name = "Level" + std::to_string(level);
    EXPECT_EQ(harness->Text(name), std::to_string(level));
    EXPECT_EQ(harness->Object(name).Get<LvlItem>()->Name, "8-" + std::to_string(level));
  }
  // The grid fields are not numbered in page order. Level 42 is on page 2 but belongs to Grid4, 51
  // on page 3 to Grid2, and 100 on page 4 to Grid1; only pages 5 and 6 match their numbers here.
  EXPECT_EQ(harness->Object("Level42").Parent(), Screen().Grid4);
  EXPECT_EQ(harness->Object("Level51").Parent(), Screen().Grid2);
  EXPECT_EQ(harness->Object("Level100").Parent(), Screen().Grid1);
  EXPECT_EQ(harness->Object("Level101").Parent(), Screen().Grid5);
  EXPECT_EQ(harness->Object("Level150").Parent(), Screen().Grid6);
}

TEST_F(LevelsTest, DoneButtonsShowTheirStoredScores) {
  // A level's score is stored under its bare identifier, set number first. Level 3 gets none on
  // purpose, and the scores are written before Open because the buttons are filled on loading.
  store->SetInt("1-1", 230);
  store->SetInt("1-2", 180);
  store->SetInt("1-5", 99);  // a locked level's score stays out of sight
  store->SetInt(state::Keys::Score.name, 410);
  store->SetInt(state::Keys::Money.name, 37);
  Open(Difficulties::Easy, 3);
  EXPECT_EQ(harness->Text("ScoreLabel"), "410");
  EXPECT_EQ(harness->Text("MoneyLabel"), "37");
  EXPECT_EQ(harness->Object("Level1").Find("Score")->Get<platform::Label>()->text, "230");
  EXPECT_EQ(harness->Object("Level2").Find("Score")->Get<platform::Label>()->text, "180");
  // A done level without a stored score keeps the holder's own text.
  EXPECT_EQ(harness->Object("Level3").Find("Score")->Get<platform::Label>()->text, "0");
  // With three levels done the fourth is current and the fifth locked, which is why the 99 stored
  // for level 5 must not show.
  EXPECT_EQ(State(4), 'C');
  EXPECT_EQ(State(5), 'L');
}

TEST_F(LevelsTest, LevelsSolvedInParWearTheParMark) {
  // Level 6 is marked although five are done, so it is the current level and its mark has to stay
  // hidden; levels 1 and 3 are the only ones both done and marked.
  for (const char* level : {"1-1", "1-3", "1-6"}) store->SetInt(state::Keys::InPar(level).name, 1);
  // A stray mark of a level not solved (yet) stays out of sight; so does one of another set.
  store->SetInt(state::Keys::InPar("2-2").name, 1);
  Open(Difficulties::Easy, 5);
  // A missing mark and an inactive one both count as unmarked, so the check does not depend on how
  // the screen hides it.
  const auto marked = [&](int level) {
    const platform::SceneObject* mark =
        harness->Object("Level" + std::to_string(level)).Find("ParMark");
    return mark != nullptr && mark->ActiveInHierarchy();
  };
  for (int level = 1; level <= 8; ++level) {
    EXPECT_EQ(marked(level), level == 1 || level == 3) << "level " << level;
  }
}

TEST_F(LevelsTest, AMissingLevelFileEndsItsPageButLaterPagesStillFill) {
  UseLevelFiles({1, 2, 3, 4, 5, 6, 7, 9, 26, 27, 28, 29, 30, 76});
  Open(Difficulties::Easy, 0);
  // Level 8 is missing, so page 1 stops after seven buttons and level 9 gets none although its
  // file exists. Page 2 starts afresh with 26 to 30 and stops at 31: 7 letters, 18 dashes, 5
  // letters and a dash.
  EXPECT_EQ(States(31), "CLLLLLL------------------LLLLL-");
  // Page 4 (levels 76 to 100) has its one level; the last level found is the count the game
  // scene uses to see the end of the set.
  EXPECT_EQ(State(76), 'L');
  EXPECT_EQ(app->services.journey.levelsInGrid, 76);
  // A missing file is an ordinary end of a page, not a failure, so no message appears.
  EXPECT_EQ(harness->Text("Error"), "");
  // The arrows follow the set's size, not the files.
  EXPECT_FALSE(Shown("PrevButton"));
  EXPECT_TRUE(Shown("NextButton"));
}

TEST_F(LevelsTest, AFolderThatCannotBeReadShowsTheFailureAndTheScreenStillWorks) {
  // A folder name longer than any file system allows: looking for a level file fails.
  app->services.assets = std::filesystem::path(::testing::TempDir()) / std::string(300, 'x');
  Open(Difficulties::Easy, 30);
  // Unlike a missing file, a failed lookup is reported on the screen. The rest of the setup must
  // still run: 30 done makes level 31 current, hence page 2, the shift of -1000 and the board
  // size.
  EXPECT_NE(harness->Text("Error"), "");
  EXPECT_EQ(State(1), '-');
  EXPECT_EQ(Screen().page, 2);
  EXPECT_EQ(harness->Object("Grids").localPosition, (platform::Vec3{-1000, 166, 0}));
  EXPECT_EQ(harness->Text("DiffLabel"), "5x5");
}

TEST_F(LevelsTest, TheBoardSizeLabelNamesTheSetsBoard) {
  const std::pair<Difficulties, const char*> cases[] = {
      {Difficulties::VeryHard, "9x9"},   {Difficulties::EasyHard, "5x5"},
      {Difficulties::NormalHard, "7x7"}, {Difficulties::Kids, "4x4"},
      {Difficulties::HardGreedy, "9x9"}, {Difficulties::NormalInvis, "7x7"}};
  for (const auto& [set, size] : cases) {
    SCOPED_TRACE(DifficultiesName(set));
    Open(set, 0);
    EXPECT_EQ(harness->Text("DiffLabel"), size);
  }
}

// ---- Sliding between pages ----------------------------------------------------------------------

TEST_F(LevelsTest, TheArrowsSlideThroughTheSetsPagesAndHideAtItsEnds) {
  Open(Difficulties::EasyGreedy, 0);
  struct Step {
    const char* arrow;
    int page;
    bool prev;
    bool next;
  };
  // This set has three pages, so four taps reach both ends and come back; each row gives the page
  // and the arrows expected once that slide is over.
  const Step steps[] = {{"NextButton", 2, true, true},
                        {"NextButton", 3, true, false},
                        {"PrevButton", 2, true, true},
                        {"PrevButton", 1, false, true}};
  EXPECT_FALSE(Shown("PrevButton"));
  EXPECT_TRUE(Shown("NextButton"));
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.arrow) + " to page " + std::to_string(step.page));
    effects.clear();
    harness->Tap(step.arrow);
    // A second is enough for the slide to finish; the position is exact only then. The list was
    // cleared before the tap, so it holds the click followed by the slide's sound and nothing from
    // the previous round.
    harness->StepSeconds(1);
    EXPECT_EQ(effects, (std::vector<std::string>{"button", "swipe"}));
    EXPECT_EQ(Screen().page, step.page);
    EXPECT_EQ(harness->Object("Grids").localPosition,
              (platform::Vec3{-500.0f * step.page, 166, 0}));
    EXPECT_EQ(World("Level" + std::to_string((step.page - 1) * 25 + 1)),
              (platform::Vec2{-160, 166}));
    EXPECT_EQ(Shown("PrevButton"), step.prev);
    EXPECT_EQ(Shown("NextButton"), step.next);
  }
}

TEST_F(LevelsTest, ATapOnAnArrowDuringTheSlideOnlyClicks) {
  Open(Difficulties::Easy, 0);
  harness->Tap("NextButton");
  // Drops the sounds of the first tap, so the list shows what the second tap adds while the slide
  // is still running: a click but no swipe.
  effects.clear();
  harness->Tap("NextButton");
  EXPECT_EQ(effects, std::vector<std::string>{"button"});
  // The page number changes at the tap, not at the end of the slide, so it already reads 2 here.
  // Had the second tap counted, it would be 3 and the grids would settle at -1500.
  EXPECT_EQ(Screen().page, 2);
  harness->StepSeconds(1);
  EXPECT_EQ(harness->Object("Grids").localPosition, (platform::Vec3{-1000, 166, 0}));
  // Once the slide is over the arrow works again.
  harness->Tap("NextButton");
  harness->StepSeconds(1);
  EXPECT_EQ(Screen().page, 3);
  EXPECT_EQ(harness->Object("Grids").localPosition, (platform::Vec3{-1500, 166, 0}));
}

// ---- Leaving the screen ---------------------------------------------------------------------

TEST_F(LevelsTest, ADoneOrCurrentLevelOpensInTheGameALockedOneDoesNothing) {
  // With three levels done, 2 is done, 4 is current and 5 is the first locked one. Level 60 is
  // locked on page 3, which holds 51 to 75.
  for (const auto& [level, opens] :
       {std::pair{2, true}, std::pair{4, true}, std::pair{5, false}, std::pair{60, false}}) {
    SCOPED_TRACE(level);
    Open(Difficulties::NormalGreedy, 3);
    // A placeholder that no level identifier equals, so a tap on a locked level can be shown to
    // leave the journey alone.
    app->services.journey.level = "unchanged";
    effects.clear();
    if (level == 60) {
      // A locked level on another page, slid into view first.
      Screen().page = 3;
      // Moves the grids to the page set by hand, without the arrows, so no sound gets into the
      // list that is expected to be empty below. TapAt measures the button's position afterwards.
      Screen().PosGrids();
      harness->Step();
    }
    TapAt("Level" + std::to_string(level));
    harness->Step();
    if (opens) {
      EXPECT_EQ(harness->GetEngine().SceneName(), "game");
      EXPECT_EQ(app->services.journey.level, "11-" + std::to_string(level));
      EXPECT_EQ(effects, std::vector<std::string>{"button"});
    } else {
      EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
      EXPECT_EQ(app->services.journey.level, "unchanged");
      EXPECT_TRUE(effects.empty());
    }
  }
}

TEST_F(LevelsTest, OpeningALevelAndGoingBackHideTheScreenBehindTheLoadingCover) {
  // Has to be called before the next step, while the old scene is still there with its main panel
  // hidden and the loading cover shown.
  const auto covered = [this] {
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_EQ(harness->Text("LoadingLabel"), "loading");
  };
  Open(Difficulties::Easy, 0);
  // Called directly instead of tapped: after a tap the next scene can already be in place, as with
  // the back button below, and the cover could no longer be seen.
  harness->Object("Level1").Get<LvlItem>()->OnStartLvl();
  covered();
  EXPECT_EQ(app->services.journey.level, "1-1");
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");

  Load("levels");
  effects.clear();
  harness->Tap("BackBtn");
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
  EXPECT_EQ(effects, std::vector<std::string>{"button"});

  // The device's back key goes the same way.
  Load("levels");
  // Goes through the handler interface, and the scene has not changed yet when the call returns,
  // so the cover can be checked before the step.
  static_cast<platform::BackHandler&>(Screen()).OnBackKey();
  covered();
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
}

// ---- Services ----------------------------------------------------------------------------------

TEST_F(LevelsTest, TheLeaderboardButtonOpensTheTotalScoreLeaderboard) {
  platform::FakeGameServices services;
  app->services.gameServices = &services;
  // A distinctive identifier set before opening shows that the button passes on the configured one
  // rather than a fixed text.
  app->services.settings.GameServices.Ids.leaderboard_energy = "CgkI-energy";
  Open(Difficulties::Easy, 0);
  harness->Tap("LeaderboardBtn");
  using Call = platform::FakeGameServices::Call;
  EXPECT_EQ(services.Calls(),
            (std::vector<Call>{
                {platform::FakeGameServices::CallKind::ShowLeaderboard, "CgkI-energy", 0}}));
  EXPECT_EQ(effects, std::vector<std::string>{"button"});
}

TEST_F(LevelsTest, TheEarnCoinsPanelOpensPlaysTheVideoAndCloses) {
  platform::FakeAdvertising ads;
  app->services.advertising = &ads;
  Open(Difficulties::Easy, 0);
  SceneObject& panel = harness->Object("WatchAdsPanel");
  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(1);
  // The panel is shown and hidden by its scale, 1 for open and 0 for closed, so it can be looked
  // up even while closed. The second stepped before this lets the opening finish.
  EXPECT_EQ(panel.localScale, (platform::Vec3{1, 1, 1}));
  harness->Tap("WatchBtn");
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowRewardedVideo"});
  // No time is stepped here: starting the video closes the panel at once, while the close button
  // further down is given a second.
  EXPECT_EQ(panel.localScale, (platform::Vec3{0, 0, 0}));

  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(1);
  effects.clear();
  harness->Tap("CloseEarnBtn");
  harness->StepSeconds(1);
  EXPECT_EQ(panel.localScale, (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(effects, std::vector<std::string>{"button"});
}

TEST_F(LevelsTest, AdvertisingWaitsForTheFirstGameThenTriesAnInterstitialNowAndThen) {
  platform::FakeAdvertising ads;
  ads.SetHasBanner(true);
  app->services.advertising = &ads;
  Open(Difficulties::Easy, 0);
  // The first-game flag is not stored yet, so even with a banner available the screen must not
  // call advertising at all.
  EXPECT_TRUE(ads.Calls().empty());

  store->SetInt(state::Keys::FirstAd.name, 1);
  int banners = 0;
  int interstitials = 0;
  const auto start = std::chrono::system_clock::from_time_t(1766400000);
  for (int visit = 0; visit < 60; ++visit) {
    // Each visit gets its own time, 37 seconds after the last, from a fixed start. The visits
    // therefore differ from one another, but the sequence of times is the same on every run.
    harness->SetNow(start + std::chrono::seconds(visit * 37));
    ads.ClearCalls();
    Load("levels");
    for (const std::string& call : ads.Calls()) {
      banners += call == "ShowBanner";
      interstitials += call == "ShowInterstitial";
    }
    // Stops the test on an empty list, because front() on an empty vector is undefined.
    ASSERT_FALSE(ads.Calls().empty());
    EXPECT_EQ(ads.Calls().front(), "ShowBanner");
  }
  EXPECT_EQ(banners, 60);
  // About one visit in three.
  EXPECT_GT(interstitials, 10);
  EXPECT_LT(interstitials, 30);

  // Without the advertising glue the screen opens all the same.
  app->services.advertising = nullptr;
  Load("levels");
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
}

// ---- Layout and theme -----------------------------------------------------------------------

TEST_F(LevelsTest, ATallScreenShowsMoreAndTheSecondThemeShowsItsDecoration) {
  struct Case {
    platform::Vec2 screen;
    const char* theme;
    float cameraSize;
    float topY;
    bool theme2;
  };
  // The heights are about 1.78, 2 and 2.22 times the widths. The last two share one camera size
  // and one panel offset, so the view does not keep growing with height. The empty theme name
  // behaves like the first theme.
  const Case cases[] = {{{540, 960}, "theme1", 1, 0, false},
                        {{540, 1080}, "theme2", 1.15f, 65, true},
                        {{720, 1600}, "", 1.15f, 65, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    // Screen size and theme are both set before Open, so each pass lays out a newly loaded scene
    // for them.
    harness->Backend().screenSize = c.screen;
    store->SetString(state::Keys::CurrentTheme.name, c.theme);
    Open(Difficulties::Easy, 0);
    EXPECT_EQ(harness->Object("Camera").Get<platform::Camera>()->orthographicSize, c.cameraSize);
    EXPECT_EQ(harness->Object("TopPanel").localPosition.y, c.topY);
    EXPECT_EQ(Shown("Theme2"), c.theme2);
    // The second theme's decoration is added to the first's rather than replacing it, so this
    // object is expected in all three cases.
    EXPECT_TRUE(Shown("Theme1"));
  }
}

}  // namespace
}  // namespace sparkhollow::screens
