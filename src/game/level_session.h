#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/chosen_level.h"
#include "board/generated_level.h"
#include "board/grid.h"
#include "board/move.h"
#include "board/scramble.h"
#include "game/play_tally.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"

namespace sparkhollow::game {

// One change of the board the player asks for: a turn either way, a lock or its release, a hint,
// a reshuffle, an undo or a redo.
struct SessionMove {
  enum class Kind { Turn, Lock, Hint, Reshuffle, Undo, Redo };
  Kind kind = Kind::Turn;
  Point square;  // the piece turned, locked or hinted
  TurnDirection direction = TurnDirection::CounterClockwise;

  static SessionMove Turn(Point at, TurnDirection way) { return {Kind::Turn, at, way}; }
  static SessionMove Lock(Point at) { return {Kind::Lock, at, {}}; }
  static SessionMove Hint(Point at) { return {Kind::Hint, at, {}}; }
  static SessionMove Reshuffle() { return {Kind::Reshuffle, {}, {}}; }
  static SessionMove Undo() { return {Kind::Undo, {}, {}}; }
  static SessionMove Redo() { return {Kind::Redo, {}, {}}; }
};

// What a move did, for the scene to draw: which squares changed, the power after it, whether it
// solved the level and whether the game in progress was written.
struct MoveResult {
  bool applied = false;        // the board, its locks or its hints changed
  bool coinsShort = false;     // a hint was asked for without the coins to pay it
  std::vector<Point> squares;  // the squares whose angle, lock or hint changed (all: a reshuffle)
  bool anglesChanged = false;  // some piece stands at a new angle
  bool locksChanged = false;   // some lock was set or released
  int housesLit = 0;           // houses the power reaches after the move
  bool won = false;            // the move lit every house: the level is solved
  bool saved = false;          // the game in progress was written
};

// What a move needs from outside the rules: the store it pays from and saves to, the log its
// warnings go to, the clock of the play's time and the random numbers of a replay's reshuffle.
struct PlayContext {
  platform::PreferenceStore& store;
  platform::Log& log;
  PlayTally::Clock::time_point now{};
  platform::RandomSource* random = nullptr;
};

// The rules' side of the level being played: the level chosen and its score, the board the game
// scene shows, the angles of a restored game, the turns made with their undo history, the pieces
// the player has locked or a hint has opened, the hints' price, the reshuffle, the completion,
// the play's tally with the search for its fewest turns, and the saved game. Every change of the
// board goes through Play, which also runs the power and writes the saved game; the game scene
// only draws what it returns.
class LevelSession {
 public:
  // What a hint costs, in coins (the tutorial's is free).
  static constexpr int TipPrice = 5;
  // The highest total score the leaderboard takes.
  static constexpr int maxScore = 1000000;

  // What solving the level gave, as the completion panel shows it.
  struct Completion {
    bool first = false;  // the set's progress moved on: the level was solved for the first time
    int scoreGained = 0;
    int moneyGained = 0;
    bool nextSet = false;  // the set is done and the next level is the next set's first
  };

  // One step of the history: a turn (the square, its angle before and after it) or a lock set or
  // released (the angle stays, the lock changes). A piece turns only while free, so a turn's
  // lock is false on both sides.
  struct Turn {
    Point square;
    int angleBefore = 0;
    int angleAfter = 0;
    bool lockedBefore = false;
    bool lockedAfter = false;

    bool operator==(const Turn& other) const = default;
  };

  ChosenLevel level;        // the level being played, its values and its score
  Board board;              // the board of the level being played
  Grid<int> GameFieldSave;  // angles read back from a saved game
  bool complete = false;    // the level was solved in this scene
  bool GameOver = false;    // every house is powered
  // The generated board being played (endless or daily), or nothing for a shipped level.
  std::optional<GeneratedLevel> generated;
  // The endless board that follows it, chosen as it begins so that its walk shows nothing twice.
  std::optional<GeneratedLevel> nextGenerated;

  // Chooses the level `id` to play: its set's values, its score, and how many levels its set
  // has (`levelsInGrid` when the level grid counted them, else the set's own count). The
  // tutorial is played while `tutorialed` is false. Returns the level's label ("7x7: 12").
  std::string Choose(const std::string& id, bool tutorialed, int levelsInGrid);

  // Plays the board `played` afresh: no history, nothing locked or opened.
  void Begin(Board played);

