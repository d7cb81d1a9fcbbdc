/*
 * Plays a small level through a session without a scene and checks what the moves leave on the
 * board, in the score, in the history and in the store. A session gets its board from Begin before
 * it is turned, and Choose comes before that where a set's prices and rewards matter. The early
 * tests call the turn, undo and lock operations directly, the rules tests use the level's own
 * score, hints, completion and saves, and the last ones send moves through Play, which also passes
 * the power and saves. Progress in the store decides whether a level counts as new or as a replay.
 */
#include "game/level_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fewest_turns.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "board_fixture.h"
#include "game/portable_random_source.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using ::sparkhollow::testing::LoadBoard;

// A station, a T piece read at -180, a corner and a house on a 5 x 5 board.
constexpr std::string_view kLevel = "sr rdl hl\n0 ur\n";

// Points are row then column: the T piece is the second square of the first row, the corner lies
// below it, and the last of these squares holds no piece.
constexpr Point kTee(0, 1);
constexpr Point kCorner(1, 1);
constexpr Point kEmpty(3, 3);

class LevelSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Begin(LoadBoard(kLevel)); }

  int AngleAt(const Point& p) const { return session.board.ElementAt(p)->Angle; }

  LevelSession session;
  int score = 100;
};

TEST_F(LevelSessionTest, ATurnCostsItsPointsAndUndoPutsThePieceBackForFree) {
  const Board start = session.board;
  ASSERT_TRUE(session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5));
  // The read angle -180 stands for 180, so a counter-clockwise quarter turn, which adds 90, gives
  // 270.
  EXPECT_EQ(AngleAt(kTee), 270);
  EXPECT_EQ(score, 95);
  ASSERT_TRUE(session.TurnAt(kCorner, TurnDirection::Clockwise, score, 5));
  EXPECT_EQ(score, 90);

  EXPECT_EQ(session.Undo(), kCorner);
  EXPECT_EQ(session.Undo(), kTee);
  EXPECT_EQ(AngleAt(kTee), -180) << "the piece stands exactly as it stood, read angle and all";
  EXPECT_EQ(session.board, start);
  EXPECT_EQ(score, 90) << "an undo gives no points back";
  EXPECT_FALSE(session.Undo().has_value());

  EXPECT_EQ(session.Redo(), kTee);
  EXPECT_EQ(AngleAt(kTee), 270);
  EXPECT_EQ(score, 90) << "a redo costs nothing";
  EXPECT_TRUE(session.CanRedo());
}

TEST_F(LevelSessionTest, ANewTurnAfterAnUndoDropsWhatCouldBeRedone) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.TurnAt(kCorner, TurnDirection::CounterClockwise, score, 5);
  session.Undo();
  session.TurnAt(kTee, TurnDirection::Clockwise, score, 5);
  EXPECT_FALSE(session.CanRedo());
  // The corner's undone turn is replaced by the new one: the history holds -180 to 270 and then
  // 270 to 180, both on the T piece.
  EXPECT_EQ(session.History().size(), 2u);
  EXPECT_EQ(session.History().back(), (LevelSession::Turn{kTee, 270, 180}));
}

TEST_F(LevelSessionTest, UndoingEveryTurnOfARandomGameGivesBackTheStartingBoard) {
  const Board start = session.board;
  PortableRandom random(7);
  const Point pieces[] = {Point(0, 0), kTee, Point(0, 2), kCorner};
  // Sixty turns at 5 points ask for 300 where 100 are held, so the score runs out on the way;
  // turns must still be accepted at 0.
  for (int turn = 0; turn < 60; ++turn) {
    const Point p = pieces[random.Range(0, 3)];
    const auto direction =
        random.Range(0, 1) == 0 ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    ASSERT_TRUE(session.TurnAt(p, direction, score, 5));
    // About one turn in five is taken back during the game, so later turns also follow an undo and
    // replace the undone step.
    if (random.Range(0, 4) == 0) session.Undo();
  }
  // Undo returns an empty optional once nothing is left, which ends the loop; the work is in the
  // condition.
  while (session.Undo()) {
  }
  EXPECT_EQ(session.board, start);
  EXPECT_EQ(score, 0) << "points are spent and never go below nothing";
}

