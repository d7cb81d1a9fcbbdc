// The Endless pack's panel on the level-set screen (its texts shown by their keys): the rules
// and sizes it offers, the count of boards solved, Play with a board made ahead, a game in
// progress continued, and the keys.
#include "screens/endless_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "board/generated_level.h"
#include "platform/engine/keyboard_focus.h"
#include "screen_fixture.h"
#include "screens/map.h"
#include "services/sound.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"

namespace sparkhollow::screens {
namespace {

using Kind = GeneratedLevel::Kind;

class EndlessPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("map", BuildMapScene);
    Register("main", [](platform::Scene&) {});
    Register("game", [](platform::Scene&) {});
    store->SetInt(state::Keys::Tut.name, 1);
    // The sound object hands the back key to the screen, as in the game.
    services::Sound::Create(harness->GetEngine().PersistentRoot());
    ui::BackKey::Create(harness->GetEngine().PersistentRoot());
  }

  void OpenPanel() {
    Load("map");
    harness->Tap(EndlessPanel::kCardName);
    ASSERT_TRUE(Shown(EndlessPanel::kPanelName));
  }

  EndlessPanel& Panel() { return harness->Object("Map").Get<Map>()->endless; }

  // The texts of the size buttons shown, left to right.
  std::vector<std::string> SizesShown() {
    std::vector<std::string> sizes;
    // One slot past the panel's own finds that no further button exists.
    for (int slot = 0; slot <= static_cast<int>(EndlessPanel::SizeSlots()); ++slot) {
      const std::string name = EndlessPanel::SizeButtonName(slot);
      if (Shown(name)) sizes.push_back(harness->Text(name));
    }
    return sizes;
  }

  // The board Play opened, as the journey names it.
  GeneratedLevel Played() {
    const std::optional<GeneratedLevel> played = GeneratedLevel::Parse(app->services.journey.level);
    EXPECT_TRUE(played) << app->services.journey.level;
    return played.value_or(GeneratedLevel{});
  }
};

