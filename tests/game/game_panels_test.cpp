// The game scene's panels and outside clients: the tutorial, the one-time pack explanations, the
// texts, the rating prompt, the help panel, advertising pacing and the start-up settings.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/fake_advertising.h"
#include "platform/headless/fake_game_services.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

// Texts that show their key, so a test sees which text went where.
class KeyTexts final : public platform::TextSource {
 public:
  // The key comes back in braces, so "lvl" reads "{lvl}" on a label. A text that skipped the
  // source would show without braces and fail the comparison.
  std::string Text(std::string_view key) const override { return "{" + std::string(key) + "}"; }
};

// The back key as the sound object hands it on: to the topmost open dialog, else to the screen.
void BackKey(Game& game) {
  // DismissTopmost reports whether it closed a dialog, and the game's own OnBackKey runs only when
  // it did not. One press therefore does one thing: it closes a dialog or leaves the level.
  if (!platform::DismissTopmost(game.GetEngine())) game.OnBackKey();
}

// A missing object counts as not shown, so an EXPECT_FALSE on this also passes for a misspelt
// name. It looks at activity up the hierarchy, not at scale; panels that open and close by growing
// and shrinking are checked through localScale.x instead.
bool Shown(platform::SceneHarness& harness, std::string_view name) {
  SceneObject* object = harness.Find(name);
  return object != nullptr && object->ActiveInHierarchy();
}

class TutorialTest : public GameSceneTest {
 protected:
  // False leaves the store without the Tut key, so opening "1-1" starts the tutorial. The key
  // appears once the guided level is solved, and from then on the same "1-1" opens the real first
  // level.
  void SetUp() override { SetUpStore(false); }
};

