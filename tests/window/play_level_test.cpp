// Plays a level in the real program's window under X, as a player would: xdotool moves the mouse
// and clicks each piece until the board is solved, F12 takes screenshots, and the test reads the
// pictures and the saved progress afterwards.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "board/chosen_level.h"
#include "board/level_reader.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "solving_turns.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

// One click: where, and which square it turns.
struct Click {
  int x, y;
};

// How many quarter turns counter-clockwise (one click or one Space each, on a fresh store) take
// every square of level `id` from its opening scramble to its solution: the level file, and the
// scramble every unsolved level opens with (seed 1). Row after row; 0 on empty squares.
std::vector<std::vector<int>> LevelSolvingTurns(const std::string& id) {
  ChosenLevel level;
  level.LevelString = id;
  level.GetLevelString();
  LevelReadResult read = LevelReader::FillField(
      SPARKHOLLOW_ASSETS_DIR, LevelId{level.Diff, level.LevelNumber}, Board::ForSet(level.Diff));
  EXPECT_TRUE(read.Loaded());
  Board& board = read.board;
  PortableRandom random;
  random.Seed(1);
  ScrambleUntilDark(board, random);
  return SolvingTurns(board);
}

// The clicks that solve level `id`: its solving turns at the cells' places on a 7 x 7 board (38
// units apart, the field scaled by 1.47 and lowered by 8, 500 units across the window).
std::vector<Click> SolvingClicks(const std::string& id) {
  const std::vector<std::vector<int>> turns = LevelSolvingTurns(id);
  const int size = static_cast<int>(turns.size());
  const float h = 19.0f * static_cast<float>(size - 1);
  const float pixelsPerUnit = static_cast<float>(kWidth) / 500;
  std::vector<Click> clicks;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const float worldX = 1.47f * (38.0f * static_cast<float>(c) - h);
      const float worldY = -8 + 1.47f * (h - 38.0f * static_cast<float>(r) + 20);
      const Click click{static_cast<int>(kWidth / 2.0f + worldX * pixelsPerUnit),
                        static_cast<int>(kHeight / 2.0f - worldY * pixelsPerUnit)};
      for (int tap = 0; tap < turns[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
           ++tap)
        clicks.push_back(click);
    }
  }
  return clicks;
}

TEST(WindowTest, APlayerSolvesASevenBySevenLevelWithTheMouse) {
  const std::vector<Click> clicks = SolvingClicks("2-1");
  ASSERT_FALSE(clicks.empty());
  GameWindow game(FreshFolder("window-play-level"));
  game.Start({"--level", "2-1"});
  const fs::path start = game.Screenshot();
  ASSERT_FALSE(start.empty());
  for (const Click& click : clicks) {
    game.Click(click.x, click.y);
    std::this_thread::sleep_for(40ms);
  }
  std::this_thread::sleep_for(1500ms);  // the evaluation, and the completion panel sliding in
  const fs::path solved = game.Screenshot();
  ASSERT_FALSE(solved.empty());
  EXPECT_TRUE(game.Stop()) << "the game ends cleanly";

  // The pictures: some lines lit at the start, many more once every house has power.
  const double before = LitShare(start);
  const double after = LitShare(solved);
  EXPECT_GT(before, 0.0);
  EXPECT_GT(after, 2 * before) << "start " << before << ", solved " << after;
  KeepCopy(start, "level-start.png");
  KeepCopy(solved, "level-solved.png");

  // The progress the game stored.
  platform::MemoryLog storeLog;
  const auto saved = platform::SqlitePreferenceStore::Open(game.Store(), storeLog);
  EXPECT_EQ(saved->GetInt("NormalDone"), 1);
  EXPECT_GT(saved->GetInt("2-1"), 0) << "the level's best score";
  EXPECT_NE(game.Log().find("Scene \"game\" loaded"), std::string::npos) << game.Log();
}

TEST(WindowTest, APlayerSolvesAFiveByFiveLevelWithTheKeyboardAlone) {
  const std::vector<std::vector<int>> turns = LevelSolvingTurns("1-2");
  GameWindow game(FreshFolder("window-keyboard-level"));
  game.Start({"--level", "1-2"});
  game.Key("space");  // the first key shows the cursor on the top-left square
  fs::path midway;
  TurnEverySquareByKeys(game, turns, 40ms, [&](int row) {
    if (row == 0) midway = game.Screenshot();  // the cursor in view, the board half played
  });
  std::this_thread::sleep_for(1500ms);
  const fs::path solved = game.Screenshot();
  ASSERT_FALSE(midway.empty());
  ASSERT_FALSE(solved.empty());
  KeepCopy(midway, "keyboard-level-midway.png");
  KeepCopy(solved, "keyboard-level-solved.png");
  EXPECT_TRUE(game.Stop());
  EXPECT_GT(LitShare(solved), LitShare(midway)) << "the solved board lights more lines";
  platform::MemoryLog storeLog;
  const auto saved = platform::SqlitePreferenceStore::Open(game.Store(), storeLog);
  EXPECT_EQ(saved->GetInt("EasyDone"), 2);
}

}  // namespace
}  // namespace sparkhollow::window