  // Sets the board as the play opens: a restored game stands as it was saved, the tutorial as its
  // file draws it, and any other level is scrambled (an unsolved level always the same way, from
  // seed 1; a solved one anew). Then the power is passed.
  void Open(platform::RandomSource& random, const platform::PreferenceStore& store, bool restored);

  // Starts the play's tally (from the stored one of a restored game, else afresh) and the search
  // for its fewest turns; `paused` when the window is in the background.
  void StartPlay(const PlayContext& context, bool restored, bool paused);

  // The one path for every change of the board: applies the move by the rules, runs the power,
  // decides whether the level is solved, and writes the game in progress (never for the
  // tutorial, a solved level or a move that solves it). Nothing changes once the level is solved.
  MoveResult Play(const SessionMove& move, const PlayContext& context);

  // True when the last power pass lit every house: the level is solved.
  bool IsSolved() const { return board.PoweredHouseCount() == board.HostCount; }

  // Turns the element at pos a quarter turn: its angle and outs change, the score drops by
  // stepCost (never below 0), and the turn joins the history, ending whatever could be redone.
  // False (and nothing changes) on an empty or locked square. Power is left as it was.
  bool TurnAt(const Point& pos, TurnDirection direction, int& score, int stepCost);

  // A player's turn: the piece at pos turns a quarter turn and the level's score pays StepCost.
  bool TakeTurn(const Point& pos, TurnDirection direction) {
    return TurnAt(pos, direction, level.LevelScore, level.StepCost);
  }

  // Takes back the last step made: a turned piece goes back where it stood (the score stays as it
  // is), a lock goes back to what it was. The square of the step, or nothing when there is none.
  std::optional<Point> Undo();

  // Makes the last undone step again, at no cost; the square of the step, or nothing.
  std::optional<Point> Redo();

  // True when a turn can be undone, or redone.
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < history_.size(); }

  // Forgets every turn: a hint or a reshuffle starts the history anew.
  void EndHistory();

  // The turns kept, oldest first, and how many of them are made (the rest were undone).
  const std::vector<Turn>& History() const { return history_; }
  std::size_t TurnsMade() const { return done_; }

  // Locks an element's square or frees it again, as a step of the history (a lock is undone like a
  // turn); false on an empty or opened square (nothing changes).
  bool ToggleLock(const Point& pos);

  // True when the square's piece is locked and does not turn.
  bool IsLocked(const Point& pos) const;

  // Frees every locked piece.
  void ClearLocks();

  // True when a hint has opened the square's piece: it stands at its solution and takes no input.
  bool IsOpened(const Point& pos) const;

  // The coins a hint costs now: nothing in the tutorial.
  int HintPrice() const { return level.Tutorialed ? TipPrice : 0; }

  // Pays for a hint from the player's coins and counts it (the tutorial's costs and counts
  // nothing); false, and nothing paid, when the coins are short.
  bool PayForHint(platform::PreferenceStore& store, platform::Log& log) const;

  // Opens the piece at pos at its solution angle: the turns end (a hint cannot be undone), and
  // the piece is held by the hint instead of a lock. False on an empty square.
  bool OpenHint(const Point& pos);

  // Puts every piece back where the level started and gives back the starting score: the turns,
  // the locks and the hints go. A solved level (`replay`) is scrambled anew with `random`,
  // keeping its first scramble as it was.
  template <typename Random>
  void Reshuffle(bool replay, Random& random);

  // ---- The set's progress and its saved game ----------------------------------------------
  // True when the set's progress already counts this level as solved.
  bool LevelSolved(const platform::PreferenceStore& store) const;

  // Stores the solved level: the score, the coins and the set's progress (first solution), the
  // improvement of a better replay, or the tutorial's coins; then moves on to the next level (or
  // the next set's first). `complete` is set. Every sum stops at the end of its key's range, and
  // a damaged stored value is repaired with a warning in `log`.
  Completion Complete(platform::PreferenceStore& store, platform::Log& log);

  // Writes the set's game in progress with the level it belongs to (nothing once the level is
  // solved); the play's tally at `now` joins it when a play has started. True when it wrote.
  bool SaveGame(platform::PreferenceStore& store,
                std::optional<PlayTally::Clock::time_point> now = std::nullopt) const;