TEST_F(TutorialTest, AFirstLaunchPlaysTheGuidedLevelToItsCoins) {
  // A balance other than zero tells two things apart: the label must hide it and read 0, while the
  // stored 30 must survive the free hint and grow to 30 + 20 = 50 at the end.
  store->SetInt(state::Keys::Money.name, 30);
  Open("1-1");
  EXPECT_EQ(Level().LevelNumber, 0);
  EXPECT_EQ(harness->Text("LevelLabel"), "lvl[EDE676]0");
  EXPECT_EQ(harness->Text("MoneyLabel"), "0") << "the tutorial shows no coins";
  EXPECT_FALSE(Shown(*harness, "ReshuffleBtn"));
  EXPECT_EQ(TheGame().tutorial.TutStep, 1);
  EXPECT_TRUE(Shown(*harness, "FogPanel"));
  EXPECT_TRUE(Shown(*harness, "Step1"));
  // Cells are named by row and column counted from 1, so "33" is the centre of the five by five
  // board. Moving it under TutPanel lifts it above the dimming layer; the check after its first
  // turn expects it back under GameField.
  EXPECT_EQ(harness->Object("33").Parent(), harness->Find("TutPanel"));
  // Tap throws when something else covers the target, so the exception itself proves that the fog
  // keeps input from the cells that were not lifted.
  EXPECT_THROW(harness->Tap("11"), std::runtime_error) << "the dimmed board takes no taps";

  // The first panel gives way to the second; the lifted centre cell is the first turn.
  harness->Tap("OkBtn");
  EXPECT_FALSE(Shown(*harness, "Step1"));
  EXPECT_TRUE(Shown(*harness, "Step2"));
  harness->Tap("33");
  harness->StepSeconds(0.3f);
  EXPECT_EQ(TheGame().tutorial.TutStep, 2);
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
  EXPECT_EQ(harness->Object("33").Parent(), harness->Find("GameField"));
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Easy").name)) << "tutorial turns are not saved";

  // Two more turns, then the hint lesson: cell 32 is lifted and turns wait for the hint.
  harness->Tap("33");
  harness->StepSeconds(0.3f);
  harness->Tap("33");
  harness->StepSeconds(0.3f);
  // The counter holds the three turns made on the centre cell. Reaching 3 starts the hint lesson,
  // which dims the board again and lifts a different cell.
  EXPECT_EQ(TheGame().tutorial.TutCounter, 3);
  EXPECT_TRUE(Shown(*harness, "Step3"));
  EXPECT_TRUE(Shown(*harness, "FogPanel"));
  EXPECT_EQ(harness->Object("32").Parent(), harness->Find("TutPanel"));
  // At counts from 0 while the cell names count from 1, so row 2, column 1 here is the cell named
  // "32".
  const Node* hinted = LiveBoard().At(2, 1);
  const int before = hinted->Angle;
  harness->Tap("32");
  EXPECT_EQ(hinted->Angle, before) << "no turn while the tutorial waits for the hint";

  // Presses in this step (four in all, counting those on the centre cell) open the free hint
  // as a long hold would.
  SceneObject& offer = harness->Object("TutTipPanel");
  // The loop ends as soon as the offer has begun to grow. The limit of four presses keeps an offer
  // that fails to open from looping forever; the check after the loop then reports it.
  for (int press = 0; press < 4 && offer.localScale.x == 0; ++press) {
    harness->Tap("32");
    harness->StepSeconds(0.3f);
  }
  EXPECT_GT(offer.localScale.x, 0);
  // The button is looked up inside this panel because TipPanel has a UseTipBtn of its own, and a
  // search by name alone could find the wrong one.
  TapObject(*offer.Find("UseTipBtn"));
  EXPECT_EQ(hinted->Angle, 270);
  EXPECT_EQ(TheGame().tutorial.TutStep, 3);
  EXPECT_FALSE(Shown(*harness, "Step3"));
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 30) << "the tutorial's hint is free";

  // The hint hands the board back at once: the opened piece is in its place at its size and the
  // next tap turns a piece.
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
  EXPECT_EQ(harness->Object("32").Parent(), harness->Find("GameField"));
  for (const char* cell : {"32", "33"}) {
    // A lifted cell could keep a changed size after going back under GameField, so both cells that
    // were lifted are compared with the template the board's cells are made from.
    EXPECT_EQ(harness->Object(cell).localScale, TheGame().view.CellTemplate->localScale) << cell;
  }
  EXPECT_EQ(harness->Object("32").localPosition, TheGame().view.CellPosition(2, 1));
  harness->StepSeconds(0.5f);  // the offer shrinks away
  Solve();
  harness->Step(2);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_EQ(TheGame().tutorial.TutStep, 4);
  EXPECT_EQ(harness->Object("32").Parent(), harness->Find("GameField"));
  EXPECT_EQ(harness->Text("CompleteMoneyLabel"), "+20");
  EXPECT_EQ(harness->Text("CompleteScoreLabel"), "+0");
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 50);
  EXPECT_EQ(store->GetInt(state::Keys::Score.name), 0);
  EXPECT_TRUE(store->HasKey(state::Keys::Tut.name));
  // The mark is written by the next ordinary level, not by the tutorial. The end of this test
  // opens "1-1" again and expects it there.
  EXPECT_FALSE(store->HasKey(state::Keys::FirstAd.name)) << "the tutorial's scene shows no ads";

  harness->StepSeconds(0.5f);
  harness->Tap("NextBtn");
  harness->Step();
  // The harness has no "map" scene, so the button's target shows up as a failed load in the log.
  // Other tests here recognise the "main", "levels" and "shop" targets the same way.
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"map\""));
  EXPECT_TRUE(Level().Tutorialed);

  // The next game scene is an ordinary level that switches advertising on.
  Open("1-1");
  EXPECT_EQ(Level().LevelNumber, 1);
  EXPECT_FALSE(Shown(*harness, "Step1"));
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
  EXPECT_TRUE(store->HasKey(state::Keys::FirstAd.name));
}

TEST_F(TutorialTest, LeavingTheTutorialGoesToTheMenuAndKeepsNothing) {
  Open("1-1");
  // One turn is made before leaving, so the checks below show that progress was discarded and not
  // merely that nothing had happened yet.
  harness->Tap("33");
  harness->StepSeconds(0.3f);
  harness->Tap("BackBtn");
  harness->Step();
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"main\""));
  EXPECT_FALSE(Shown(*harness, "LoadingPanel")) << "a screen that is not there leaves this one";
  EXPECT_FALSE(store->HasKey(state::Keys::Tut.name));
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Easy").name));
}

