/*
 * Runs the rules of one puzzle level and carries its state to and from the preference store.
 * Choose fills in the level's values, then Begin takes the board and sizes the per-square grids to
 * it, so both come before turns, hints or LoadSave. Turns enter a history in which done_ marks how
 * many are in force; Undo and Redo move that mark and the piece. The texts of a save share the
 * stem from SaveStem, and LoadSave refuses a bad main save but goes on without a bad history or
 * locks. Complete pays out a shipped level and moves on, or hands a generated one to
 * CompleteGenerated.
 */
#include "game/level_session.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "board/level_id.h"
#include "game/generated_play.h"
#include "game/saved_game.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

// The angles a piece can stand at in a game: a scramble, a turn either way, or a hint's
// solution angle as the level file writes it.
bool IsGameAngle(int angle) {
  return angle == 0 || angle == 90 || angle == 180 || angle == 270 || angle == -90 || angle == -180;
}

// The whole token must be one number: "12x" stops before the end and is refused, as are an empty
// token and a value too large for long long.
std::optional<long long> ParseNumber(std::string_view token) {
  long long value = 0;
  const char* last = token.data() + token.size();
  const auto [end, ec] = std::from_chars(token.data(), last, value);
  if (token.empty() || ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::string LevelSession::Choose(const std::string& id, bool tutorialed, int levelsInGrid) {
  level.LevelString = id;
  level.LevelStringPrev = id;
  level.Tutorialed = tutorialed;
  level.Mixed = tutorialed;
  generated = GeneratedLevel::Parse(id);
  const std::string label = generated ? ChooseGenerated(level, *generated) : level.GetLevelString();
  // Copied after the label call, so that it takes any score the call sets in level. Reshuffle
  // gives this score back and LoadSave uses it as the upper limit.
  level.StartLevelScore = level.LevelScore;
  level.LevelCount = levelsInGrid > 0 ? levelsInGrid : LevelSetOf(level.Diff).levelCount;
  complete = GameOver = false;
  return label;
}

void LevelSession::Begin(Board played) {
  // The board moves in first because the grids below take their size from it.
  board = std::move(played);
  GameFieldSave.Reset(board.GameField.Size());
  locked_.Reset(board.GameField.Size());
  opened_.Reset(board.GameField.Size());
  EndHistory();
}

bool LevelSession::TurnAt(const Point& pos, TurnDirection direction, int& score, int stepCost) {
  Node* node = board.ElementAt(pos);
  if (node == nullptr || IsLocked(pos)) return false;
  // Read before Apply changes the angle; Undo has nothing else to go back to.
  const int before = node->Angle;
  board.Apply(Move{pos, direction});
  score = std::max(0, score - stepCost);
  // With five turns kept and two undone, done_ is 3: the last two are dropped here, the new turn
  // becomes the fourth, and done_ ends at 4, so nothing is left to redo.
  TruncateHistory(done_);
  AppendTurn({pos, before, node->Angle});
  done_ = history_.size();
  return true;
}

std::optional<Point> LevelSession::Undo() {
  if (!CanUndo()) return std::nullopt;
  // done_ counts the turns in force, so the last one sits at done_ - 1. The entry stays in
  // history_ for Redo to find.
  const Turn& turn = history_[--done_];
  if (Node* node = board.ElementAt(turn.square)) {
    node->Angle = turn.angleBefore;
    node->SetOuts(board);
  }
  return turn.square;
}

std::optional<Point> LevelSession::Redo() {
  if (!CanRedo()) return std::nullopt;
  // The entry at done_ is the oldest undone turn, so it is read before the count goes up.
  const Turn& turn = history_[done_++];
  if (Node* node = board.ElementAt(turn.square)) {
    node->Angle = turn.angleAfter;
    node->SetOuts(board);
  }
  return turn.square;
}

void LevelSession::EndHistory() {
  TruncateHistory(0);
  // TruncateHistory leaves done_ alone, so it is cleared here; otherwise CanUndo would still be
  // true over an empty history.
  done_ = 0;
}

void LevelSession::AppendTurn(const Turn& turn) {
  history_.push_back(turn);
  // The start is noted before the line is added. A first turn "2 3 90 180" starts at 0 and takes
  // 11 characters with its line feed, so the second starts at 11. Callers set done_ themselves.
  historyLineStarts_.push_back(historyLines_.size());
  historyLines_ += std::to_string(turn.square.X) + " " + std::to_string(turn.square.Y) + " " +
                   std::to_string(turn.angleBefore) + " " + std::to_string(turn.angleAfter) + "\n";
}

void LevelSession::TruncateHistory(std::size_t kept) {
  if (kept >= history_.size()) return;
  history_.resize(kept);
  // Cuts the text where the first dropped turn's line begins. That start must be read before the
  // next line shrinks the list holding it.
  historyLines_.resize(historyLineStarts_[kept]);
  historyLineStarts_.resize(kept);
}

bool LevelSession::ToggleLock(const Point& pos) {
  if (board.ElementAt(pos) == nullptr) return false;
  if (locked_.Size() != board.GameField.Size()) locked_.Reset(board.GameField.Size());
  locked_[pos] = locked_[pos] != 0 ? 0 : 1;
  return true;
}

bool LevelSession::IsLocked(const Point& pos) const {
  // Contains comes first, so a square outside the grid reads as unlocked instead of being looked
  // up.
  return locked_.Contains(pos.X, pos.Y) && locked_[pos] != 0;
}

void LevelSession::ClearLocks() { locked_.Reset(board.GameField.Size()); }

bool LevelSession::IsOpened(const Point& pos) const {
  return opened_.Contains(pos.X, pos.Y) && opened_[pos] != 0;
}

bool LevelSession::PayForHint(platform::PreferenceStore& store, platform::Log& log) const {
  const int money = state::Get(store, state::Keys::Money, log);
  if (money < HintPrice()) return false;
  // The tutorial leaves before either sum is changed, so a free hint is not counted in TipsUsed.
  if (!level.Tutorialed) return true;
  state::Add(store, state::Keys::Money, -HintPrice(), log);
  state::Add(store, state::Keys::TipsUsed, 1, log);
  return true;
}

bool LevelSession::OpenHint(const Point& pos) {
  Node* node = board.ElementAt(pos);
  if (node == nullptr) return false;
  node->Angle = board.GameFieldAngles[pos];
  // A hint ends the history, and the opened piece is held by the hint, not by a lock.
  EndHistory();
  // ToggleLock flips the state, so it is called only on a locked piece; on a free one it would add
  // a lock.
  if (IsLocked(pos)) ToggleLock(pos);
  if (opened_.Size() != board.GameField.Size()) opened_.Reset(board.GameField.Size());
  opened_[pos] = 1;
  return true;
}

// ---- The set's progress and its saved game -------------------------------------------------

std::string LevelSession::SaveStem() const {
  // The stem depends on level.Diff, not on the level number, so the shipped levels of a set share
  // one save slot.
  if (!generated) return std::string(DifficultiesName(level.Diff));
  return state::Keys::GeneratedStem(generated->kind == GeneratedLevel::Kind::Daily,
                                    DifficultiesName(generated->set));
}

bool LevelSession::LevelSolved(const platform::PreferenceStore& store) const {
  // A generated board is new every time: it counts as solved once solved in this scene.
  if (generated) return complete;
  // The stored value is the highest level solved in the set: with 12 stored, level 12 counts as
  // solved and level 13 does not.
  return state::Get(store, state::Keys::SetDone(DifficultiesName(level.Diff))) >= level.LevelNumber;
}

LevelSession::Completion LevelSession::Complete(platform::PreferenceStore& store,
                                                platform::Log& log) {
  if (generated) return CompleteGenerated(*this, store, log);
  complete = true;
  Completion done;
  const std::string set(DifficultiesName(level.Diff));
  const state::FamilyIntKey doneKey = state::Keys::SetDone(set);
  // Both keys are built before the end of this method changes level.Diff and level.LevelString, so
  // they keep pointing at the level just solved.
  const state::FamilyIntKey bestKey = state::Keys::LevelBest(level.LevelString);
  done.first = state::Get(store, doneKey, log) < level.LevelNumber;
  if (done.first) {
    // Must run while level.Diff still names the solved set, because SaveStem builds the keys from
    // it.
    DeleteSave(store);
    state::Set(store, bestKey, level.LevelScore);
    state::Add(store, state::Keys::Score, level.LevelScore, log);
    state::Add(store, state::Keys::Money, level.LevelMoney, log);
    done.scoreGained = level.LevelScore;
    done.moneyGained = level.LevelMoney;
  } else if (!level.Tutorialed) {
    // The tutorial gives its coins every time it is played to the end, and is then done.
    state::Add(store, state::Keys::Money, 20, log);
    done.moneyGained = 20;
    state::Set(store, state::Keys::Tut);
  } else {
    // A replay adds only what it improves on the level's best.
    const int best = state::Get(store, bestKey, log);
    // Only the difference joins the total: a best of 70 beaten by 85 adds 15. An equal or lower
    // score changes nothing.
    if (best < level.LevelScore) {
      done.scoreGained = level.LevelScore - best;
      state::Add(store, state::Keys::Score, done.scoreGained, log);
      state::Set(store, bestKey, level.LevelScore);
    }
  }
  ++level.LevelNumber;
  // LevelNumber is already one further here. With 4 stored, solving level 5 makes it 6 and stores
  // 5; with 9 stored, replaying level 5 leaves the 9, so progress does not go back.
  if (state::Get(store, doneKey) < level.LevelNumber)
    state::Set(store, doneKey, level.LevelNumber - 1);
  const std::optional<Difficulties> next = LevelSetOf(level.Diff).next;
  // In a set of 20, solving level 20 makes the number 21 and opens the next set at 1. A number
  // that has just become 1 stays in its set whatever the count.
  if (level.LevelCount < level.LevelNumber && next && level.LevelNumber != 1) {
    level.LevelNumber = 1;
    level.Diff = *next;
    done.nextSet = true;
  }
  // Only LevelString moves on; this method leaves LevelStringPrev as it was.
  level.LevelString = LevelId{level.Diff, level.LevelNumber}.ToString();
  return done;
}

void LevelSession::SaveGame(platform::PreferenceStore& store) const {
  if (LevelSolved(store)) return;
  const int size = board.GameField.Size();
  // Filled through IsOpened so that the grid has the board's size even where opened_ does not
  // cover a square.
  Grid<std::uint8_t> opened(size);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) opened(r, c) = IsOpened(Point(r, c)) ? 1 : 0;
  }
  const std::string set = SaveStem();
  // The slot is shared by boards of the same kind and set, so the board's own text is stored for
  // HasSave to compare.
  if (generated) store.SetString(state::Keys::GeneratedLevel(set).name, generated->ToString());
  store.SetString(state::Keys::SetSave(set).name, FormatSave(board, opened, level.LevelScore));
  store.SetString(state::Keys::SetMixedAnglesSave(set).name,
                  FormatMixedAngles(board, board.GameFieldMixedAngles));
  store.SetString(state::Keys::SetHistory(set).name, FormatHistory());
  store.SetString(state::Keys::SetLocks(set).name, FormatLocks());
}

