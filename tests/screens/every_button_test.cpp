// Every button of every screen, tapped, does something the player can see: another screen, an
// opened page, a toast, or a changed picture (a view of the game services, a dialog). A button
// that could do nothing is hidden instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "board/level_reader.h"
#include "board/scramble.h"
#include "game/saved_game.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/tween.h"
#include "platform/store/local_game_services.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/scene_table.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "screens/stats_screen.h"
#include "services/game_services_panels.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

// What the player has before them: the scene, the last frame's drawing, the pages opened and
// the toast.
struct Seen {
  std::string scene;
  std::vector<std::string> drawn;
  std::size_t opened = 0;
  std::string toast;
  bool operator==(const Seen&) const = default;
};

class EveryButtonTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const screens::SceneEntry& scene : screens::AllScenes())
      Register(std::string(scene.name), scene.build);
    platform::ProductSettings& settings = app->services.settings;
    settings.Store.WebPagePrefix = "https://example.org/games/";
    settings.Store.PackageId = "org.example.Sparkhollow";
    settings.Promotions.PairTrailPackageId = "org.example.PairTrail";
    settings.Promotions.DuskRunPackageId = "org.example.DuskRun";
    settings.Pages.SocialNetwork = "https://example.org/community";
    settings.Pages.Partners = "https://example.org/partners";
    settings.Pages.AdPartnerPrivacy = "https://example.org/ad-privacy";
    settings.Pages.PrivacyPolicy = "https://example.org/privacy";
    // A player past the tutorial, in the consent area and answered, with coins to spend.
    store->SetInt("Tut", 1);
    store->SetInt("EAAConsented", 1);
    store->SetInt("Money", 500);
    KeepAGameInProgress();
    harness->Backend().country = "NO";
    // The local game services of the desktop game, with their views.
    const std::filesystem::path record = platform::LocalGameServices::FileBeside(storeFile);
    std::filesystem::remove(record);
    client = platform::LocalGameServices::Open(record, "Ada", clientLog, [] { return std::tm{}; });
    app->services.gameServices = client.get();
    panels = std::make_unique<services::GameServicesPanels>(harness->GetEngine(), app->services,
                                                            *client);
    client->SetViews(panels.get());
  }
  void TearDown() override {
    client->SetViews(nullptr);
    ScreenTest::TearDown();
    panels.reset();
    client.reset();
  }

  Seen Look() {
    Seen seen{harness->GetEngine().SceneName(),
              {},
              harness->Backend().openedUrls.size(),
              harness->GetEngine().ToastText()};
    for (const platform::ImageDraw& image : harness->Backend().images) {
      seen.drawn.push_back(image.sprite + "@" + std::to_string(int(image.center.x)) + "," +
                           std::to_string(int(image.center.y)) + "x" +
                           std::to_string(int(image.size.x)) + "r" +
                           std::to_string(int(image.rotationDegrees)) + (image.flipX ? "-" : "+") +
                           std::to_string(int(image.color.a * 255)) + "," +
                           std::to_string(int(image.color.r * 255)));
    }
    for (const platform::TextDraw& text : harness->Backend().texts) seen.drawn.push_back(text.text);
    return seen;
  }

  // The first level of the second set left after a look: the main menu's Continue shows, and
  // opens it as it stands (a level solved before would be scrambled anew at every opening).
  void KeepAGameInProgress() {
    const LevelId level{Difficulties::Normal, 1};
    LevelReadResult read =
        LevelReader::FillField(app->services.assets, level, Board::ForSet(level.set));
    ASSERT_TRUE(read.Loaded()) << read.error;
    Board& board = read.board;
    PortableRandom random;
    ScrambleUntilDark(board, random);
    store->SetInt(state::Keys::SetDone("Normal").name, level.number - 1);
    store->SetString(state::Keys::SetSave("Normal").name,
                     game::FormatSave(board, Grid<std::uint8_t>(board.Size),
                                      LevelSetOf(level.set).startingScore));
    store->SetString(state::Keys::SetMixedAnglesSave("Normal").name,
                     game::FormatMixedAngles(board, board.GameFieldMixedAngles));
    store->SetString(state::Keys::LastPlayedSet.name, "Normal");
  }

  platform::MemoryLog clientLog;
  std::unique_ptr<platform::LocalGameServices> client;
  std::unique_ptr<services::GameServicesPanels> panels;

  // Opens the screen afresh and lets its panels grow.
  void Open(const std::string& scene) {
    // An advertisement a tap opened lasts across screens; the back key closes it.
    for (const char* card : {"HouseRewarded", "HouseInterstitial"}) {
      if (Shown(card)) harness->Back();
    }
    harness->Backend().openedUrls.clear();
    // Every screen opens on the same journey (the daily puzzle's play button changes it).
    app->services.journey.level = "2-3";
    Load(scene);
    harness->StepSeconds(0.5f, 0.1f);
  }

  // The names of the buttons a player can tap on the screen as it opens, once each; with
  // `inDialogs`, those of its closed dialogs instead (buttons hidden on their own stay out).
  std::vector<std::string> Buttons(const std::string& scene, bool inDialogs = false) {
    Open(scene);
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::vector<platform::SceneObject*> todo{&harness->GetEngine().CurrentScene().Root()};
    while (!todo.empty()) {
      platform::SceneObject* object = todo.back();
      todo.pop_back();
      if (!inDialogs && !object->ActiveInHierarchy()) continue;
      if (inDialogs && !object->ActiveSelf() && object->Get<platform::EventTrigger>() != nullptr)
        continue;
      for (const auto& child : object->Children()) todo.push_back(child.get());
      if (inDialogs && !InClosedDialog(*object)) continue;
      const auto* trigger = object->Get<platform::EventTrigger>();
      if (trigger == nullptr || object->Get<platform::BoxCollider>() == nullptr) continue;
      if (trigger->onTap.empty() && trigger->onPress.empty() && trigger->onRelease.empty())
        continue;
      if (seen.insert(object->Name()).second) names.push_back(object->Name());
    }
    return names;
  }

  // A panel that grows open is closed while it has no size.
  static bool Closed(const platform::SceneObject& panel) {
    return !panel.ActiveSelf() ||
           (panel.Get<platform::ScaleTween>() != nullptr && panel.localScale.x == 0);
  }
  static bool InClosedDialog(const platform::SceneObject& object) {
    for (const platform::SceneObject* above = object.Parent(); above != nullptr;
         above = above->Parent()) {
      if (Closed(*above)) return true;
    }
    return false;
  }

  // Shows the dialog holding `button` as its screen would open it: every closed panel above it
  // shown and grown to its size.
  void OpenDialogOf(const std::string& button) {
    platform::SceneObject* object = harness->Find(button);
    ASSERT_NE(object, nullptr);
    for (platform::SceneObject* above = object->Parent(); above != nullptr;
         above = above->Parent()) {
      if (!above->ActiveSelf()) above->SetActive(true);
      if (auto* tween = above->Get<platform::ScaleTween>(); tween != nullptr && Closed(*above))
        tween->PlayForward();
    }
    harness->StepSeconds(0.5f, 0.1f);
  }

  // Taps every button of every screen (with `inDialogs`, of its closed dialogs, each opened
  // first) on a screen opened afresh, and expects the player to see a change, except for the
  // "screen:button" names `waiting` lists, which must change nothing.
  void ExpectEveryButtonActs(bool inDialogs, const std::set<std::string>& waiting) {
    // The screens, the game scene on a level of the second set among them.
    app->services.journey.level = "2-3";
    app->services.journey.levelGridSet = Difficulties::Normal;
    for (const std::string scene : {"main", "map", "levels", "settings", "shop", "game", "stats"}) {
      for (const std::string& button : Buttons(scene, inDialogs)) {
        SCOPED_TRACE(scene + ": " + button);
        // The screen as it stands, untouched, as long after opening as the tapped one is seen.
        Open(scene);
        if (inDialogs) OpenDialogOf(button);
        harness->Step(2);  // as long as a tap takes
        harness->StepSeconds(0.5f, 0.1f);
        const Seen untouched = Look();
        Open(scene);
        if (inDialogs) OpenDialogOf(button);
        try {
          harness->Tap(button);
        } catch (const std::exception& error) {
          // Under an open dialog, a screen's button waits: the dialog's own are tried instead.
          if (inDialogs)
            ADD_FAILURE() << "the open dialog's button cannot be tapped: " << error.what();
          continue;
        }
        harness->StepSeconds(0.5f, 0.1f);
        const bool acts = !(Look() == untouched);
        if (waiting.contains(scene + ":" + button)) {
          EXPECT_FALSE(acts) << "acts now: take it off the waiting list";
        } else {
          EXPECT_TRUE(acts) << "a tap changes nothing the player sees";
        }
      }
    }
  }
};

