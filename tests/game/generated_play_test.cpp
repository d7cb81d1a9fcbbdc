// Endless boards in the game scene: chosen, played to the end, paid like their set, followed by a
// fresh board, and kept over a quit like any game in progress.
#include "game/generated_play.h"

#include <gtest/gtest.h>

#include <string>

#include "board/generated_level.h"
#include "game_scene_fixture.h"

namespace sparkhollow::game {
namespace {

using Kind = GeneratedLevel::Kind;

class EndlessSceneTest : public GameSceneTest {
 protected:
  // Goes through the completion panel's next button to the scene it loads.
  void TapNext() {
    harness->StepSeconds(0.5f);
    harness->Tap("NextBtn");
    harness->StepSeconds(1.5f);
  }

  // The angle of every element of the live board.
  std::vector<int> Angles() {
    std::vector<int> angles;
    // An empty square is written as -1, which no quarter turn gives, so two snapshots are equal
    // only when the pieces stand on the same squares at the same angles.
    for (const Node* node : BoardElements()) angles.push_back(node != nullptr ? node->Angle : -1);
    return angles;
  }
};

TEST_F(EndlessSceneTest, ASolvedEndlessBoardPaysLikeItsSetAndTheNextIsAFreshOne) {
  struct Case {
    Difficulties set;
    std::uint64_t seed;
  };
  for (const Case& c : {Case{Difficulties::Normal, 11}, Case{Difficulties::HardInvis, 12},
                        Case{Difficulties::EasyHard, 13}, Case{Difficulties::Kids, 14}}) {
    SCOPED_TRACE(DifficultiesName(c.set));
    // The checks below expect totals from a single play, such as coins equal to one payout and a
    // solved count of 1, so the cases must not share a store.
    SetUpStore(true);
    const GeneratedLevel level{Kind::Endless, c.set, c.seed};
    const LevelSet& set = LevelSetOf(c.set);
    Open(level.ToString());
    ASSERT_TRUE(TheGame().session.generated);
    EXPECT_EQ(Level().Size, set.boardSize);
    EXPECT_EQ(Level().LevelScore, set.startingScore);
    EXPECT_FALSE(LiveBoard().LightsEveryHouse()) << "an endless board never opens solved";
    // Making the board a second time from the same set and seed must give an equal one; the
    // comparison has to come before any turn changes the live board.
    EXPECT_EQ(LiveBoard(), *MakeGeneratedBoard(level)) << "the board is its set's and seed's";
    EXPECT_TRUE(harness->Text("LevelLabel").ends_with("]1"))
        << "the first endless board of the set is number 1: " << harness->Text("LevelLabel");

    Solve();
    harness->Step(2);
    ASSERT_TRUE(TheGame().session.complete);
    // The expected score is read after the solve, since turns lower what the level is worth; the
    // panel and the store must both show this remaining amount.
    const int score = Level().LevelScore;
    EXPECT_EQ(harness->Text("CompleteScoreLabel"), "+" + std::to_string(score));
    EXPECT_EQ(harness->Text("CompleteMoneyLabel"), "+" + std::to_string(set.coins));
    EXPECT_EQ(store->GetInt(state::Keys::Score.name), score);
    EXPECT_EQ(store->GetInt(state::Keys::Money.name), set.coins);
    EXPECT_EQ(store->GetInt(state::Keys::EndlessSolved(set.name).name), 1);
    EXPECT_TRUE(RecentBoards::Parse(store->GetString(state::Keys::EndlessRecent(set.name).name))
                    .Contains(SolutionPrint(LiveBoard())))
        << "the walk remembers the board, so it does not come again";
    // The set's progress and the shipped levels' records stay as they were.
    EXPECT_FALSE(store->HasKey(state::Keys::SetDone(set.name).name));
    EXPECT_FALSE(store->HasKey(state::Keys::LevelBest(level.ToString()).name));
    EXPECT_FALSE(store->HasKey(state::Keys::SetSave(set.name).name));
    EXPECT_EQ(app->services.journey.level, level.Next().ToString());

    TapNext();
    ASSERT_TRUE(TheGame().session.generated);
    EXPECT_EQ(*TheGame().session.generated, level.Next());
    EXPECT_FALSE(TheGame().session.complete);
    EXPECT_NE(LiveBoard(), *MakeGeneratedBoard(level)) << "the next board is a fresh one";
    EXPECT_FALSE(LiveBoard().LightsEveryHouse());
    EXPECT_TRUE(harness->Text("LevelLabel").ends_with("]2")) << harness->Text("LevelLabel");
  }
}

TEST_F(EndlessSceneTest, AnEndlessGameInProgressSurvivesAQuit) {
  const GeneratedLevel level{Kind::Endless, Difficulties::Hard, 77};
  Open(level.ToString());
  const std::string cell = FirstPieceCell();
  harness->Tap(cell);
  harness->StepSeconds(0.3f);
  const std::vector<int> played = Angles();
  const int score = Level().LevelScore;
  // Endless games are stored under a stem of their own, so the save made by the tap lands beside
  // the shipped Hard set's save and not on it.
  const std::string stem = state::Keys::GeneratedStem(false, "Hard");
  EXPECT_EQ(store->GetString(state::Keys::SaveLevel(stem).name), level.ToString());
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Hard").name))
      << "the shipped set's own game in progress is left alone";

  // The game is quit and started again: the Endless pack picks the same board up.
  harness->Load("game");
  harness->Step();
  // The 999 is a fallback seed: Hard has a stored game and gets seed 77 back, while Normal has
  // none and gets a board with seed 999.
  EXPECT_EQ(EndlessLevelToPlay(*store, Difficulties::Hard, 999), level);
  EXPECT_EQ(EndlessLevelToPlay(*store, Difficulties::Normal, 999),
            (GeneratedLevel{Kind::Endless, Difficulties::Normal, 999}));
  Open(EndlessLevelToPlay(*store, Difficulties::Hard, 999).ToString());
  EXPECT_EQ(Angles(), played);
  EXPECT_EQ(Level().LevelScore, score);
  EXPECT_TRUE(TheGame().session.CanUndo());

  // Another endless board of the set does not take that game over.
  Open(GeneratedLevel{Kind::Endless, Difficulties::Hard, 78}.ToString());
  // Seed 78 shares the Hard stem with the stored seed 77, so an untouched starting score shows
  // that the stored game was not laid on this board.
  EXPECT_EQ(Level().LevelScore, LevelSetOf(Difficulties::Hard).startingScore);
}

TEST_F(EndlessSceneTest, BackFromAnEndlessBoardGoesToTheLevelSets) {
  Open(GeneratedLevel{Kind::Endless, Difficulties::Easy, 5}.ToString());
  harness->Tap("BackBtn");
  harness->StepSeconds(1.5f);
  // The map scene cannot be loaded under this harness, so the logged refusal is what shows where
  // the back button leads.
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"map\""));
}

TEST_F(EndlessSceneTest, TheNextEndlessBoardIsMadeWhileThisOneIsPlayed) {
  const GeneratedLevel level{Kind::Endless, Difficulties::HardGreedy, 3};
  Open(level.ToString());
  services::BoardMaker& boards = app->services.boards;
  // The wait is capped at 500 frames, so a board that is not ready in time fails the next check
  // instead of hanging the test.
  for (int frame = 0; frame < 500 && !boards.Ready(level.Next()); ++frame) harness->Step();
  EXPECT_TRUE(boards.Ready(level.Next()));
  Solve();
  TapNext();
  EXPECT_EQ(*TheGame().session.generated, level.Next());
  // The first Open counts 1; a 2 here would mean the tap on the next button had to make its board
  // on demand.
  EXPECT_EQ(boards.MadeOnTheSpot(), 1u) << "only the first board was asked for unprepared";
}

}  // namespace
}  // namespace sparkhollow::game