TEST_F(GameSceneTest, EachPackExplainsItsRuleOnceOnItsFirstLevel) {
  struct Case {
    const char* level;
    const char* panel;
    std::string_view key;
  };
  for (const Case c : {Case{"5-1", "Step4", state::Keys::HardHelp.name},
                       Case{"8-1", "StepInvis", state::Keys::InvisHelp.name},
                       Case{"11-1", "StepGreedy", state::Keys::GreedyHelp.name}}) {
    // The explanation opens only while its key is absent, so the key is removed to make this the
    // player's first visit.
    store->DeleteKey(c.key);
    Open(c.level);
    EXPECT_TRUE(Shown(*harness, c.panel)) << c.panel;
    EXPECT_TRUE(Shown(*harness, "FogPanel")) << c.panel;
    // The key is stored while the panel is still open, before OK is tapped. Leaving the level at
    // this point would therefore not bring the explanation back.
    EXPECT_TRUE(store->HasKey(c.key)) << c.panel;
    // Several panels have a button named OkBtn, so the search starts from the panel under test.
    TapObject(*harness->Object(c.panel).Find("OkBtn"));
    EXPECT_FALSE(Shown(*harness, c.panel)) << c.panel;
    EXPECT_FALSE(Shown(*harness, "FogPanel")) << c.panel;
    Open(c.level);
    EXPECT_FALSE(Shown(*harness, c.panel)) << c.panel << " comes only once";
  }
  Open("2-1");
  EXPECT_FALSE(Shown(*harness, "Step4"));
  EXPECT_FALSE(Shown(*harness, "StepInvis"));
  EXPECT_FALSE(Shown(*harness, "StepGreedy"));
}

TEST_F(GameSceneTest, TheDimmingLayerAndTheBackKeyCloseTheOpenDialogFirst) {
  // Each way a dialog comes over the board, closed by a tap beside it or by the back key.
  struct Case {
    const char* dialog;
    int coins;
    bool backKey;
  };
  // The coins choose the dialog. With 10 the hint can be paid for, so TipPanel stays open; with 2
  // the use button is pressed, the price is not met and WatchAdsPanel takes its place. HelpPanel
  // and StepGreedy do not depend on coins.
  const Case cases[] = {
      {"TipPanel", 10, false},    {"TipPanel", 10, true},  {"WatchAdsPanel", 2, false},
      {"WatchAdsPanel", 2, true}, {"HelpPanel", 0, false}, {"HelpPanel", 0, true},
      {"StepGreedy", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + (c.backKey ? " by the back key" : " by a tap"));
    store->SetInt(state::Keys::Money.name, c.coins);
    // StepGreedy opens by itself when "10-2" starts, but only without this key. That is why its
    // case needs neither a button nor a hold below.
    store->DeleteKey(state::Keys::GreedyHelp.name);
    Open(std::string(c.dialog) == "StepGreedy" ? "10-2" : "2-3");
    if (std::string(c.dialog) == "HelpPanel") {
      harness->Tap("HelpBtn");
    } else if (std::string(c.dialog) != "StepGreedy") {
      harness->Hold(FirstPieceCell(), 0.6f);
      harness->StepSeconds(0.4f);
      if (c.coins < Game::TipPrice) TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
    }
    harness->StepSeconds(0.4f);
    // Without this check a dialog that failed to open would pass the closing checks below without
    // testing anything.
    ASSERT_NE(platform::TopmostOpen(harness->GetEngine().CurrentScene()), nullptr);
    if (c.backKey) {
      BackKey(TheGame());
    } else {
      // A raw screen point is used because the tap must land beside the dialog, on the dimming
      // layer, where there is no button to name.
      harness->PressAt({0, -420});
      harness->ReleaseAt({0, -420});
    }
    harness->StepSeconds(0.5f);
    EXPECT_EQ(platform::TopmostOpen(harness->GetEngine().CurrentScene()), nullptr);
    EXPECT_FALSE(Game::PanelOpen(harness->Find(c.dialog)));
    EXPECT_FALSE(Shown(*harness, "FogPanel"));
    EXPECT_FALSE(Shown(*harness, "LoadingPanel")) << "the level stays";
    // The board takes taps again.
    const std::string cell = FirstPieceCell();
    const Buttons* buttons = harness->Object(cell).Get<Buttons>();
    // The angle on the board changes with the tap itself, before the picture has finished turning,
    // so it can be compared right after the tap. In pos, X is the row and Y the column, in the
    // order At takes them.
    const int before = LiveBoard().At(buttons->pos.X, buttons->pos.Y)->Angle;
    harness->Tap(cell);
    EXPECT_NE(LiveBoard().At(buttons->pos.X, buttons->pos.Y)->Angle, before);
  }
  // With nothing open, the back key leaves the level.
  harness->StepSeconds(0.3f);
  BackKey(TheGame());
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"levels\""));
}