TEST_F(EveryButtonTest, EveryButtonOfEveryScreenActs) {
  // Buttons that rightly change nothing: the shop's open tab stays open; on a level as it
  // started there is no turn to undo and nothing to put back (their own tests make turns first).
  ExpectEveryButtonActs(false, {"shop:BtnHouses", "game:UndoBtn", "game:ReshuffleBtn"});
  const std::vector<std::string> menu = Buttons("main");
  EXPECT_NE(std::find(menu.begin(), menu.end(), "ContinueBtn"), menu.end())
      << "the game in progress shows Continue";
}

TEST_F(EveryButtonTest, TheEndlessPacksButtonsAreAmongThoseTapped) {
  const std::vector<std::string> screen = Buttons("map");
  EXPECT_NE(std::ranges::find(screen, "EndlessPackBtn"), screen.end());
  const std::vector<std::string> dialogs = Buttons("map", true);
  for (const char* button :
       {"EndlessRuleClassicBtn", "EndlessRuleWrappingBtn", "EndlessRuleInvisibleBtn",
        "EndlessRuleGreedyBtn", "EndlessRuleKidsBtn", "EndlessSize1Btn", "EndlessSize2Btn",
        "EndlessSize3Btn", "EndlessPlayBtn"}) {
    EXPECT_NE(std::ranges::find(dialogs, button), dialogs.end()) << button;
  }
}

TEST_F(EveryButtonTest, EveryButtonOfEveryDialogActs) {
  // The hint is bought only from the offer a held piece opens (the game's own tests hold one).
  // The Endless panel's rule and size already chosen stay chosen.
  ExpectEveryButtonActs(true,
                        {"game:UseTipBtn", "map:EndlessRuleClassicBtn", "map:EndlessSize1Btn"});
}

}  // namespace
}  // namespace sparkhollow::screens