bool LevelSession::HasSave(const platform::PreferenceStore& store) const {
  const std::string set = SaveStem();
  // A generated board's save is its own only when it was saved for this very board.
  if (generated &&
      store.GetString(state::Keys::GeneratedLevel(set).name) != generated->ToString()) {
    return false;
  }
  return store.HasKey(state::Keys::SetSave(set).name);
}

bool LevelSession::LoadSave(const platform::PreferenceStore& store, std::string* error,
                            platform::Log* log) {
  const std::string set = SaveStem();
  // Parsed as a whole before anything is assigned, so a refused save leaves the session as it was.
  const std::optional<SavedGame> saved =
      ParseSave(store.GetString(state::Keys::SetSave(set).name),
                store.GetString(state::Keys::SetMixedAnglesSave(set).name), board, error);
  if (!saved) {
    // Every reason starts with the name of the text at fault; the set's name makes it the key.
    if (error != nullptr) error->insert(0, set);
    return false;
  }
  const int size = board.GameField.Size();
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      if (board.At(r, c) == nullptr) continue;
      // The angles go to GameFieldSave, not onto the pieces. This grid and opened_ are written
      // without a size check, so Begin must have sized them for this board.
      GameFieldSave(r, c) = saved->angles(r, c);
      board.GameFieldMixedAngles(r, c) = saved->mixedAngles(r, c);
      opened_(r, c) = saved->opened(r, c) != 0 ? 1 : 0;
    }
  }
  // A level is never worth more than when it opened; a larger saved score was not the game's.
  level.LevelScore = std::min(saved->levelScore, level.StartLevelScore);
  const auto warn = [&](const std::string& text) {
    if (log != nullptr) log->Warning("The saved game of level " + level.LevelString + ": " + text);
  };
  if (saved->levelScore > level.StartLevelScore) {
    warn("its score " + std::to_string(saved->levelScore) + " in \"" + set +
         "Save\" is above the " + std::to_string(level.StartLevelScore) +
         " the level is worth; it goes on with " + std::to_string(level.LevelScore));
  }
  // The history and the locks came later than the save: a game saved before them, or with texts
  // that do not fit, restores without them.
  const state::FamilyTextKey historyKey = state::Keys::SetHistory(set);
  const state::FamilyTextKey locksKey = state::Keys::SetLocks(set);
  // The parse runs first even when the key is absent, because it also clears the old history; the
  // key check only decides whether to warn. The locks below work the same way.
  if (!ParseHistory(store.GetString(historyKey.name)) && state::Has(store, historyKey)) {
    warn("\"" + historyKey.name + "\" does not fit it; it goes on with no turns to undo");
  }
  if (!ParseLocks(store.GetString(locksKey.name)) && state::Has(store, locksKey)) {
    warn("\"" + locksKey.name + "\" does not fit the board; it goes on with no piece locked");
  }
  return true;
}