TEST_F(GameSceneTest, AHintLeavesTheFirstScrambleForTheReshuffle) {
  Open("2-7");
  const Grid<int> first = LiveBoard().GameFieldMixedAngles;
  std::vector<int> start;
  // Empty squares are recorded as 0 so that both lists have one entry per square and the same
  // index means the same place.
  for (const Node* node : BoardElements()) start.push_back(node ? node->Angle : 0);
  // The coins are stored after the level has opened, so the hint must read the balance when it is
  // used and not a copy taken at the start.
  store->SetInt(state::Keys::Money.name, 10);
  const std::string cell = FirstPieceCell();
  harness->Hold(cell, 0.6f);
  harness->StepSeconds(0.4f);
  TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
  EXPECT_TRUE(IsOpened(cell));
  // The hint turns the live piece to its solved angle but must leave the recorded scramble alone.
  // If it wrote the solved angle there too, the reshuffle below would bring the piece back already
  // solved.
  EXPECT_EQ(LiveBoard().GameFieldMixedAngles.Cells(), first.Cells());
  harness->StepSeconds(0.4f);
  harness->Tap("ReshuffleBtn");
  std::vector<int> reshuffled;
  for (const Node* node : BoardElements()) reshuffled.push_back(node ? node->Angle : 0);
  EXPECT_EQ(reshuffled, start) << "the hinted piece goes back where the level started";
}

TEST_F(GameSceneTest, AReshuffleOrHintDuringATurnLeavesNoPictureBehind) {
  Open("2-8");
  const std::string cell = FirstPieceCell();
  const Buttons* buttons = harness->Object(cell).Get<Buttons>();
  const Node* node = LiveBoard().At(buttons->pos.X, buttons->pos.Y);
  SceneObject& item = *harness->Object(cell).Find("Item");
  harness->Tap(cell);
  ASSERT_NE(item.Get<platform::RotationTween>(), nullptr);
  // The reshuffle has to arrive while the tween is still running. Had the turn ended first, the
  // test would pass without covering the overlap.
  ASSERT_TRUE(item.Get<platform::RotationTween>()->Running()) << "the turn is still moving";
  harness->Tap("ReshuffleBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(item.Get<platform::RotationTween>(), nullptr);
  // The board's angle may lie outside 0 to 359 and C++ keeps the sign of a remainder, so it is
  // brought into range first: -90 becomes 270 and 450 becomes 90. A tween left running would carry
  // the picture away from this angle.
  EXPECT_EQ(static_cast<int>(item.RotationZ()), ((node->Angle % 360) + 360) % 360);
}

TEST_F(GameSceneTest, LabelsAndPanelsShowTheTextsOfThePlayersLanguage) {
  KeyTexts texts;
  // The services hold a plain pointer to the local object, and it is set before Open so that the
  // labels filled at the start already use it.
  app->services.texts = &texts;
  Open("2-15");
  EXPECT_EQ(harness->Text("LevelLabel"), "{lvl}[EDE676]15");
  EXPECT_EQ(harness->Text("DiffLabel"), "{diff}[EDE676]7x7");
  const std::map<std::string, std::string> expected{
      {"Step1Label", "{tutStep1}"},   {"Step2Label", "{tutStep2}"},
      {"Step3Label", "{tutStep3}"},   {"Step4Label", "{hardAbout}"},
      {"Step5Label", "{invisAbout}"}, {"CompleteLabel", "{lvlComplete}"},
      {"TipLabel", "{tipAbout}"},     {"TutTipLabel", "{tutTipAbout}"},
      {"rateHeader", "{rateHeader}"}, {"help1", "{help1}"},
      {"help2", "{help2}"},           {"help3", "{help3}"},
      {"RateBtn", "{rateDo}"},        {"NotNowBtn", "{rateNotNow}"},
  };
  for (const auto& [object, text] : expected) EXPECT_EQ(harness->Text(object), text) << object;
  // The loading cover shows while the next level loads.
  harness->GetEngine().RegisterScene("levels", [](platform::Scene&) {});
  TheGame().OnBack();  // the load takes effect at the end of the frame
  // The cover stays up because "levels" is registered in this test. When the target scene does not
  // exist, as in the tests that leave to a missing scene, the cover is expected to be gone and the
  // level to remain.
  EXPECT_TRUE(Shown(*harness, "LoadingPanel"));
  EXPECT_FALSE(Shown(*harness, "MainPanel"));
  EXPECT_EQ(harness->Text("LoadingLabel"), "{loading}");
}

TEST_F(GameSceneTest, TheTopButtonsOpenTheShopAndTheLeaderboard) {
  platform::FakeGameServices services;
  app->services.gameServices = &services;
  Open("2-2");
  harness->Tap("LeaderboardBtn");
  ASSERT_EQ(services.Calls().size(), 1u);
  EXPECT_EQ(services.Calls()[0].Kind, platform::FakeGameServices::CallKind::ShowLeaderboard);
  EXPECT_EQ(services.Calls()[0].Id, "leaderboard_energy");
  harness->Tap("ShopBtn");
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"shop\""));
}