TEST_F(LevelSessionTest, LockedPiecesAndEmptySquaresDoNotTurn) {
  EXPECT_FALSE(session.TurnAt(kEmpty, TurnDirection::Clockwise, score, 5));
  EXPECT_FALSE(session.ToggleLock(kEmpty));
  ASSERT_TRUE(session.ToggleLock(kTee));
  EXPECT_TRUE(session.IsLocked(kTee));
  EXPECT_FALSE(session.TurnAt(kTee, TurnDirection::Clockwise, score, 5));
  EXPECT_EQ(AngleAt(kTee), -180);
  EXPECT_EQ(score, 100);
  ASSERT_EQ(session.History().size(), 1u) << "a lock is a step of the history, a refused turn not";
  // A lock step has the same angle on both sides and records the flag going from free to locked,
  // which is what tells it from a turn.
  EXPECT_EQ(session.History().back(), (LevelSession::Turn{kTee, -180, -180, false, true}));
  ASSERT_TRUE(session.ToggleLock(kTee));
  EXPECT_TRUE(session.TurnAt(kTee, TurnDirection::Clockwise, score, 5));
}

TEST_F(LevelSessionTest, TheHistoryAndTheLocksRoundTripThroughTheirTexts) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.TurnAt(kCorner, TurnDirection::Clockwise, score, 5);
  session.Undo();
  session.ToggleLock(kCorner);
  const std::string history = session.FormatHistory();
  const std::string locks = session.FormatLocks();
  // The first number is how many of the listed steps stand, a lock included; then come row,
  // column, angle before and angle after. The two lock flags are written only for a lock step: 1 1
  // 0 0 0 1 is the corner staying at 0 and going from free to locked.
  EXPECT_EQ(history, "2\n0 1 -180 270\n1 1 0 0 0 1\n") << "the lock took the undone turn's place";
  EXPECT_EQ(locks, "0 0 0 0 0\n0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n");

  LevelSession restored;
  restored.Begin(LoadBoard(kLevel));
  ASSERT_TRUE(restored.ParseHistory(history));
  ASSERT_TRUE(restored.ParseLocks(locks));
  EXPECT_EQ(restored.History(), session.History());
  EXPECT_EQ(restored.TurnsMade(), 2u);
  EXPECT_TRUE(restored.IsLocked(kCorner));
  EXPECT_FALSE(restored.IsLocked(kTee));

  // The text always holds the turns as they stand: a turn after an undo replaces the undone one,
  // a restored game goes on from its text, and a new level starts it again.
  const auto written = [](const LevelSession& game) {
    // Rebuilds the expected text from the history itself, as an independent check of
    // FormatHistory; the flags appear just where a step changed the lock.
    std::string text = std::to_string(game.TurnsMade()) + "\n";
    for (const LevelSession::Turn& turn : game.History()) {
      text += std::to_string(turn.square.X) + " " + std::to_string(turn.square.Y) + " " +
              std::to_string(turn.angleBefore) + " " + std::to_string(turn.angleAfter);
      if (turn.lockedBefore != turn.lockedAfter)
        text += std::string(turn.lockedBefore ? " 1" : " 0") + (turn.lockedAfter ? " 1" : " 0");
      text += "\n";
    }
    return text;
  };
  session.TurnAt(kTee, TurnDirection::Clockwise, score, 5);
  EXPECT_EQ(session.History().size(), 3u);
  EXPECT_EQ(session.FormatHistory(), written(session));
  // Unlocking is a step too: the restored history grows from two steps to three, ending in 1 1 0 0
  // 1 0.
  restored.ToggleLock(kCorner);
  EXPECT_EQ(restored.FormatHistory(), written(restored));
  EXPECT_EQ(restored.History().size(), 3u);
  restored.Begin(LoadBoard(kLevel));
  restored.TurnAt(kTee, TurnDirection::Clockwise, score, 5);
  EXPECT_EQ(restored.FormatHistory(), written(restored));
}

