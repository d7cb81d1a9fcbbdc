// The daily puzzle in the real program's window: a player opens the panel from the main menu,
// plays today's board to its end with the keyboard, presses Share, and the result is on the
// desktop's clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "board/generated_level.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "solving_turns.h"
#include "state/preference_keys.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

namespace chrono = std::chrono;

// Today on this computer's calendar, as the game reads it.
chrono::local_days Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return chrono::local_days{chrono::year{local.tm_year + 1900} /
                            chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                            chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

TEST(WindowTest, APlayerSolvesTodaysDailyPuzzleAndSharesTheResult) {
  const chrono::local_days today = Today();
  std::optional<Board> board = MakeGeneratedBoard(DailyPuzzle::LevelOf(today));
  ASSERT_TRUE(board);
  const std::vector<std::vector<int>> turns = SolvingTurns(*board);
  GameWindow game(FreshFolder("window-daily"));
  {
    platform::MemoryLog log;
    const auto store = platform::SqlitePreferenceStore::Open(game.Store(), log);
    store->SetInt(state::Keys::Tut.name, 1);  // the tutorial is behind this player
    // and so are the packs' one-time explanations, which would open over the first board of
    // their rule and take the first keys.
    for (const state::FlagKey& read :
         {state::Keys::HardHelp, state::Keys::InvisHelp, state::Keys::GreedyHelp})
      store->SetInt(read.name, 1);
  }
  game.Start({});
  game.WaitForScene("splash");
  game.WaitForScene("main");
  // Tab shows the focus on Play, the next moves it to the daily puzzle's button.
  game.Key("Tab");
  game.Key("Tab");
  game.Key("Return");
  std::this_thread::sleep_for(600ms);
  const fs::path panel = game.Screenshot();
  ASSERT_FALSE(panel.empty());
  KeepCopy(panel, "daily-panel.png");
  game.Key("Return");  // the panel's focus starts on Play
  game.WaitForScene("game");

  // The menu's focus ring is still showing: the first arrow hides it and shows the board's
  // cursor on the top-left square (at the top edge, Up moves it no further).
  game.Key("Up");
  TurnEverySquareByKeys(game, turns, 150ms);
  std::this_thread::sleep_for(1500ms);  // the evaluation, and the completion panel sliding in
  // The completion's focus is on Share: the first Tab shows it, Enter presses it.
  game.Key("Tab");
  game.Key("Return");
  std::this_thread::sleep_for(500ms);
  const fs::path solved = game.Screenshot();
  ASSERT_FALSE(solved.empty());
  KeepCopy(solved, "daily-shared.png");
  const std::string shared = Shell("timeout 5 xclip -o -selection clipboard");
  EXPECT_TRUE(game.Stop()) << "the game ends cleanly";

  // "Sparkhollow daily DATE: solved in M:SS, T turns (fewest F)", and nothing else; without the
  // fewest when the game could not prove it.
  const std::string start = "Sparkhollow daily " + FormatDate(today) + ": solved in ";
  int minutes = -1, seconds = -1, taken = -1, fewest = -1, end = 0;
  const char* rest = shared.c_str() + start.size();
  const bool withFewest = std::sscanf(rest, "%d:%2d, %d turns (fewest %d)%n", &minutes, &seconds,
                                      &taken, &fewest, &end) == 4;
  const bool withoutFewest =
      !withFewest && std::sscanf(rest, "%d:%2d, %d turns%n", &minutes, &seconds, &taken, &end) == 3;
  const bool shape = shared.starts_with(start) && (withFewest || withoutFewest) &&
                     start.size() + static_cast<std::size_t>(end) == shared.size();
  EXPECT_TRUE(shape && taken > 0 && (withoutFewest || (taken >= fewest && fewest > 0)))
      << shared << "\nthe log:\n"
      << game.Log();
  platform::MemoryLog log;
  const auto saved = platform::SqlitePreferenceStore::Open(game.Store(), log);
  EXPECT_EQ(saved->GetString(state::Keys::DailySolved.name), FormatDate(today));
}

}  // namespace
}  // namespace sparkhollow::window
