// What the player reads of a play: the houses lit in the top bar, and the turns, the fewest and
// the time on the completion panel, with what a solved play leaves in the store.

#include "game/play_tally.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "board/fewest_turns.h"
#include "game_scene_fixture.h"
#include "platform/memory_preference_store.h"
#include "platform/text_source.h"
#include "scene_checker.h"

namespace sparkhollow::game {
namespace {

using namespace std::chrono_literals;

const std::chrono::system_clock::time_point kStart =
    std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{24}}};

// The English texts of the tally, with their placeholders as the language files hold them.
class TallyTexts final : public platform::TextSource {
 public:
  std::string Text(std::string_view key) const override {
    if (key == "housesLit") return "Houses lit {count} of {total}";
    if (key == "playTally") return "Turns: {turns}, fewest: {fewest}, time: {time}";
    return std::string(key);
  }
};

class PlayTallyTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    app->services.texts = &texts;
    harness->SetNow(kStart);
  }

  TallyTexts texts;

  void TapAndSettle(const std::string& name,
                    platform::PointerButton button = platform::PointerButton::Left) {
    harness->Tap(name, button);
    Settle(*harness);
  }

  // The top bar's count as the board's power stands.
  std::string HousesLitOfTheBoard() {
    return "Houses lit " + std::to_string(LiveBoard().PoweredHouseCount()) + " of " +
           std::to_string(LiveBoard().HostCount);
  }

  // Turns every piece to its solution the short way round (a right click turns it the other
  // way); the number of turns paid.
  int SolveTheShortWay() {
    int turns = 0;
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        const Node* node = LiveBoard().At(r, c);
        if (node == nullptr || TheGame().session.complete) continue;
        int ahead = 0;  // counter-clockwise quarter turns, the way a left click turns
        for (int angle = node->Angle;
             TurnsToMatch(*node, angle, LiveBoard().GameFieldAngles(r, c)) != 0 && ahead < 4;
             angle = Board::TurnedAngle(angle, TurnDirection::CounterClockwise)) {
          ++ahead;
        }
        const std::string cell = std::to_string(r + 1) + std::to_string(c + 1);
        const bool back = ahead == 3;
        for (int tap = 0; tap < (back ? 1 : ahead) && !TheGame().session.complete; ++tap) {
          TapAndSettle(cell, back ? platform::PointerButton::Right : platform::PointerButton::Left);
          ++turns;
        }
      }
    }
    return turns;
  }

  Grid<int> CurrentAngles() {
    Grid<int> angles(LiveBoard().Size);
    for (int r = 0; r < LiveBoard().Size; ++r) {
      for (int c = 0; c < LiveBoard().Size; ++c) {
        if (const Node* node = LiveBoard().At(r, c)) angles(r, c) = node->Angle;
      }
    }
    return angles;
  }
};

TEST_F(PlayTallyTest, TheTopBarCountsTheLitHousesAfterEveryTurnUndoHintAndReshuffle) {
  Open("3-5");
  Settle(*harness);
  EXPECT_EQ(harness->Text("HousesLitLabel"), HousesLitOfTheBoard()) << "as the level opens";
  std::vector<std::string> seen{harness->Text("HousesLitLabel")};
  // Turn pieces towards the solution until the count has moved, checking it after every turn.
  for (int r = 0; r < Level().Size && seen.size() < 3; ++r) {
    for (int c = 0; c < Level().Size && seen.size() < 3; ++c) {
      for (int taps = 0; taps < 3 && !SolvedAt(r, c); ++taps) {
        TapAndSettle(std::to_string(r + 1) + std::to_string(c + 1));
        ASSERT_EQ(harness->Text("HousesLitLabel"), HousesLitOfTheBoard()) << "after a turn";
        if (seen.back() != harness->Text("HousesLitLabel"))
          seen.push_back(harness->Text("HousesLitLabel"));
      }
    }
  }
  EXPECT_GT(seen.size(), 1u) << "turning pieces to their solution lights houses";
  ASSERT_FALSE(TheGame().session.complete);
  TapAndSettle("UndoBtn");
  EXPECT_EQ(harness->Text("HousesLitLabel"), HousesLitOfTheBoard()) << "after an undo";
  store->SetInt(state::Keys::Money.name, 10);
  harness->Hold(FirstPieceCell(), 0.6f);
  harness->StepSeconds(0.4f);
  TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
  Settle(*harness);
  EXPECT_EQ(harness->Text("HousesLitLabel"), HousesLitOfTheBoard()) << "after a hint";
  TapAndSettle("ReshuffleBtn");
  EXPECT_EQ(harness->Text("HousesLitLabel"), seen.front()) << "after a reshuffle";
  EXPECT_EQ(harness->Text("HousesLitLabel"), HousesLitOfTheBoard());
}