TEST_F(LevelSessionTest, TextsThatDoNotFitTheBoardRestoreNothing) {
  const std::vector<std::string> histories = {
      "",                       // no key at all: a game saved before the history
      "1\n",                    // more turns made than kept
      "0\n3 3 0 90\n",          // an empty square
      "0\n0 1 45 90\n",         // an angle the game never gives
      "0\n0 1 0 90",            // no line feed after the last turn
      "0\n0 1 0\n",             // a short line
      "x\n0 1 0 90\n",          // no count
      "0\n9 9 0 90\n",          // off the board
      "0\n0 1 0 9999999999\n",  // a number out of range
      "0\n0 0 -180 90\n",       // a station at a T piece's read angle
      "0\n1 1 0 0 1 1\n",       // a lock step that changes nothing
      "0\n1 1 0 90 0 1\n",      // a lock step that turns the piece
      "0\n1 1 0 0 0 2\n",       // a lock that is neither set nor free
  };
  // The same session takes all the texts in turn, so a refusal must leave the history empty for
  // the next check; a text is taken whole or not at all.
  for (const std::string& text : histories) {
    EXPECT_FALSE(session.ParseHistory(text)) << text;
    EXPECT_TRUE(session.History().empty()) << text;
    EXPECT_FALSE(session.CanUndo()) << text;
  }
  const std::vector<std::string> locks = {
      "",
      "0 0 0 0 0\n",
      "0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n",
      "0 2 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
  };
  // The third text sets the T piece's lock in its first row and is one flag short in its last, so
  // a reader that applied rows as it went would leave that lock behind.
  for (const std::string& text : locks) {
    EXPECT_FALSE(session.ParseLocks(text)) << text;
    EXPECT_FALSE(session.IsLocked(kTee)) << text;
  }
  // A lock on an empty square is dropped; the rest of the text stands.
  ASSERT_TRUE(session.ParseLocks("0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 1 0\n0 0 0 0 0\n"));
  EXPECT_TRUE(session.IsLocked(kTee));
  EXPECT_FALSE(session.IsLocked(kEmpty));
}

TEST_F(LevelSessionTest, TheLevelIsSolvedWhenThePowerPassLightsEveryHouse) {
  // The level as read is its solution; a quarter turn of the T piece shuts the station off.
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.board.PropagatePower();
  EXPECT_FALSE(session.IsSolved());
  // From 270 the second turn brings the T piece to 0, half a turn from its read angle; the level
  // counts as solved by its lit houses, not by matching the read angles.
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  EXPECT_FALSE(session.IsSolved()) << "solved only once the power has been passed again";
  session.board.PropagatePower();
  EXPECT_TRUE(session.IsSolved()) << "up, left and right: the station reaches the house";
}

TEST_F(LevelSessionTest, EndingTheHistoryForgetsEveryTurnButKeepsTheBoard) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  const Board turned = session.board;
  // The turn is dropped from the history but not taken back: the T piece stays at 270, and the
  // text falls to a count of 0 with no steps.
  session.EndHistory();
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.Undo().has_value());
  EXPECT_EQ(session.board, turned);
  EXPECT_EQ(session.FormatHistory(), "0\n");
}

// ---- The level's rules: score, hints, reshuffle, completion, saved game ---------------------

// A session on kLevel playing the level `id` of its set, as the game scene chooses it.
LevelSession Playing(const std::string& id, bool tutorialed = true, int levelsInGrid = 0) {
  LevelSession played;
  // The id sets the level's prices, score and rewards; the board stays the same small one whatever
  // the id, so the cases differ by rules alone.
  played.Choose(id, tutorialed, levelsInGrid);
  played.Begin(LoadBoard(kLevel));
  return played;
}

TEST(LevelRules, EveryTurnCostsTheSetsStepAndTheScoreNeverGoesBelowNothing) {
  struct Case {
    int score, turns, expected;
  };
  // The step here is 5: three turns take 250 to 235, and 12 goes to 7, 2 and 0, the last turn
  // taking the 2 that are left. At 0 a turn is still made.
  for (const Case c : {Case{250, 3, 235}, Case{12, 2, 2}, Case{12, 3, 0}, Case{0, 1, 0}}) {
    LevelSession played = Playing("1-4");
    played.level.LevelScore = c.score;
    for (int t = 0; t < c.turns; ++t) ASSERT_TRUE(played.TakeTurn(kTee, TurnDirection::Clockwise));
    EXPECT_EQ(played.level.LevelScore, c.expected) << c.score << " after " << c.turns;
  }
  LevelSession played = Playing("1-4");
  EXPECT_FALSE(played.TakeTurn(kEmpty, TurnDirection::Clockwise));
  played.ToggleLock(kTee);
  EXPECT_FALSE(played.TakeTurn(kTee, TurnDirection::Clockwise));
  EXPECT_EQ(played.level.LevelScore, played.level.StartLevelScore) << "no turn, no cost";
}