void LevelSession::DeleteSave(platform::PreferenceStore& store) const {
  const std::string set = SaveStem();
  if (generated) store.DeleteKey(state::Keys::GeneratedLevel(set).name);
  store.DeleteKey(state::Keys::SetSave(set).name);
  store.DeleteKey(state::Keys::SetHistory(set).name);
  store.DeleteKey(state::Keys::SetLocks(set).name);
}

// ---- Stored texts ---------------------------------------------------------------------------

std::string LevelSession::FormatHistory() const {
  // Every turn's line was written as it was made: a save costs no formatting of the whole game.
  return std::to_string(done_) + "\n" + historyLines_;
}

bool LevelSession::ParseHistory(std::string_view text) {
  EndHistory();
  std::vector<std::string_view> lines = SplitStored(text, '\n');
  // The text ends in a line feed, so its last part is empty. "0\n" gives two parts and is a valid
  // history without turns.
  if (lines.size() < 2 || !lines.back().empty()) return false;
  lines.pop_back();
  const std::optional<long long> made = ParseNumber(lines.front());
  // Turns gather here and reach history_ only after the last check, so a failure halfway leaves
  // the history empty.
  std::vector<Turn> turns;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> tokens = SplitStored(lines[i], ' ');
    if (tokens.size() != 4) return false;
    long long values[4] = {};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::optional<long long> value = ParseNumber(tokens[k]);
      // The bound keeps the casts to int below from losing digits; the board and angle checks then
      // narrow the values further.
      if (!value || *value < -1000 || *value > 1000) return false;
      values[k] = *value;
    }
    const Turn turn{Point(static_cast<int>(values[0]), static_cast<int>(values[1])),
                    static_cast<int>(values[2]), static_cast<int>(values[3])};
    if (board.ElementAt(turn.square) == nullptr || !IsGameAngle(turn.angleBefore) ||
        !IsGameAngle(turn.angleAfter)) {
      return false;
    }
    turns.push_back(turn);
  }
  if (!made || *made < 0 || static_cast<std::size_t>(*made) > turns.size()) return false;
  // AppendTurn rebuilds the stored lines and their starts along with the turns, keeping the three
  // in step.
  for (const Turn& turn : turns) AppendTurn(turn);
  done_ = static_cast<std::size_t>(*made);
  return true;
}

