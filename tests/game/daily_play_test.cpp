// The daily puzzle in the game scene: a solved puzzle counts for the day it belongs to (also
// after midnight, also days later), the completion shows the streak, and its share button copies
// a result that names the day, the time and the turns, and nothing of the board.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "board/fewest_turns.h"
#include "board_fixture.h"
#include "game/daily_result.h"
#include "game_scene_fixture.h"
#include "services/localizations.h"

namespace sparkhollow::game {
namespace {

namespace chrono = std::chrono;

// A moment of December 2026, local time.
chrono::system_clock::time_point December(int day, int hour, int minute = 0) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return chrono::system_clock::from_time_t(std::mktime(&local));
}

using testing::Day;

class DailyPlayTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    app->Register(harness->GetEngine(), "main", [](platform::Scene&, services::Services&) {});
    localizations = std::make_unique<services::Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, "English",
        textsLog, 5, "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, textsLog);
    app->services.texts = texts.get();
  }
  // Opens the daily puzzle of `day` as the menu's panel does.
  void OpenDaily(std::string_view day) {
    OpenDailyPuzzle(app->services, DailyPuzzle::LevelOf(Day(day)));
    harness->Load("game");
  }
  std::string Solved() { return store->GetString(state::Keys::DailySolved.name); }

  platform::MemoryLog textsLog;
  std::unique_ptr<services::Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
};

TEST_F(DailyPlayTest, ASolvedDailyCountsItsDayShowsTheStreakAndSharesNothingOfTheBoard) {
  store->SetString(state::Keys::DailySolved.name, "2026-12-22 2026-12-23");
  harness->SetNow(December(24, 12));
  OpenDaily("2026-12-24");
  ASSERT_TRUE(TheGame().session.generated);
  EXPECT_EQ(LiveBoard(), *MakeGeneratedBoard(DailyPuzzle::LevelOf(Day("2026-12-24"))));
  EXPECT_FALSE(harness->Object("DailyShareBtn").ActiveInHierarchy());
  EXPECT_EQ(harness->Text("LevelLabel"), "Level: [EDE676]2026-12-24");
  // A moment's thought before the first turn: the play's clock runs on the wall clock.
  harness->SetNow(December(24, 12) + chrono::seconds{3});
  harness->StepSeconds(3.0f);
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_EQ(Solved(), "2026-12-22 2026-12-23 2026-12-24");
  EXPECT_EQ(harness->Text("CompleteDailyLabel"), "Current streak: 3");
  ASSERT_TRUE(harness->Object("DailyShareBtn").ActiveInHierarchy());
  EXPECT_FALSE(harness->Object("NextBtn").ActiveInHierarchy()) << "sharing takes its place";

  harness->Tap("DailyShareBtn");
  const std::string shared = harness->Backend().clipboard;
  // The fewest is shared only when the search proved it, and then it is the proven count.
  const FewestTurnsResult searched = SearchFewestTurns(LiveBoard(), TheGame().session.playStart);
  int seconds = -1, turns = -1, fewest = -1, end = 0;
  if (searched.exact) {
    ASSERT_EQ(std::sscanf(shared.c_str(),
                          "Sparkhollow daily 2026-12-24: solved in 0:%2d, %d turns (fewest %d), "
                          "3-day streak%n",
                          &seconds, &turns, &fewest, &end),
              3)
        << shared;
    EXPECT_EQ(fewest, searched.turns);
    EXPECT_GE(turns, fewest) << "no play takes fewer than the fewest";
  } else {
    ASSERT_EQ(std::sscanf(shared.c_str(),
                          "Sparkhollow daily 2026-12-24: solved in 0:%2d, %d turns, 3-day streak%n",
                          &seconds, &turns, &end),
              2)
        << shared;
  }
  EXPECT_EQ(static_cast<std::size_t>(end), shared.size()) << shared;
  EXPECT_GE(seconds, 3) << "the seconds before the first turn count";
  // The shared result is the play the completion panel shows.
  const std::string fewestText = searched.exact ? ", fewest: " + std::to_string(fewest) : "";
  EXPECT_EQ(harness->Text("CompleteTallyLabel"),
            "Turns: " + std::to_string(turns) + fewestText + ", time: " + FormatDuration(seconds));
  EXPECT_EQ(harness->GetEngine().ToastText(), "Copied to the clipboard");

  // Solved once more (a replay of the day's board), the day is not counted twice.
  OpenDaily("2026-12-24");
  Solve();
  harness->StepSeconds(0.5f);
  EXPECT_EQ(Solved(), "2026-12-22 2026-12-23 2026-12-24");
}