TEST(LevelRules, AHintOpensItsPieceAtTheSolutionForItsPriceAndEndsTheTurns) {
  for (const bool tutorialed : {true, false}) {
    LevelSession played = Playing(tutorialed ? "1-4" : "1-0", tutorialed);
    EXPECT_EQ(played.HintPrice(), tutorialed ? LevelSession::TipPrice : 0) << tutorialed;
    played.TakeTurn(kTee, TurnDirection::Clockwise);
    played.ToggleLock(kTee);
    // The piece is turned and locked beforehand, so the hint must override both: it is set to the
    // solution angle, freed from its lock and held as opened, and the earlier turn and lock leave
    // the history.
    ASSERT_TRUE(played.OpenHint(kTee));
    EXPECT_EQ(played.board.ElementAt(kTee)->Angle, played.board.GameFieldAngles[kTee]);
    EXPECT_TRUE(played.IsOpened(kTee));
    EXPECT_FALSE(played.IsLocked(kTee)) << "the hint holds the piece, not a lock";
    EXPECT_FALSE(played.CanUndo()) << "a hint cannot be undone";
    EXPECT_FALSE(played.IsOpened(kCorner));
  }
  LevelSession played = Playing("1-4");
  EXPECT_FALSE(played.OpenHint(kEmpty));
  EXPECT_FALSE(played.IsOpened(kEmpty));
}

TEST(LevelRules, AHintIsPaidForAndCountedOutsideTheTutorialOnly) {
  struct Case {
    bool tutorialed;
    int coins;
    bool paid;
    int coinsAfter, counted;
  };
  // A hint costs 5 coins: 12 leaves 7, exactly 5 leaves 0, and 4 is refused with nothing taken or
  // counted. In the tutorial it is granted at 0 coins and not counted.
  for (const Case c : {Case{true, 12, true, 7, 1}, Case{true, 5, true, 0, 1},
                       Case{true, 4, false, 4, 0}, Case{false, 0, true, 0, 0}}) {
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    store.SetInt(state::Keys::Money.name, c.coins);
    // The session can be const, as paying changes the store alone; opening the piece is left to
    // OpenHint.
    const LevelSession played = Playing(c.tutorialed ? "1-4" : "1-0", c.tutorialed);
    EXPECT_EQ(played.PayForHint(store, log), c.paid) << c.coins << " coins";
    EXPECT_EQ(store.GetInt(state::Keys::Money.name), c.coinsAfter) << c.coins << " coins";
    EXPECT_EQ(store.GetInt(state::Keys::TipsUsed.name), c.counted) << c.coins << " coins";
  }
}

TEST(LevelRules, AReshuffleGivesBackTheStartAndAReplayIsScrambledAnew) {
  for (const bool replay : {false, true}) {
    LevelSession played = Playing("1-4");
    PortableRandom random(1);
    ScrambleUntilDark(played.board, random);
    // The first scramble is copied now because it is the reference for both passes: a restart
    // returns to it, and a replay gets new angles while this record stays.
    const Grid<int> firstScramble = played.board.GameFieldMixedAngles;
    // A turn, a lock and an opened hint are put on three different squares, so the reshuffle has
    // one of each to clear.
    played.TakeTurn(kCorner, TurnDirection::Clockwise);
    played.ToggleLock(kTee);
    played.OpenHint(Point(0, 2));
    played.Reshuffle(replay, random);
    EXPECT_EQ(played.level.LevelScore, played.level.StartLevelScore) << replay;
    EXPECT_FALSE(played.CanUndo()) << replay;
    for (const Point& square : {kTee, kCorner, Point(0, 2)}) {
      EXPECT_FALSE(played.IsLocked(square)) << replay;
      EXPECT_FALSE(played.IsOpened(square)) << replay;
    }
    EXPECT_EQ(played.board.GameFieldMixedAngles, firstScramble) << "the first scramble stays";
    if (!replay) {
      for (const Point& square : {Point(0, 0), kTee, Point(0, 2), kCorner})
        EXPECT_EQ(played.board.ElementAt(square)->Angle, firstScramble[square]);
    } else {
      EXPECT_FALSE(played.board.LightsEveryHouse()) << "a replay never opens solved";
    }
  }
}