TEST_F(GameSceneTest, TheRatingPromptFollowsLevel74AndRemembersARating) {
  store->SetInt(state::Keys::SetDone("Easy").name, 73);
  app->services.settings.Store.WebPagePrefix = "https://example.org/";
  app->services.settings.Store.PackageId = "sparkhollow";
  Open("1-74");
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_GT(harness->Object("RateApp").localScale.x, 0);
  EXPECT_TRUE(Shown(*harness, "FogPanel"));
  EXPECT_FALSE(store->HasKey(state::Keys::SetRate("Easy").name)) << "level 74 stores nothing";
  harness->Tap("NotNowBtn");
  // There is no waiting between the tap and this check: the prompt must be gone at once, not
  // shrink away over some frames.
  EXPECT_EQ(harness->Object("RateApp").localScale.x, 0);
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
  EXPECT_FALSE(store->HasKey(state::Keys::Rated.name));

  // Solving 74 again (a replay) asks again; rating stores the choice and opens the page.
  Open("1-74");
  Solve();
  harness->StepSeconds(0.5f);
  harness->Tap("RateBtn");
  EXPECT_TRUE(store->HasKey(state::Keys::Rated.name));
  EXPECT_EQ(harness->Backend().openedUrls.back(), "https://example.org/sparkhollow");
  Open("1-74");
  Solve();
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Object("RateApp").localScale.x, 0) << "a rated game asks no more";

  // Level 75 shows no prompt.
  Open("1-75");
  Solve();
  harness->StepSeconds(0.5f);
  store->DeleteKey(state::Keys::Rated.name);
  EXPECT_EQ(harness->Object("RateApp").localScale.x, 0);
}

TEST_F(GameSceneTest, WithNoPageToRateOnTheRatingIsNeverOffered) {
  app->services.settings.Store.PackageId.clear();
  // Level 74, and the end of a set, which would store that the set asked.
  store->SetInt(state::Keys::SetDone("Easy").name, 73);
  // With 149 levels done, solving "2-150" finishes the set, which is the second occasion for a
  // prompt besides level 74.
  store->SetInt(state::Keys::SetDone("Normal").name, 149);
  for (const char* level : {"1-74", "2-150"}) {
    Open(level);
    Solve();
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(TheGame().session.complete) << level;
    EXPECT_EQ(harness->Object("RateApp").localScale.x, 0) << level;
    EXPECT_FALSE(Shown(*harness, "FogPanel")) << level;
  }
  EXPECT_FALSE(store->HasKey(state::Keys::SetRate("Normal").name));
  EXPECT_FALSE(store->HasKey(state::Keys::Rated.name));
}

