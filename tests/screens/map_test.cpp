/*
 * Drives the level-set screen through a headless harness and checks what the player would see,
 * hear and be led to. The preference store, the journey and the services outlive a scene load
 * while the screen is built anew, so the fixture tests set that state first, then load "map", then
 * tap and look. Scene names, shown panels, label texts and the calls recorded by fakes serve as
 * evidence. The plain tests at the end need no scene: they check the card column's arithmetic and
 * the table of level counts directly.
 */
#include "screens/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/effect_player.h"
#include "platform/engine/camera.h"
#include "platform/headless/fake_advertising.h"
#include "platform/headless/fake_game_services.h"
#include "platform/text_source.h"
#include "screen_fixture.h"
#include "screens/level_counts.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

using game::Game;

// The sound object as the services make it, reduced to a record of the effects asked for.
class RecordingSound final : public platform::ComponentOf<RecordingSound>,
                             public platform::EffectPlayer {
 public:
  explicit RecordingSound(std::vector<std::string>& played) : played_(&played) {}
  // The view is copied into a string of its own, so the record stays valid after the caller's text
  // is gone.
  void PlayEffect(std::string_view effect) override { played_->emplace_back(effect); }

 private:
  // Not owned: the vector belongs to the fixture and has to outlive any effect played through this
  // object.
  std::vector<std::string>* played_;
};

class MapTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base comes first, because the lines below already use the harness it sets up.
    ScreenTest::SetUp();
    Register("map", BuildMapScene);
    // "levels" and "main" are empty scenes: the tests only ask whether the screen went there,
    // which SceneName() answers without building either.
    Register("levels", [](platform::Scene&) {});
    Register("main", [](platform::Scene&) {});
    // Placed under the persistent root, not in the map scene, so that one recorder hears the
    // effects across the scene loads of a test.
    harness->GetEngine().PersistentRoot().CreateChild("Sound").Add<RecordingSound>(effects);
  }
  void SetDone(Difficulties set, int done) {
    // Progress is stored under a key made from the set's name. The screen is not told of the
    // change, so call this before Load("map").
    store->SetInt(state::Keys::SetDone(DifficultiesName(set)).name, done);
  }

  Map& Screen() {
    // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value. A wrong
    // scene is therefore reported, and the lookup below still runs.
    EXPECT_EQ(harness->GetEngine().SceneName(), "map") << "the level-set screen is not loaded";
    return *harness->Object("Map").Get<Map>();
  }

  // The open pack as the journey remembers it for the run of the app.
  const std::string& PackPanel() { return app->services.journey.packPanel; }

  // The four pack panels and the pack list that are shown, in that order.
  std::vector<std::string> ShownPanels() {
    // Comparing the whole result with a one-element list proves two things at once: the wanted
    // panel is shown and the other four are hidden.
    std::vector<std::string> shown;
    for (const char* panel :
         {"ClassicPanel", "HardPanel", "InvisPanel", "GreedyPanel", "PackPanel"})
      if (Shown(panel)) shown.emplace_back(panel);
    return shown;
  }

  std::vector<std::string> effects;
};

// ---- Progress -----------------------------------------------------------------------------