TEST(LevelRules, ASolvedLevelStoresWhatItGaveAndMovesOn) {
  struct Case {
    const char* what;
    const char* id;
    bool tutorialed;
    int done;   // the set's progress before
    int best;   // the level's best score before (-1: none)
    int score;  // what the level is still worth
    bool first;
    int scoreGained, moneyGained;
    int bestAfter;  // the level's best score after (0: none kept)
    const char* next;
    bool nextSet;
  };
  // Easy levels give 1 coin and Hard ones 3; both sets have 150 levels, and Hard is the last
  // set of its pack.
  const Case cases[] = {
      {"a first solution", "1-12", true, 11, -1, 230, true, 230, 1, 230, "1-13", false},
      {"a better replay", "1-12", true, 40, 200, 230, false, 30, 0, 230, "1-13", false},
      {"a worse replay", "1-12", true, 40, 240, 230, false, 0, 0, 240, "1-13", false},
      {"the set's last level", "1-150", true, 149, -1, 230, true, 230, 1, 230, "2-1", true},
      {"the pack's last level", "3-150", true, 149, -1, 230, true, 230, 3, 230, "3-151", false},
      {"the tutorial", "1-0", false, 0, -1, 250, false, 0, 20, 0, "1-1", false},
  };
  // In the first case level 12 lies beyond the progress of 11, so the whole 230 and the coin are
  // given. A replay gives just what it adds to the best, 230 over 200 making 30, and no coins.
  for (const Case& c : cases) {
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    const std::string set(DifficultiesName(LevelId::Parse(c.id)->set));
    store.SetInt(state::Keys::SetDone(set).name, c.done);
    store.SetInt(state::Keys::Score.name, 1000);
    store.SetInt(state::Keys::Money.name, 10);
    if (c.best >= 0) store.SetInt(state::Keys::LevelBest(c.id).name, c.best);
    store.SetString(state::Keys::SetSave(set).name, "saved");
    LevelSession played = Playing(c.id, c.tutorialed);
    played.level.LevelScore = c.score;

    // Complete moves the session on to the following level, so the checks on the solved level use
    // c.id and not the session's level.
    const LevelSession::Completion done = played.Complete(store, log);
    EXPECT_TRUE(played.complete) << c.what;
    EXPECT_EQ(done.first, c.first) << c.what;
    EXPECT_EQ(done.scoreGained, c.scoreGained) << c.what;
    EXPECT_EQ(done.moneyGained, c.moneyGained) << c.what;
    EXPECT_EQ(done.nextSet, c.nextSet) << c.what;
    EXPECT_EQ(played.level.LevelString, c.next) << c.what;
    EXPECT_EQ(store.GetInt(state::Keys::Score.name), 1000 + c.scoreGained) << c.what;
    EXPECT_EQ(store.GetInt(state::Keys::Money.name), 10 + c.moneyGained) << c.what;
    const int number = LevelId::Parse(c.id)->number;
    // Progress goes up to the solved number but not down: replaying level 12 with 40 done leaves
    // 40.
    EXPECT_EQ(store.GetInt(state::Keys::SetDone(set).name), std::max(c.done, number)) << c.what;
    EXPECT_EQ(store.GetInt(state::Keys::LevelBest(c.id).name), c.bestAfter) << c.what;
    EXPECT_EQ(store.HasKey(state::Keys::SetSave(set).name), !c.first)
        << c.what << ": a first solution drops the set's game in progress";
    EXPECT_EQ(store.HasKey(state::Keys::Tut.name), !c.tutorialed) << c.what;
  }
}