  // Keeps the play's turns and time with the game in progress (the window goes to the background,
  // the player leaves): nothing when there is no game in progress of this level.
  void KeepPlay(platform::PreferenceStore& store, PlayTally::Clock::time_point now) const;

  // The turns and time of the play, and the angles it started from (its own scramble).
  PlayTally tally;
  Grid<int> playStart;

  // The fewest turns that solve the board from playStart when the search has proven them (it
  // is waited for when it still runs); nothing when it could not prove them.
  std::optional<int> ProvenFewest() const;
  // The level's shipped proven count from the position it first opens in: a play from there
  // takes it instead of searching.
  std::optional<int> shippedFewest;
  // Stops a search still running (the scene ends).
  void StopSearch();

  // Reads the set's game in progress back onto the board (and GameFieldSave), the first scramble,
  // the opened pieces, the score, the history and the locks; false (with the reason, which names
  // the stored key) when it does not fit, or when it is the game of another level. A history or
  // locks text that does not fit is left out, and a score above what the level is worth is cut
  // down to it, with a warning in `log` when given.
  bool LoadSave(const platform::PreferenceStore& store, std::string* error,
                platform::Log* log = nullptr);

  // True when the store holds a game in progress of this level (a save that names no level is
  // taken for the set's current one).
  bool HasSave(const platform::PreferenceStore& store) const;

  // True when the store holds a game in progress under this game's keys that names another level.
  bool SavesAnotherLevel(const platform::PreferenceStore& store) const;

  // Drops the set's game in progress with its history and locks.
  void DeleteSave(platform::PreferenceStore& store) const;

  // The stored text of the history: the number of steps made on the first line, then one line
  // "row column before after" per turn kept, with " lockBefore lockAfter" for a lock.
  std::string FormatHistory() const;

  // Reads a stored history back for this board; false (and the history stays empty) when the
  // text does not fit it: a square without an element, an angle the game never gives that piece,
  // or a count beyond the steps kept. A turn's line is "row column before after"; a lock's adds
  // the lock before and after it ("1 1 90 90 0 1").
  bool ParseHistory(std::string_view text);

  // The stored text of the locks: one line per row, "1" on a locked square and "0" elsewhere,
  // tokens joined by single spaces, each line ending in a line feed.
  std::string FormatLocks() const;

  // Reads stored locks back for this board; false (and nothing is locked) when the text does
  // not fit it. Locks on empty squares are dropped.
  bool ParseLocks(std::string_view text);

 private:
  // Adds a turn at the end of the history, with its line of the stored text.
  void AppendTurn(const Turn& turn);
  // Drops the turns from `kept` on, and their lines.
  void TruncateHistory(std::size_t kept);

  // The stem of the saved game's keys: the set's name, or the generated board's own stem.
  std::string SaveStem() const;
  // The level a save of this game names: the shipped level's identifier, or the generated
  // board's text form.
  std::string SavedLevelId() const;

  // Starts the search for the fewest turns from playStart (stopping one still running).
  void SearchFewest();
  // Sets or releases the lock of a square, with no history.
  void SetLocked(const Point& pos, bool locked);

  std::vector<Turn> history_;
  // The stored lines of the turns in history_, and where each turn's line starts.
  std::string historyLines_;
  std::vector<std::size_t> historyLineStarts_;
  std::size_t done_ = 0;
  Grid<std::uint8_t> locked_;
  Grid<std::uint8_t> opened_;
  // The search for the fewest turns of the play, on a thread of its own, and its stop switch.
  std::shared_future<std::optional<int>> fewest_;
  std::shared_ptr<std::atomic<bool>> stopSearch_;
};

template <typename Random>
void LevelSession::Reshuffle(bool replay, Random& random) {
  EndHistory();
  ClearLocks();
  opened_.Reset(board.GameField.Size());
  const int size = board.GameField.Size();
  if (replay) {
    // A replay is scrambled anew (never into a solved board); the level's first scramble stays.
    const Grid<int> firstScramble = board.GameFieldMixedAngles;
    ScrambleUntilDark(board, random);
    board.GameFieldMixedAngles = firstScramble;
  } else {
    for (int r = 0; r < size; ++r) {
      for (int c = 0; c < size; ++c) {
        if (Node* node = board.At(r, c)) node->Angle = board.GameFieldMixedAngles(r, c);
      }
    }
  }
  board.SetAllOuts();
  level.LevelScore = level.StartLevelScore;
}

}  // namespace sparkhollow::game