TEST_F(MapTest, LabelsShowTheScoreCoinsAndEveryProgress) {
  using enum Difficulties;
  struct Case {
    const char* name;
    // Sets left out are not written to the store at all, unlike VeryHard below, which is written
    // as 0. Both have to read as no progress.
    std::map<Difficulties, int> done;
    int score;
    int money;
    std::map<std::string, std::string> labels;
  };
  // The cases share one store, so the fresh install has to come first, before anything is written.
  // A pack's label sums its three sets: Classic is 150 + 12 + 1 = 163 of 3 * 150 = 450, Greedy is
  // 75 + 74 + 9 = 158 of 3 * 75 = 225. Kids is a single set, so its pack label is that set's own
  // progress.
  const std::vector<Case> cases{
      {"fresh install",
       {},
       0,
       0,
       {{"EasyProgress", "0/150"},
        {"NormalProgress", "0/150"},
        {"HardProgress", "0/150"},
        {"EasyHardProgress", "0/125"},
        {"NormalHardProgress", "0/125"},
        {"VeryHardProgress", "0/125"},
        {"EasyInvisProgress", "0/150"},
        {"NormalInvisProgress", "0/150"},
        {"HardInvisProgress", "0/150"},
        {"EasyGreedyProgress", "0/75"},
        {"NormalGreedyProgress", "0/75"},
        {"HardGreedyProgress", "0/75"},
        {"ClassicPackProgress", "0/450"},
        {"HardPackProgress", "0/375"},
        {"InvisPackProgress", "0/450"},
        {"GreedyPackProgress", "0/225"},
        {"KidsPackProgress", "0/150"},
        {"ScoreLabel", "0"},
        {"MoneyLabel", "0"}}},
      {"some sets under way",
       {{Easy, 150},
        {Normal, 12},
        {Hard, 1},
        {EasyHard, 125},
        {NormalHard, 3},
        {VeryHard, 0},
        {EasyInvis, 40},
        {NormalInvis, 2},
        {HardInvis, 150},
        {EasyGreedy, 75},
        {NormalGreedy, 74},
        {HardGreedy, 9},
        {Kids, 33}},
       48250,
       17,
       {{"EasyProgress", "150/150"},
        {"NormalProgress", "12/150"},
        {"HardProgress", "1/150"},
        {"EasyHardProgress", "125/125"},
        {"NormalHardProgress", "3/125"},
        {"VeryHardProgress", "0/125"},
        {"EasyInvisProgress", "40/150"},
        {"NormalInvisProgress", "2/150"},
        {"HardInvisProgress", "150/150"},
        {"EasyGreedyProgress", "75/75"},
        {"NormalGreedyProgress", "74/75"},
        {"HardGreedyProgress", "9/75"},
        {"ClassicPackProgress", "163/450"},
        {"HardPackProgress", "128/375"},
        {"InvisPackProgress", "192/450"},
        {"GreedyPackProgress", "158/225"},
        {"KidsPackProgress", "33/150"},
        {"ScoreLabel", "48250"},
        {"MoneyLabel", "17"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [set, done] : c.done) SetDone(set, done);
    store->SetInt(state::Keys::Score.name, c.score);
    store->SetInt(state::Keys::Money.name, c.money);
    Load("map");
    for (const auto& [object, text] : c.labels) EXPECT_EQ(harness->Text(object), text) << object;
  }
}

// A string table that marks every text it gives, so a test sees that the table was asked.
class MarkedTexts final : public platform::TextSource {
 public:
  // "hardPackage" comes back as "<hardPackage>", so a label written without asking the table lacks
  // the brackets and fails.
  std::string Text(std::string_view key) const override { return "<" + std::string(key) + ">"; }
};

TEST_F(MapTest, TitlesAndTheLoadingCoverUseThePlayersLanguage) {
  const MarkedTexts texts;
  // The services keep only a pointer to this local table, which is why the test ends by taking it
  // away again.
  app->services.texts = &texts;
  Load("map");
  for (const auto& [object, text] :
       std::vector<std::pair<std::string, std::string>>{{"ClassicPackBtnTitle", "<classicPackage>"},
                                                        {"HardPackBtnTitle", "<hardPackage>"},
                                                        {"InvisPackBtnTitle", "<invisPackage>"},
                                                        {"GreedyPackBtnTitle", "<greedyPackage>"},
                                                        {"KidsPackBtnTitle", "<kidsPackage>"},
                                                        {"ClassicPanelTitle", "<classicPackage>"},
                                                        {"HardPanelTitle", "<hardPackage>"},
                                                        {"InvisPanelTitle", "<invisPackage>"},
                                                        {"GreedyPanelTitle", "<greedyPackage>"},
                                                        {"ClassicPackRule", "<ruleClassic>"},
                                                        {"HardPackRule", "<ruleNoBorders>"},
                                                        {"InvisPackRule", "<ruleInvisible>"},
                                                        {"GreedyPackRule", "<ruleGreedy>"},
                                                        {"KidsPackRule", "<ruleKids>"}}) {
    EXPECT_EQ(harness->Text(object), text) << object;
  }
  // Each rule is written on its own pack's card, between the title and the progress.
  for (const std::string pack : {"Classic", "Hard", "Invis", "Greedy", "Kids"}) {
    const platform::SceneObject& rule = harness->Object(pack + "PackRule");
    // The rule sits two levels below the button, so it belongs to the card of its own pack and not
    // merely to a place near it.
    EXPECT_EQ(rule.Parent()->Parent(), harness->Find(pack + "PackBtn")) << pack;
    // World positions are compared because local ones count from each object's own parent. A
    // larger y is higher up: the rule must lie below the title and above the progress.
    const float y = rule.WorldTransform().Apply({0, 0}).y;
    EXPECT_LT(y, harness->Object(pack + "PackBtnTitle").WorldTransform().Apply({0, 0}).y) << pack;
    EXPECT_GT(y, harness->Object(pack + "PackProgress").WorldTransform().Apply({0, 0}).y) << pack;
  }
  // Called directly, since a tap would also run the frames that load the next scene, and the cover
  // would be gone before it could be read.
  Screen().OpenPack(Pack::Kids);
  EXPECT_EQ(harness->Text("LoadingLabel"), "<loading>");
  // Lets the scene change begun by OpenPack go through while the table still exists; only then is
  // the pointer cleared.
  harness->Step();
  app->services.texts = nullptr;
}

// ---- Choosing packs and sets ----------------------------------------------------------------

TEST_F(MapTest, EverySetButtonOpensItsSetAndItsPackIsOpenOnReturn) {
  using enum Difficulties;
  struct Case {
    const char* packButton;
    const char* panel;
    const char* setButton;
    Difficulties set;
  };
  // Kids is absent because it has no panel of its own and opens its grid straight from the pack
  // list; its path has a separate test.
  const std::vector<Case> cases{
      {"ClassicPackBtn", "ClassicPanel", "EasyBtn", Easy},
      {"ClassicPackBtn", "ClassicPanel", "NormalBtn", Normal},
      {"ClassicPackBtn", "ClassicPanel", "HardBtn", Hard},
      {"HardPackBtn", "HardPanel", "EasyHardBtn", EasyHard},
      {"HardPackBtn", "HardPanel", "NormalHardBtn", NormalHard},
      {"HardPackBtn", "HardPanel", "VeryHardBtn", VeryHard},
      {"InvisPackBtn", "InvisPanel", "EasyInvisBtn", EasyInvis},
      {"InvisPackBtn", "InvisPanel", "NormalInvisBtn", NormalInvis},
      {"InvisPackBtn", "InvisPanel", "HardInvisBtn", HardInvis},
      {"GreedyPackBtn", "GreedyPanel", "EasyGreedyBtn", EasyGreedy},
      {"GreedyPackBtn", "GreedyPanel", "NormalGreedyBtn", NormalGreedy},
      {"GreedyPackBtn", "GreedyPanel", "HardGreedyBtn", HardGreedy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setButton);
    // The journey survives scene loads, so the pack opened by the previous case would otherwise be
    // open again here and its pack button hidden.
    app->services.journey.packPanel.clear();
    // Kids is none of the sets in the table, so finding c.set after the tap proves that this tap
    // wrote it.
    app->services.journey.levelGridSet = Kids;
    Load("map");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"PackPanel"});
    harness->Tap(c.packButton);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.panel});
    EXPECT_EQ(PackPanel(), c.panel);
    EXPECT_EQ(Screen().currentPanel, harness->Find(c.panel));
    harness->Tap(c.setButton);
    EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
    EXPECT_EQ(app->services.journey.levelGridSet, c.set);

    // Nothing is tapped after this load: the panel opens from the remembered name alone. The
    // pointer is compared again because the reloaded scene has new objects.
    Load("map");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.panel});
    EXPECT_EQ(Screen().currentPanel, harness->Find(c.panel));
    EXPECT_EQ(PackPanel(), c.panel);
  }
}