std::string LevelSession::FormatLocks() const {
  std::string text;
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      if (column > 0) text += ' ';
      text += IsLocked(Point(row, column)) ? '1' : '0';
    }
    text += '\n';
  }
  return text;
}

bool LevelSession::ParseLocks(std::string_view text) {
  const int size = board.GameField.Size();
  ClearLocks();
  std::vector<std::string_view> lines = SplitStored(text, '\n');
  // A board of size 7 needs eight parts: seven rows and the empty one after the final line feed.
  if (static_cast<int>(lines.size()) != size + 1 || !lines.back().empty()) return false;
  Grid<std::uint8_t> read(size);
  for (int row = 0; row < size; ++row) {
    const std::vector<std::string_view> tokens =
        SplitStored(lines[static_cast<std::size_t>(row)], ' ');
    if (static_cast<int>(tokens.size()) != size) return false;
    for (int column = 0; column < size; ++column) {
      const std::string_view token = tokens[static_cast<std::size_t>(column)];
      if (token != "0" && token != "1") return false;
      read(row, column) = token == "1" && board.At(row, column) != nullptr ? 1 : 0;
    }
  }
  // Taken over only once the last row has passed; until then locked_ stays cleared.
  locked_ = std::move(read);
  return true;
}

}  // namespace sparkhollow::game