TEST_F(GameSceneTest, TheHelpPanelOpensAndClosesOverTheBoard) {
  Open("2-2");
  harness->Tap("HelpBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Object("HelpPanel").localScale.x, 1);
  EXPECT_TRUE(Shown(*harness, "FogPanel"));
  harness->Tap("CloseHelpBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Object("HelpPanel").localScale.x, 0);
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
  // A tap on the dimming layer beside the panel closes it too.
  harness->Tap("HelpBtn");
  harness->StepSeconds(0.5f);
  harness->PressAt({0, -400});
  harness->ReleaseAt({0, -400});
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Object("HelpPanel").localScale.x, 0);
}

TEST_F(GameSceneTest, AdvertisingIsRequestedAndPacedOnlyWhenSwitchedOnAndOnline) {
  platform::FakeAdvertising ads;
  ads.SetHasBanner(true);
  app->services.advertising = &ads;
  Open("2-1");
  // The fake does not serve offline unless told to, and the services start without internet, so
  // opening the level must leave it untouched even though a banner is available.
  EXPECT_TRUE(ads.Calls().empty()) << "offline: nothing is requested";

  app->services.internet = true;
  Open("2-1");
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"RequestInterstitial", "ShowBanner",
                                                   "RequestRewardBasedVideo"}));

  // Five solved levels within two minutes: the first qualifies by time, then every third.
  const auto start = std::chrono::system_clock::now();
  harness->SetNow(start);
  std::vector<bool> shown;
  for (int level = 0; level < 5; ++level) {
    harness->SetNow(start + std::chrono::seconds(20 * level));
    // The flag is cleared before each completion so that the recorded value is that call's own
    // decision and not one left over from an earlier level.
    app->services.adPacing.showInterstitial = false;
    TheGame().OnCompleteFinished();
    shown.push_back(app->services.adPacing.showInterstitial);
    // The advertising network notes when it showed one.
    if (app->services.adPacing.showInterstitial)
      app->services.adPacing.lastShown = harness->GetEngine().Now();
  }
  // The completions fall at 0, 20, 40, 60 and 80 seconds. The first is due by time; those at 20
  // and 40 are too early by time and by count; the one at 60 is the third since the last showing;
  // at 80 the count has begun again.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false}));

  // Spanish players get the promotion banner in place of the advertising banner.
  ads.ClearCalls();
  harness->SetLanguage("Spanish");
  TheGame().OnCompleteFinished();
  EXPECT_TRUE(Shown(*harness, "GuessoBanner"));
  // The language is changed without opening the level again, so the choice between the two banners
  // is made at each completion. The advertising banner is hidden and no other request is sent.
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"HideBanner"});
  app->services.settings.Store.WebPagePrefix = "https://example.org/";
  app->services.settings.Promotions.GuessoPackageId = "guesso";
  harness->Tap("GuessoBanner");
  EXPECT_EQ(harness->Backend().openedUrls.back(), "https://example.org/guesso");
}

// The game's own advertisements come without the internet: offline, the scene asks for them and
// offers the bonus video all the same.
TEST_F(GameSceneTest, AdvertisingThatNeedsNoInternetIsUsedOffline) {
  platform::FakeAdvertising ads;
  ads.SetHasBanner(true);
  ads.SetServesOffline(true);
  ads.SetRewardedVideoLoaded(true);
  app->services.advertising = &ads;
  store->SetInt(state::Keys::FirstAd.name, 1);
  // This guards the premise of the test: if the fixture ever started online, the requests below
  // would prove nothing about offline use.
  ASSERT_FALSE(app->services.internet);
  Open("2-3");
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"RequestInterstitial", "ShowBanner",
                                                   "RequestRewardBasedVideo"}));
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_TRUE(Shown(*harness, "GetRewardBtn"));
}

TEST_F(GameSceneTest, TheBonusVideoIsOfferedOnceALevelWhenOneIsLoaded) {
  platform::FakeAdvertising ads;
  app->services.advertising = &ads;
  app->services.internet = true;
  store->SetInt(state::Keys::FirstAd.name, 1);
  ads.SetRewardedVideoLoaded(true);
  Open("2-3");
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  ASSERT_TRUE(Shown(*harness, "GetRewardBtn"));
  ads.ClearCalls();
  harness->Tap("GetRewardBtn");
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowRewardedVideo"});
  // A paced interstitial comes with the next level.
  ads.ClearCalls();
  // The pacing only raises this flag; the interstitial itself waits for NextBtn. Setting it by
  // hand tests that second half without going through the completion count.
  app->services.adPacing.showInterstitial = true;
  harness->Tap("NextBtn");
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowInterstitial"});

  // Watched already (the network stores the mark): no second offer.
  store->SetInt("2-3v", 1);
  Open("2-3");
  Solve();
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Shown(*harness, "GetRewardBtn"));
}