TEST_F(MapTest, ASetButtonShowsTheLoadingCoverBeforeTheGridLoads) {
  Load("map");
  harness->Tap("InvisPackBtn");
  // A tap would run on into the "levels" scene. The direct call stops between the two halves of
  // the change: cover shown and set remembered, grid not loaded yet.
  Screen().OpenSet(Difficulties::NormalInvis);
  EXPECT_FALSE(Shown("MainPanel"));
  EXPECT_TRUE(Shown("LoadingPanel"));
  EXPECT_EQ(harness->Text("LoadingLabel"), "loading");
  EXPECT_EQ(app->services.journey.levelGridSet, Difficulties::NormalInvis);
  // One frame is enough to carry out the waiting scene change.
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
}

TEST_F(MapTest, KidsOpensItsGridAtOnceAndComesBackToThePackList) {
  Load("map");
  // A pack opened and closed earlier is still remembered until Kids is chosen.
  harness->Tap("ClassicPackBtn");
  // With a pack open this button only closes it, so the screen stays on "map" and the Kids button
  // can be reached next.
  harness->Tap("BackBtn");
  EXPECT_EQ(PackPanel(), "ClassicPanel");
  harness->Tap("KidsPackBtn");
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
  EXPECT_EQ(app->services.journey.levelGridSet, Difficulties::Kids);
  // Choosing Kids empties the memory. Were "ClassicPanel" left there, the load below would open
  // the Classic pack instead of the list.
  EXPECT_EQ(PackPanel(), "");

  Load("map");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"PackPanel"});
}