TEST_F(EndlessPanelTest, EveryRuleOffersItsSetsSizesAndTheirSolvedCounts) {
  store->SetInt(state::Keys::EndlessSolved("NormalInvis").name, 12);
  store->SetInt(state::Keys::EndlessSolved("Kids").name, 3);
  OpenPanel();
  EXPECT_EQ(harness->Text("EndlessPackBtnTitle"), "endlessPackage");
  EXPECT_EQ(harness->Text("EndlessPackProgress"), "endlessSolved 15");
  struct Case {
    PackRule rule;
    std::vector<std::string> sizes;
    int slot;
    Difficulties chosen;
    std::string solved;
  };
  const Case cases[] = {
      {PackRule::Invisible,
       {"5x5", "7x7", "9x9"},
       1,
       Difficulties::NormalInvis,
       "endlessSolved 12"},
      {PackRule::Wrapping, {"5x5", "7x7", "9x9"}, 2, Difficulties::VeryHard, "endlessSolved 0"},
      {PackRule::Greedy, {"5x5", "7x7", "9x9"}, 0, Difficulties::EasyGreedy, "endlessSolved 0"},
      {PackRule::Kids, {"4x4"}, 0, Difficulties::Kids, "endlessSolved 3"},
      {PackRule::Classic, {"5x5", "7x7", "9x9"}, 2, Difficulties::Hard, "endlessSolved 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EndlessPanel::RuleButtonName(c.rule));
    harness->Tap(EndlessPanel::RuleButtonName(c.rule));
    EXPECT_EQ(SizesShown(), c.sizes);
    harness->Tap(EndlessPanel::SizeButtonName(c.slot));
    EXPECT_EQ(Panel().Chosen(), c.chosen);
    EXPECT_EQ(harness->Text("EndlessSolvedLabel"), c.solved);
    EXPECT_EQ(harness->Text(EndlessPanel::kPlayName), "endlessPlay");
  }
  // A rule that has the size chosen keeps it.
  harness->Tap(EndlessPanel::RuleButtonName(PackRule::Greedy));
  EXPECT_EQ(Panel().Chosen(), Difficulties::HardGreedy);
  // Every pack's rule has its button, and each shows every size the table gives it, however
  // many that is.
  EXPECT_EQ(EndlessPanel::Rules().size(), 5u);
  for (const PackRule rule : EndlessPanel::Rules()) {
    SCOPED_TRACE(EndlessPanel::RuleButtonName(rule));
    harness->Tap(EndlessPanel::RuleButtonName(rule));
    EXPECT_EQ(SizesShown().size(), EndlessPanel::SetsOfRule(rule).size());
  }
}

TEST_F(EndlessPanelTest, PlayOpensABoardMadeAheadAndTheChoiceIsOfferedAgain) {
  OpenPanel();
  harness->Tap(EndlessPanel::RuleButtonName(PackRule::Invisible));
  harness->Tap(EndlessPanel::SizeButtonName(2));
  // The player looks at the choice for a moment; its board is made meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  harness->Tap(EndlessPanel::kPlayName);
  harness->StepSeconds(1.5f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
  const GeneratedLevel played = Played();
  EXPECT_EQ(played.kind, Kind::Endless);
  EXPECT_EQ(played.set, Difficulties::HardInvis);
  EXPECT_TRUE(app->services.boards.Ready(played)) << "the board was made before Play";
  EXPECT_EQ(app->services.journey.packPanel, EndlessPanel::kPanelName);

  // Back from the game, the panel is open on the same choice, with a fresh board.
  Load("map");
  EXPECT_TRUE(Shown(EndlessPanel::kPanelName));
  EXPECT_FALSE(Shown("PackPanel"));
  EXPECT_EQ(Panel().Chosen(), Difficulties::HardInvis);
}

TEST_F(EndlessPanelTest, AnEndlessGameInProgressIsContinued) {
  const GeneratedLevel inProgress{Kind::Endless, Difficulties::Normal, 4242};
  const std::string stem = state::Keys::GeneratedStem(false, "Normal");
  store->SetString(state::Keys::SaveLevel(stem).name, inProgress.ToString());
  store->SetString(state::Keys::SetSave(stem).name, "a saved board");
  OpenPanel();
  EXPECT_EQ(harness->Text(EndlessPanel::kPlayName), "endlessPlay");
  harness->Tap(EndlessPanel::SizeButtonName(1));
  EXPECT_EQ(harness->Text(EndlessPanel::kPlayName), "endlessContinue");
  harness->Tap(EndlessPanel::kPlayName);
  EXPECT_EQ(Played(), inProgress);
}

TEST_F(EndlessPanelTest, TheKeysOpenThePanelChooseAndGoBack) {
  Load("map");
  platform::KeyboardFocus& focus = harness->GetEngine().Focus();
  // The first key shows the ring on the first pack; the arrows walk down to the Endless card.
  harness->KeyPress(platform::Key::Down);
  for (int press = 0; press < 5; ++press) harness->KeyPress(platform::Key::Down);
  ASSERT_NE(focus.Focused(), nullptr);
  EXPECT_EQ(focus.Focused()->Name(), EndlessPanel::kCardName);
  harness->KeyPress(platform::Key::Enter);
  harness->Step();
  ASSERT_TRUE(Shown(EndlessPanel::kPanelName));
  EXPECT_EQ(focus.Focused()->Name(), EndlessPanel::kPlayName);
  // Up from Play reaches the sizes: the middle one, 7 x 7.
  harness->KeyPress(platform::Key::Up);
  EXPECT_EQ(focus.Focused()->Name(), EndlessPanel::SizeButtonName(1));
  harness->KeyPress(platform::Key::Enter);
  EXPECT_EQ(Panel().Chosen(), Difficulties::Normal);
  // The back key closes the panel, and then leaves the screen.
  harness->KeyPress(platform::Key::Back);
  harness->Step();
  EXPECT_FALSE(Shown(EndlessPanel::kPanelName));
  EXPECT_TRUE(Shown("PackPanel"));
  harness->KeyPress(platform::Key::Back);
  harness->StepSeconds(1.5f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "main");
}

}  // namespace
}  // namespace sparkhollow::screens