TEST(LevelRules, TheSetsGameInProgressComesBackWholeAndASolvedLevelKeepsNone) {
  platform::MemoryPreferenceStore store;
  // With 3 levels done, 1-4 is the next to solve and may be saved, while 1-3 counts as solved.
  store.SetInt(state::Keys::SetDone("Easy").name, 3);
  LevelSession played = Playing("1-4");
  PortableRandom random(1);
  ScrambleUntilDark(played.board, random);
  played.TakeTurn(kCorner, TurnDirection::Clockwise);
  played.TakeTurn(kCorner, TurnDirection::Clockwise);
  played.Undo();
  played.ToggleLock(kCorner);
  // The hint ends the history, so the corner's turn and lock before it are gone and the save holds
  // the T piece's turn alone.
  played.OpenHint(Point(0, 2));
  played.TakeTurn(kTee, TurnDirection::CounterClockwise);
  played.SaveGame(store);
  ASSERT_TRUE(played.HasSave(store));

  LevelSession restored = Playing("1-4");
  std::string error;
  ASSERT_TRUE(restored.LoadSave(store, &error)) << error;
  for (const Point& square : {Point(0, 0), kTee, Point(0, 2), kCorner}) {
    // The loaded angles are compared from GameFieldSave, where LoadSave puts them, and not from
    // the pieces of the restored board.
    EXPECT_EQ(restored.GameFieldSave[square], played.board.ElementAt(square)->Angle);
    EXPECT_EQ(restored.IsOpened(square), played.IsOpened(square));
    EXPECT_EQ(restored.IsLocked(square), played.IsLocked(square));
  }
  EXPECT_EQ(restored.board.GameFieldMixedAngles, played.board.GameFieldMixedAngles);
  EXPECT_EQ(restored.level.LevelScore, played.level.LevelScore);
  EXPECT_EQ(restored.History(), played.History());
  EXPECT_EQ(restored.TurnsMade(), played.TurnsMade());

  // A board of another size does not fit: nothing comes back.
  LevelSession other;
  other.Choose("1-4", true, 0);
  // The saved grids belong to a 5 x 5 board, so a board of size 7 must refuse them whole.
  other.Begin(Board(7, false));
  EXPECT_FALSE(other.LoadSave(store, &error));

  played.DeleteSave(store);
  EXPECT_FALSE(played.HasSave(store));
  EXPECT_FALSE(store.HasKey(state::Keys::SetHistory("Easy").name));
  EXPECT_FALSE(store.HasKey(state::Keys::SetLocks("Easy").name));
  LevelSession replayed = Playing("1-3");
  replayed.TakeTurn(kTee, TurnDirection::Clockwise);
  replayed.SaveGame(store);
  EXPECT_FALSE(replayed.HasSave(store)) << "a solved level is replayed, never saved";
}

// ---- One path for every move ----------------------------------------------------------------

// Turns the board of `played` to its solution but for one piece, turned off it so that a house
// stays dark; the square of that piece.
Point AllButOneSolved(LevelSession& played) {
  // Tries the pieces row by row and takes the first whose quarter turn off the solution darkens a
  // house. Empty squares, stations and houses are passed over.
  for (int r = 0; r < played.board.Size; ++r) {
    for (int c = 0; c < played.board.Size; ++c) {
      const Node* node = played.board.At(r, c);
      if (node == nullptr || node->Type == NodeType::Host || node->Type == NodeType::Source)
        continue;
      // Each trial begins from a solved copy, so the turns of earlier trials do not add up and the
      // board of `played` stays untouched until one fits.
      Board trial = played.board.AtSolution();
      trial.Apply(Move{Point(r, c), TurnDirection::CounterClockwise});
      if (trial.LightsEveryHouse()) continue;
      played.board = trial;
      return Point(r, c);
    }
  }
  ADD_FAILURE() << "every piece can be left as it stands";
  return Point();
}

TEST(SessionMoves, EveryMoveRunsThePowerAndSavesUntilOneSolvesTheLevel) {
  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  store.SetInt(state::Keys::SetDone("Easy").name, 3);
  store.SetInt(state::Keys::Money.name, 20);
  LevelSession played = Playing("1-4");
  const PlayContext context{store, log, {}, nullptr};
  const Point last = AllButOneSolved(played);

  // The corner can be turned without winning, and the hint on the T piece is then the move that
  // solves the level.
  ASSERT_EQ(last, kTee) << "the corner lights no house";
  const MoveResult turned =
      played.Play(SessionMove::Turn(kCorner, TurnDirection::Clockwise), context);
  EXPECT_TRUE(turned.applied);
  EXPECT_EQ(turned.squares, std::vector<Point>{kCorner});
  EXPECT_EQ(turned.housesLit, played.board.PoweredHouseCount()) << "the power is passed";
  EXPECT_TRUE(turned.saved);
  EXPECT_EQ(store.GetString(state::Keys::SaveLevel("Easy").name), "1-4")
      << "the save names its level";
  const MoveResult locked = played.Play(SessionMove::Lock(kCorner), context);
  EXPECT_TRUE(locked.locksChanged && locked.saved);
  // The lock and the turn come back off in the order they were made.
  EXPECT_TRUE(played.Play(SessionMove::Undo(), context).locksChanged);
  EXPECT_FALSE(played.IsLocked(kCorner));
  const MoveResult undone = played.Play(SessionMove::Undo(), context);
  EXPECT_TRUE(undone.anglesChanged) << "a piece once locked still undoes its own turn";
  EXPECT_FALSE(played.CanUndo());

  // The hint that solves the level saves nothing: the completion keeps what it gave.
  const std::string before = store.GetString(state::Keys::SetSave("Easy").name);
  const MoveResult hinted = played.Play(SessionMove::Hint(last), context);
  EXPECT_TRUE(hinted.won);
  EXPECT_FALSE(hinted.saved);
  EXPECT_EQ(store.GetString(state::Keys::SetSave("Easy").name), before);
  EXPECT_FALSE(played.Play(SessionMove::Turn(kCorner, TurnDirection::Clockwise), context).applied)
      << "a solved board takes no more moves";
  played.Complete(store, log);
  EXPECT_FALSE(store.HasKey(state::Keys::SetSave("Easy").name));
  played.SaveGame(store);
  EXPECT_FALSE(store.HasKey(state::Keys::SetSave("Easy").name))
      << "a completed level never saves, not even as the next level it moved on to";
}