TEST_F(MapTest, BackClosesAPackAndThenLeavesForTheMainMenu) {
  Load("map");
  harness->Tap("HardPackBtn");
  // Drops the sound of the pack button's tap, so that the lists below hold the back presses alone:
  // one entry after the first, two after the second.
  effects.clear();
  // The device's back key, as the sound object hands it over.
  Screen().OnBackKey();
  // Gives a scene change time to happen, so that still being on "map" means none was asked for.
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"PackPanel"});
  // Closing a pack keeps its name in the journey; leaving for the main menu, further down, is what
  // clears it.
  EXPECT_EQ(PackPanel(), "HardPanel");
  EXPECT_EQ(effects, std::vector<std::string>{"button"});

  harness->Tap("BackBtn");
  EXPECT_EQ(harness->GetEngine().SceneName(), "main");
  EXPECT_EQ(PackPanel(), "");
  EXPECT_EQ(effects, (std::vector<std::string>{"button", "button"}));
}

TEST_F(MapTest, EveryButtonOfTheScreenPlaysTheButtonSound) {
  Load("map");
  // The order matters: BackBtn closes the Classic pack so that the list is in reach for the next
  // taps, GreedyPackBtn reveals HardGreedyBtn, and that one comes last because it leaves the
  // screen.
  for (const char* button :
       {"ClassicPackBtn", "BackBtn", "LeaderboardBtn", "GreedyPackBtn", "HardGreedyBtn"}) {
    effects.clear();
    harness->Tap(button);
    EXPECT_EQ(effects, std::vector<std::string>{"button"}) << button;
  }
}

// ---- Outside services -----------------------------------------------------------------------

TEST_F(MapTest, TheLeaderboardButtonOpensTheEnergyLeaderboard) {
  platform::FakeGameServices services;
  app->services.gameServices = &services;
  app->services.settings.GameServices.Ids.leaderboard_energy = "lb-energy";
  Load("map");
  harness->Tap("LeaderboardBtn");
  using Kind = platform::FakeGameServices::CallKind;
  // The record runs from the fake's creation, so the load is covered too: one call in all, with
  // the id taken from the settings.
  EXPECT_EQ(services.Calls(),
            (std::vector<platform::FakeGameServices::Call>{{Kind::ShowLeaderboard, "lb-energy"}}));
  app->services.settings.GameServices.Ids = {};
}