TEST_F(PlayTallyTest, TurnsAndTimeAreCountedPausedInTheBackgroundAndRestoredWithTheGame) {
  Open("1-4");
  Settle(*harness);
  const Grid<int> scramble = LiveBoard().GameFieldMixedAngles;
  const std::string cell = FirstPieceCell();
  TapAndSettle(cell);
  TapAndSettle(cell);
  TapAndSettle("UndoBtn");  // an undo gives no turn back
  harness->SetNow(kStart + 20s);
  harness->Pause(true);
  harness->SetNow(kStart + 20min);  // in the background: not counted
  harness->Pause(false);
  harness->SetNow(kStart + 20min + 10s);
  TapAndSettle(cell);
  EXPECT_EQ(TheGame().session.tally.turns, 3);
  EXPECT_EQ(store->GetString(state::Keys::SetPlay("Easy").name), "3 30 0");
  // Back to the grid and in again: the game and its tally come back.
  harness->SetNow(kStart + 20min + 15s);
  harness->Tap("BackBtn");
  harness->StepSeconds(1);
  harness->SetNow(kStart + 2h);
  Open("1-4");
  Settle(*harness);
  EXPECT_EQ(TheGame().session.tally.turns, 3);
  harness->SetNow(kStart + 2h + 60s);
  EXPECT_EQ(static_cast<int>(TheGame().session.tally.Seconds(kStart + 2h + 60s)), 35 + 60);
  const int turns = 3 + SolveTheShortWay();
  ASSERT_TRUE(TheGame().session.complete);
  const FewestTurnsResult searched = SearchFewestTurns(LiveBoard(), scramble);
  ASSERT_TRUE(searched.exact) << "a 5 x 5 board's fewest is always proven";
  const int fewest = searched.turns;
  EXPECT_EQ(harness->Text("CompleteTallyLabel"), "Turns: " + std::to_string(turns) + ", fewest: " +
                                                     std::to_string(fewest) + ", time: 1:35");
  EXPECT_EQ(state::Get(*store, state::Keys::BestTurns("1-4")), turns);
  EXPECT_EQ(state::Get(*store, state::Keys::BestTime("1-4")), 95);
  EXPECT_EQ(state::Has(*store, state::Keys::InPar("1-4")), turns <= fewest);
  EXPECT_EQ(state::Get(*store, state::Keys::RecentPlays),
            "1-4 " + std::to_string(turns) + " " + std::to_string(fewest) + " 95\n");
  EXPECT_FALSE(store->HasKey(state::Keys::SetPlay("Easy").name)) << "the play is done";
}

TEST_F(PlayTallyTest, AReplayCountsTheFewestOfItsOwnScrambleAndAPlayInTheFewestIsInPar) {
  store->SetInt(state::Keys::SetDone("Easy").name, 3);
  Open("1-2");  // solved before: a replay, scrambled anew
  Settle(*harness);
  const Grid<int> own = CurrentAngles();
  const FewestTurnsResult searched = SearchFewestTurns(LiveBoard(), own);
  ASSERT_TRUE(searched.exact) << "a 5 x 5 board's fewest is always proven";
  const int fewest = searched.turns;
  harness->SetNow(kStart + 42s);
  const int turns = SolveTheShortWay();
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_EQ(harness->Text("CompleteTallyLabel"), "Turns: " + std::to_string(turns) + ", fewest: " +
                                                     std::to_string(fewest) + ", time: 0:42");
  EXPECT_EQ(state::Has(*store, state::Keys::InPar("1-2")), turns <= fewest);
  if (turns == TurnsToSolution(LiveBoard(), own)) {
    EXPECT_EQ(turns == fewest, state::Has(*store, state::Keys::InPar("1-2")));
  }
}

TEST(RecordPlayTest, TheBestsOnlyImproveAndTheRecentPlaysKeepTheLastThirty) {
  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  struct Play {
    int turns, fewest, seconds;
    bool hinted;
    int bestTurns, bestTime;
    bool inPar;
  };
  const Play plays[] = {
      {14, 11, 102, false, 14, 102, false},  // the first solution sets both bests
      {12, 11, 130, false, 12, 102, false},  // fewer turns, slower: only the turns improve
      {16, 9, 60, false, 12, 60, false},     // quicker, more turns: only the time improves
      {9, 9, 200, true, 9, 60, false},       // in the fewest, but a hint turned a piece
      {10, 10, 70, false, 9, 60, true},      // in par on its own scramble
      {20, 8, 300, false, 9, 60, true},      // a worse play takes nothing back
  };
  for (const Play& play : plays) {
    RecordPlay(store, log, "2-15", play.turns, play.fewest, play.seconds, play.hinted);
    SCOPED_TRACE(std::to_string(play.turns) + " turns in " + std::to_string(play.seconds));
    EXPECT_EQ(state::Get(store, state::Keys::BestTurns("2-15")), play.bestTurns);
    EXPECT_EQ(state::Get(store, state::Keys::BestTime("2-15")), play.bestTime);
    EXPECT_EQ(state::Has(store, state::Keys::InPar("2-15")), play.inPar);
  }
  for (int level = 1; level <= 30; ++level)
    RecordPlay(store, log, "1-" + std::to_string(level), level, 5, 60, false);
  const std::string recent = state::Get(store, state::Keys::RecentPlays);
  EXPECT_EQ(std::count(recent.begin(), recent.end(), '\n'), 30);
  EXPECT_TRUE(recent.starts_with("1-1 1 5 60\n")) << "the six plays of 2-15 went first";
  EXPECT_TRUE(recent.ends_with("1-30 30 5 60\n"));
}

TEST(PlayTallyClockTest, TheClockStopsWhilePausedAndNeverRunsBackwards) {
  PlayTally tally;
  tally.Start(kStart, 4, 1, 10);
  EXPECT_DOUBLE_EQ(tally.Seconds(kStart + 5s), 15);
  tally.Pause(kStart + 5s);
  EXPECT_DOUBLE_EQ(tally.Seconds(kStart + 1h), 15);
  tally.Resume(kStart + 1h);
  EXPECT_DOUBLE_EQ(tally.Seconds(kStart + 1h - 30s), 15) << "a clock set back counts nothing";
  EXPECT_EQ(tally.Format(kStart + 1h + 7s), "4 22 1");
  const std::optional<PlayTally::Stored> stored = PlayTally::Parse("4 22 1");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->seconds, 22);
  for (const char* broken : {"", "4 22", "4 -1 0", "4 22 1 9", "x 22 1", "4  22 1"})
    EXPECT_FALSE(PlayTally::Parse(broken).has_value()) << '"' << broken << '"';
}

}  // namespace
}  // namespace sparkhollow::game