TEST(SessionMoves, AReplaySolvedByAHintLeavesTheNextLevelsGameAsItWas) {
  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  // Levels 1-2 and 1-3 share the Easy set's one saved game; with 2 done, 1-3 is new and may write
  // it, while 1-2 is a replay and may not.
  store.SetInt(state::Keys::SetDone("Easy").name, 2);
  store.SetInt(state::Keys::Money.name, 20);
  const PlayContext context{store, log, {}, nullptr};
  LevelSession next = Playing("1-3");
  next.Play(SessionMove::Turn(kTee, TurnDirection::Clockwise), context);
  const std::string saved = store.GetString(state::Keys::SetSave("Easy").name);
  ASSERT_FALSE(saved.empty());

  LevelSession replay = Playing("1-2");
  const Point last = AllButOneSolved(replay);
  EXPECT_TRUE(replay.Play(SessionMove::Hint(last), context).won);
  replay.Complete(store, log);
  EXPECT_EQ(replay.level.LevelString, "1-3");
  // After Complete the session names 1-3, the very level the slot belongs to, so a save here would
  // overwrite that game with the replay's solved board.
  replay.SaveGame(store);
  EXPECT_EQ(store.GetString(state::Keys::SetSave("Easy").name), saved);
  EXPECT_EQ(store.GetString(state::Keys::SaveLevel("Easy").name), "1-3");

  // Another level's game is never laid on this board; one saved before saves named their level
  // still is.
  LevelSession other = Playing("1-5");
  std::string error;
  EXPECT_FALSE(other.HasSave(store));
  EXPECT_TRUE(other.SavesAnotherLevel(store));
  EXPECT_FALSE(other.LoadSave(store, &error));
  EXPECT_NE(error.find("1-3"), std::string::npos) << error;
  // Without this key there is no level name to compare, and the save is taken for the level that
  // asks for it.
  store.DeleteKey(state::Keys::SaveLevel("Easy").name);
  EXPECT_TRUE(other.HasSave(store));
  EXPECT_TRUE(other.LoadSave(store, &error)) << error;
}

}  // namespace
// A play from the position the level first opens in takes the count shipped with the level (a
// marker here, so that a search would show); a replay's own scramble is searched.
TEST(SessionMoves, AFirstPlayTakesTheShippedFewestAndAReplaySearchesItsOwn) {
  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  const PlayContext context{store, log, {}, nullptr};
  PortableRandomSource random;
  random.Seed(5);
  LevelSession first = Playing("1-4");
  // No search could return 99: the board has four pieces, and three quarter turns bring any of
  // them to any angle, so 12 would be enough.
  first.shippedFewest = 99;
  first.Open(random, store, false);
  first.StartPlay(context, false, false);
  EXPECT_EQ(first.ProvenFewest(), 99);

  // Raising the progress to 4 makes the same level a replay; the shipped count is set again to
  // show that it is passed over.
  store.SetInt(state::Keys::SetDone("Easy").name, 4);
  LevelSession replay = Playing("1-4");
  replay.shippedFewest = 99;
  replay.Open(random, store, false);
  replay.StartPlay(context, false, false);
  ASSERT_NE(replay.playStart, first.playStart);
  const FewestTurnsResult searched = SearchFewestTurns(replay.board, replay.playStart);
  ASSERT_TRUE(searched.exact);
  EXPECT_EQ(replay.ProvenFewest(), searched.turns);
}

}  // namespace sparkhollow::game