TEST_F(MapTest, TheEarnCoinsPanelGrowsPlaysAVideoAndCloses) {
  platform::FakeAdvertising ads;
  app->services.advertising = &ads;
  Load("map");
  // Forgets what the load itself asked of the network, leaving only the calls caused by the taps
  // below.
  ads.ClearCalls();
  // The reference stays good to the end because the scene is not loaded again in this test.
  platform::SceneObject& panel = harness->Object("WatchAdsPanel");

  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(0.5f);
  // This panel opens and closes by its scale: full size is open, zero is closed. Half a second is
  // enough for it to grow.
  EXPECT_EQ(panel.localScale, (platform::Vec3{1, 1, 1}));
  EXPECT_TRUE(Shown("FogPanel"));
  // The dimmed screen keeps its buttons out of reach while the panel is open.
  EXPECT_THROW(harness->Tap("KidsPackBtn"), std::runtime_error);

  harness->Tap("WatchBtn");
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowRewardedVideo"});
  // Checked with no time stepped after the tap: watching closes the panel at once, whereas the
  // close button below is given half a second.
  EXPECT_EQ(panel.localScale, (platform::Vec3{0, 0, 0}));
  EXPECT_FALSE(Shown("FogPanel"));

  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(0.5f);
  harness->Tap("CloseEarnBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(panel.localScale, (platform::Vec3{0, 0, 0}));
  EXPECT_FALSE(Shown("FogPanel"));
  // Still the single entry from the first round, so neither reopening the panel nor closing it
  // asks for a video.
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowRewardedVideo"});
}

TEST_F(MapTest, WatchingWithoutAnAdvertisingNetworkOnlyClosesThePanel) {
  Load("map");
  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(0.5f);
  harness->Tap("WatchBtn");
  EXPECT_EQ(harness->Object("WatchAdsPanel").localScale, (platform::Vec3{0, 0, 0}));
  EXPECT_FALSE(Shown("FogPanel"));
}

TEST_F(MapTest, AdvertisingWaitsForTheTutorialThenShowsTheBannerAndSomeInterstitials) {
  platform::FakeAdvertising ads;
  ads.SetHasBanner(true);
  app->services.advertising = &ads;
  // Kept fixed so that each count below rewinds to the same moment and runs through the same
  // seconds, whatever was counted before.
  const auto start = harness->Backend().now;
  // The calls of one kind over `starts` scene starts, a second apart on the clock.
  const auto countOver = [&](std::string_view call, int starts) {
    // Counts start from nothing on each use, so calls from an earlier count are not added in.
    ads.ClearCalls();
    for (int second = 0; second < starts; ++second) {
      harness->SetNow(start + std::chrono::seconds(second));
      Load("map");
    }
    return std::count(ads.Calls().begin(), ads.Calls().end(), call);
  };

  // FirstAd has not been stored yet. A banner is ready and the starts are many, so a count of zero
  // is due to the tutorial, not to chance.
  EXPECT_EQ(countOver("ShowBanner", 30), 0);
  EXPECT_EQ(countOver("ShowInterstitial", 30), 0);

  store->SetInt(state::Keys::FirstAd.name, 1);
  EXPECT_EQ(countOver("ShowBanner", 30), 30);
  // About one start in three, drawn afresh from the clock each time.
  const int interstitials = countOver("ShowInterstitial", 60);
  // A third of 60 is 20. The bounds are wide enough for an uneven draw, yet still fail if
  // interstitials come hardly ever or at nearly every start.
  EXPECT_GE(interstitials, 8);
  EXPECT_LE(interstitials, 35);

  // No banner yet: only the interstitials.
  ads.SetHasBanner(false);
  EXPECT_EQ(countOver("ShowBanner", 10), 0);

  // Without a network the screen starts all the same.
  app->services.advertising = nullptr;
  Load("map");
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
}

// ---- Screen and theme -----------------------------------------------------------------------

TEST_F(MapTest, TallScreensAndTheSecondThemeChangeTheLayout) {
  struct Case {
    platform::Vec2 screen;
    const char* theme;
    float cameraSize;
    platform::Vec3 topPanel;
    bool theme2;
  };
  // The screens have height to width ratios of about 1.78, 2 and 2.22. The third pairs a tall
  // screen with the first theme, which shows that camera and top panel follow the shape of the
  // screen and not the theme.
  for (const Case& c : {Case{{540, 960}, "theme1", 1.0f, {0, 0, 0}, false},
                        Case{{540, 1080}, "theme2", 1.15f, {0, 65, 0}, true},
                        Case{{540, 1200}, "theme1", 1.15f, {0, 65, 0}, false}}) {
    SCOPED_TRACE(c.theme);
    // Size and theme are set before the load, since the layout is examined as the scene start
    // leaves it.
    harness->Backend().screenSize = c.screen;
    store->SetString(state::Keys::CurrentTheme.name, c.theme);
    Load("map");
    EXPECT_FLOAT_EQ(harness->Object("Camera").Get<platform::Camera>()->orthographicSize,
                    c.cameraSize);
    EXPECT_EQ(harness->Object("TopPanel").localPosition, c.topPanel);
    EXPECT_EQ(Shown("Theme2"), c.theme2);
    // The first theme's object stays shown in all three cases; the second theme adds its own to it
    // rather than replacing it.
    EXPECT_TRUE(Shown("Theme1"));
  }
}

// A longer table of packs (or a pack of more sets) keeps its cards on the screen and apart: the
// first stays where five have it, the last no lower than the fifth, and the cards shrink with the
// gap between them.
TEST(MapCardColumn, MoreCardsShareTheRoomOfFive) {
  // The yardstick for the other columns, so the test holds no positions of its own and survives a
  // change of the layout's numbers.
  const CardColumn five{5};
  for (const int rows : {1, 3, 5, 6, 8, 12}) {
    SCOPED_TRACE(rows);
    const CardColumn column{rows};
    EXPECT_FLOAT_EQ(column.Y(0), five.Y(0));
    // The small allowance absorbs float rounding when the last card lands exactly on the fifth
    // card's place. Shorter columns end higher and pass easily.
    EXPECT_GE(column.Y(rows - 1), five.Y(4) - 0.01f);
    // If a longer column's step is four fifths of the step for five, its scale must be four fifths
    // as well; otherwise the cards would overlap or drift apart.
    EXPECT_FLOAT_EQ(column.Scale() / five.Scale(), column.Step() / five.Step());
    // Up to five cards nothing is squeezed: a short column leaves room empty below instead of
    // spreading out.
    if (rows <= 5) {
      EXPECT_FLOAT_EQ(column.Step(), five.Step());
    }
  }
}

// ---- Level counts ---------------------------------------------------------------------------

TEST(MapLevelCounts, EverySetHasItsCountAndOtherValuesNone) {
  using enum Difficulties;
  const std::vector<std::pair<Difficulties, std::int32_t>> expected{
      {Easy, 150},        {Normal, 150},    {Hard, 150},        {VeryHard, 125},  {EasyHard, 125},
      {NormalHard, 125},  {EasyInvis, 150}, {NormalInvis, 150}, {HardInvis, 150}, {EasyGreedy, 75},
      {NormalGreedy, 75}, {HardGreedy, 75}, {Kids, 150}};
  for (const auto& [set, count] : expected)
    EXPECT_EQ(GetLevelCount(set), count) << DifficultiesName(set);
  // 0 and 14 lie just outside the thirteen sets, -1 and 1000 far outside. Such a value has to give
  // a count of 0, not a neighbouring set's count.
  for (std::int32_t outside : {0, 14, -1, 1000})
    EXPECT_EQ(GetLevelCount(static_cast<Difficulties>(outside)), 0) << outside;
}

}  // namespace
}  // namespace sparkhollow::screens