TEST_F(GameSceneTest, TheEarnCoinsPanelOffersAVideoWhenCoinsAreShort) {
  platform::FakeAdvertising ads;
  app->services.advertising = &ads;
  store->SetInt(state::Keys::Money.name, 2);
  Open("2-5");
  harness->Hold(FirstPieceCell(), 0.6f);
  harness->StepSeconds(0.5f);
  harness->Tap("UseTipBtn");
  harness->StepSeconds(0.5f);
  EXPECT_GT(harness->Object("WatchAdsPanel").localScale.x, 0);
  // The two panels swap: the refused hint closes its own offer as the earning panel opens, so they
  // do not lie on top of each other.
  EXPECT_EQ(harness->Object("TipPanel").localScale.x, 0);
  harness->Tap("WatchBtn");
  EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowRewardedVideo"});
  EXPECT_EQ(harness->Object("WatchAdsPanel").localScale.x, 0);
  EXPECT_FALSE(Shown(*harness, "FogPanel"));
}

TEST_F(GameSceneTest, TheStartReadsTurnDirectionAnimationThemeAndScreenShape) {
  struct Case {
    int clockwise, anim;
    const char* theme;
    platform::Vec2 screen;
    float scaleX, duration, camera;
    const char* frame;
  };
  // The two screens sit on either side of a height of twice the width: 2160 / 1080 is exactly 2
  // and gets the wider camera, 2159 / 1080 falls just short and keeps 1.0. The negative scale
  // mirrors the direction button for clockwise turns.
  const Case cases[] = {
      {1, 1, "theme1", {1080, 2160}, -0.15f, 0.1f, 1.15f, "F7"},
      {2, 0, "theme2", {1080, 2159}, 0.15f, 0.0f, 1.0f, "F7t2"},
  };
  for (const Case& c : cases) {
    store->SetInt(state::Keys::Clockwise.name, c.clockwise);
    store->SetInt(state::Keys::AnimEnabled.name, c.anim);
    store->SetString(state::Keys::CurrentTheme.name, c.theme);
    // The screen size, like the settings above it, is put in place before Open because the scene
    // reads it while starting.
    harness->Backend().screenSize = c.screen;
    Open("2-1");
    EXPECT_EQ(TheGame().input.Clockwise, c.clockwise == 1) << c.clockwise;
    EXPECT_EQ(harness->Object("ClockwiseBtn").localScale.x, c.scaleX) << c.clockwise;
    EXPECT_EQ(TheGame().view.AnimDuration, c.duration) << c.anim;
    EXPECT_EQ(harness->Object("Camera").Get<platform::Camera>()->orthographicSize, c.camera)
        << c.screen.y;
    EXPECT_EQ(Shown(*harness, "Theme2"), std::string(c.theme) == "theme2") << c.theme;
    // Exactly one of the five frames may show, so a frame of another size or of the other theme
    // left active fails as well.
    for (const char* frame : {"F5", "F7", "F9", "F7t2", "F9t2"})
      EXPECT_EQ(Shown(*harness, frame), std::string(frame) == c.frame) << c.theme << " " << frame;
  }
}

TEST_F(GameSceneTest, InvisiblePiecesShowOnlyWhilePowered) {
  Open("8-4");
  int hidden = 0;
  for (int r = 0; r < Level().Size; ++r) {
    for (int c = 0; c < Level().Size; ++c) {
      const Node* node = LiveBoard().At(r, c);
      // Houses, sources and crosses are left out because the rule under test, full alpha with
      // power and zero without, is checked on the plain links alone.
      if (node == nullptr || node->Type == NodeType::Host || node->Type == NodeType::Source ||
          node->Type == NodeType::Cross)
        continue;
      const float alpha = TheGame().view.GameFieldCells(r, c)->sprite->color.a;
      EXPECT_EQ(alpha, node->IsOn ? 1.0f : 0.0f) << r << "," << c;
      hidden += alpha == 0 ? 1 : 0;
    }
  }
  // At least one piece must start out hidden, or the comparison above would have seen nothing but
  // powered pieces.
  EXPECT_GT(hidden, 0);
  Solve();
  harness->Step(2);
  for (int r = 0; r < Level().Size; ++r) {
    for (int c = 0; c < Level().Size; ++c) {
      const Node* node = LiveBoard().At(r, c);
      if (node != nullptr && node->Type != NodeType::Host && node->Type != NodeType::Source &&
          node->Type != NodeType::Cross) {
        // The solved board powers its links, so full alpha is expected here without asking IsOn. A
        // piece that stayed dark would fail too.
        EXPECT_EQ(TheGame().view.GameFieldCells(r, c)->sprite->color.a, 1.0f) << r << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace sparkhollow::game