TEST_F(DailyPlayTest, APuzzleFinishedAfterMidnightCountsForTheDayItWasOpenedOn) {
  store->SetString(state::Keys::DailySolved.name, "2026-12-22");
  harness->SetNow(December(23, 23, 58));
  OpenDaily("2026-12-23");
  harness->Tap(FirstPieceCell());
  harness->StepSeconds(0.3f);
  harness->SetNow(December(24, 0, 3));
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_EQ(Solved(), "2026-12-22 2026-12-23");
  // The streak that reaches yesterday stands today.
  EXPECT_EQ(harness->Text("CompleteDailyLabel"), "Current streak: 2");
}

TEST_F(DailyPlayTest, AnEarlierDaysGameInProgressCanBeFinishedDaysLaterAndCountsForItsDay) {
  store->SetString(state::Keys::DailySolved.name, "2026-12-22");
  harness->SetNow(December(23, 20));
  OpenDaily("2026-12-23");
  harness->Tap(FirstPieceCell());
  harness->StepSeconds(0.3f);
  const std::vector<Node*> played = BoardElements();
  std::vector<int> angles;
  for (const Node* node : played) angles.push_back(node->Angle);

  // Two days on, the menu offers the game left on the 23rd (not on the 23rd itself).
  const GeneratedLevel earlier = DailyPuzzle::LevelOf(Day("2026-12-23"));
  EXPECT_FALSE(EarlierDailyInProgress(*store, Day("2026-12-23")));
  harness->SetNow(December(25, 9));
  ASSERT_EQ(EarlierDailyInProgress(*store, Day("2026-12-25")), earlier);
  OpenDailyPuzzle(app->services, earlier);
  harness->Load("game");
  std::vector<int> restored;
  for (const Node* node : BoardElements()) restored.push_back(node->Angle);
  EXPECT_EQ(restored, angles) << "the game goes on where it was left";
  Solve();
  harness->StepSeconds(0.5f);
  EXPECT_EQ(Solved(), "2026-12-22 2026-12-23");
  // The 24th was missed: no streak stands on the 25th, and the result names none.
  EXPECT_EQ(harness->Text("CompleteDailyLabel"), "Current streak: 0");
  harness->Tap("DailyShareBtn");
  EXPECT_TRUE(harness->Backend().clipboard.starts_with("Sparkhollow daily 2026-12-23: solved in"))
      << harness->Backend().clipboard;
  EXPECT_EQ(harness->Backend().clipboard.find("streak"), std::string::npos);
  EXPECT_FALSE(EarlierDailyInProgress(*store, Day("2026-12-25"))) << "it is finished";
}

TEST_F(DailyPlayTest, AShippedLevelOffersNoShareAndCountsNoDay) {
  harness->SetNow(December(24, 12));
  Open("2-1");
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_FALSE(harness->Object("DailyShareBtn").ActiveInHierarchy());
  EXPECT_FALSE(harness->Object("CompleteDailyLabel").ActiveInHierarchy());
  EXPECT_EQ(Solved(), "");
}

}  // namespace
}  // namespace sparkhollow::game

namespace sparkhollow::game {
namespace {

TEST_F(DailyPlayTest, AGeneratedPlaySplitByAQuitKeepsItsTurnsAndTime) {
  for (const char* id : {"D11-20261224", "E1-7"}) {
    SCOPED_TRACE(id);
    harness->SetNow(December(24, 12));
    Open(id);
    const std::string cell = FirstPieceCell();
    for (int tap = 0; tap < 3; ++tap) {
      harness->Tap(cell);
      harness->StepSeconds(0.3f);
    }
    // The window goes away forty seconds in, as it does when the game is quit.
    harness->SetNow(December(24, 12) + chrono::seconds{40});
    harness->Pause(true);
    harness->SetNow(December(24, 18));
    harness->Pause(false);
    Open(id);
    EXPECT_EQ(TheGame().session.tally.turns, 3) << "the turns before the quit still count";
    EXPECT_EQ(static_cast<int>(TheGame().session.tally.Seconds(December(24, 18))), 40);
    harness->SetNow(December(24, 18) + chrono::seconds{5});
    Solve();
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(TheGame().session.complete);
    const PlayTally& tally = TheGame().session.tally;
    EXPECT_GE(tally.turns, 3);
    if (const std::optional<int> fewest = TheGame().session.ProvenFewest()) {
      EXPECT_GE(tally.turns, *fewest) << "no play shows fewer turns than its fewest";
    }
  }
}

}  // namespace
}  // namespace sparkhollow::game
