/*
 * Runs one level from its choice to its completion, keeping the undo history, the locks, the hint
 * marks and the stored save in step with the board. The order is Choose, Begin, LoadSave for a
 * kept game, Open, then StartPlay, as each relies on what the earlier ones set. From then on a
 * move enters Play, which hands it to its own step, passes the power, judges the level and saves.
 * The history is held as steps, their stored text and the count of steps made, and these must
 * change together.
 */
#include "game/level_session.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "board/fewest_turns.h"
#include "board/level_id.h"
#include "board/shipped_fewest.h"
#include "game/generated_play.h"
#include "game/saved_game.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

// Reads a whole token as a decimal number. Anything left over makes it fail, so "90" gives 90
// while "90x", "+90", " 90" and an empty token give nothing.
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
  // The label call above comes first because nothing else here fills in the new level's score.
  // This copy is what a reshuffle gives back and what caps a restored score.
  level.StartLevelScore = level.LevelScore;
  level.LevelCount = levelsInGrid > 0 ? levelsInGrid : LevelSetOf(level.Diff).levelCount;
  complete = GameOver = false;
  return label;
}

// Sizes the lock, hint and restored-angle grids to the new board, so it must run before LoadSave,
// which writes into them by square. The shipped count is cleared here too, so it has to be set
// after this call and before StartPlay. The complete and GameOver flags are left to Choose.
void LevelSession::Begin(Board played) {
  board = std::move(played);
  GameFieldSave.Reset(board.GameField.Size());
  locked_.Reset(board.GameField.Size());
  opened_.Reset(board.GameField.Size());
  EndHistory();
  shippedFewest.reset();
}

bool LevelSession::TurnAt(const Point& pos, TurnDirection direction, int& score, int stepCost) {
  Node* node = board.ElementAt(pos);
  if (node == nullptr || IsLocked(pos)) return false;
  // The angle has to be read before the move is applied, as the history needs both sides of the
  // turn.
  const int before = node->Angle;
  board.Apply(Move{pos, direction});
  // A score of 3 with a step cost of 5 ends at 0, not -2.
  score = std::max(0, score - stepCost);
  // Undone steps are dropped before the new one is added. With five steps kept and two undone,
  // done_ is 3: the last two go, the new turn becomes the fourth and nothing is left to redo.
  TruncateHistory(done_);
  AppendTurn({pos, before, node->Angle});
  done_ = history_.size();
  return true;
}

std::optional<Point> LevelSession::Undo() {
  if (!CanUndo()) return std::nullopt;
  // done_ points just past the last step made, so lowering it first gives that step. The step
  // stays in history_ for Redo.
  const Turn& turn = history_[--done_];
  if (Node* node = board.ElementAt(turn.square)) {
    node->Angle = turn.angleBefore;
    // The angle is written directly, so the outs must be worked out again. Power is not passed
    // here; Play does that after the step.
    node->SetOuts(board);
  }
  SetLocked(turn.square, turn.lockedBefore);
  return turn.square;
}

std::optional<Point> LevelSession::Redo() {
  if (!CanRedo()) return std::nullopt;
  // The step at done_ is the oldest one undone; counting it as made moves the boundary back over
  // it.
  const Turn& turn = history_[done_++];
  if (Node* node = board.ElementAt(turn.square)) {
    node->Angle = turn.angleAfter;
    node->SetOuts(board);
  }
  SetLocked(turn.square, turn.lockedAfter);
  return turn.square;
}

void LevelSession::EndHistory() {
  TruncateHistory(0);
  done_ = 0;
}

// Adds the step and its text but leaves done_ alone: the caller sets it, since a move counts its
// step as made while ParseHistory may restore steps that were undone.
void LevelSession::AppendTurn(const Turn& turn) {
  history_.push_back(turn);
  // The start is noted before the text grows. After a first line "2 3 0 90" with its line feed,
  // nine characters, the second turn starts at 9.
  historyLineStarts_.push_back(historyLines_.size());
  historyLines_ += std::to_string(turn.square.X) + " " + std::to_string(turn.square.Y) + " " +
                   std::to_string(turn.angleBefore) + " " + std::to_string(turn.angleAfter);
  // A turn's line keeps the form saves have always had; a lock's says what it changed.
  if (turn.lockedBefore || turn.lockedAfter) {
    historyLines_ +=
        std::string(turn.lockedBefore ? " 1" : " 0") + (turn.lockedAfter ? " 1" : " 0");
  }
  historyLines_ += "\n";
}

void LevelSession::TruncateHistory(std::size_t kept) {
  if (kept >= history_.size()) return;
  history_.resize(kept);
  // The start of the first dropped turn is where the kept text ends, so it must be read before the
  // list of starts is cut. Keeping one turn with starts 0 and 9 leaves nine characters.
  historyLines_.resize(historyLineStarts_[kept]);
  historyLineStarts_.resize(kept);
}

bool LevelSession::ToggleLock(const Point& pos) {
  const Node* node = board.ElementAt(pos);
  if (node == nullptr || IsOpened(pos)) return false;
  // The old state is read before it is changed, because the history step records both. The angle
  // is the same on both sides, which is how Play and ParseHistory tell a lock from a turn.
  const bool locked = IsLocked(pos);
  SetLocked(pos, !locked);
  TruncateHistory(done_);
  AppendTurn({pos, node->Angle, node->Angle, locked, !locked});
  done_ = history_.size();
  return true;
}

void LevelSession::SetLocked(const Point& pos, bool locked) {
  if (board.ElementAt(pos) == nullptr) return;
  // A grid of another size cannot hold this board's squares; starting it again also frees every
  // other lock.
  if (locked_.Size() != board.GameField.Size()) locked_.Reset(board.GameField.Size());
  locked_[pos] = locked ? 1 : 0;
}

bool LevelSession::IsLocked(const Point& pos) const {
  // The bounds test comes first, so a square outside the grid counts as free instead of being
  // read.
  return locked_.Contains(pos.X, pos.Y) && locked_[pos] != 0;
}

void LevelSession::ClearLocks() { locked_.Reset(board.GameField.Size()); }

bool LevelSession::IsOpened(const Point& pos) const {
  return opened_.Contains(pos.X, pos.Y) && opened_[pos] != 0;
}

bool LevelSession::PayForHint(platform::PreferenceStore& store, platform::Log& log) const {
  const int money = state::Get(store, state::Keys::Money, log);
  // In the tutorial the price is 0, so a balance of 0 passes here and the next line returns before
  // the store is changed.
  if (money < HintPrice()) return false;
  if (!level.Tutorialed) return true;
  state::Add(store, state::Keys::Money, -HintPrice(), log);
  state::Add(store, state::Keys::TipsUsed, 1, log);
  return true;
}

bool LevelSession::OpenHint(const Point& pos) {
  Node* node = board.ElementAt(pos);
  if (node == nullptr) return false;
  // GameFieldAngles holds the solution, so the piece is set straight to it whatever its angle was.
  node->Angle = board.GameFieldAngles[pos];
  node->SetOuts(board);
  // A hint ends the history, and the opened piece is held by the hint, not by a lock.
  EndHistory();
  SetLocked(pos, false);
  if (opened_.Size() != board.GameField.Size()) opened_.Reset(board.GameField.Size());
  opened_[pos] = 1;
  return true;
}

// ---- The play --------------------------------------------------------------------------------

void LevelSession::Open(platform::RandomSource& random, const platform::PreferenceStore& store,
                        bool restored) {
  if (level.Mixed && !restored) {
    // An unsolved level always opens from the same scramble; a replay's is new.
    if (!LevelSolved(store)) random.Seed(1);
    ScrambleUntilDark(board, random);
  }
  // Outs follow from the angles and power follows from the outs, so this order must hold. It also
  // covers a restored game, since LoadSave does not pass the power.
  board.SetAllOuts();
  board.PropagatePower();
  GameOver = IsSolved();
}

void LevelSession::StartPlay(const PlayContext& context, bool restored, bool paused) {
  // The play's own scramble: the first one (restored with a saved game), or a replay's new one.
  playStart = board.GameFieldMixedAngles;
  // A stored tally counts only for a restored game outside the tutorial. If it is missing or does
  // not parse, the play goes on with a fresh tally.
  const std::optional<PlayTally::Stored> stored =
      restored && level.Tutorialed
          ? PlayTally::Parse(context.store.GetString(state::Keys::SetPlay(SaveStem()).name))
          : std::nullopt;
  if (stored) {
    tally.Start(context.now, stored->turns, stored->hints, stored->seconds);
  } else {
    tally.Start(context.now);
  }
  if (paused) tally.Pause(context.now);
  // This comes last because the search starts from playStart, set above.
  SearchFewest();
}

MoveResult LevelSession::Play(const SessionMove& move, const PlayContext& context) {
  MoveResult result;
  // A refused move returns with applied false, before the power pass and the save below, so the
  // store is not written for it.
  if (complete || GameOver) return result;
  switch (move.kind) {
    case SessionMove::Kind::Turn:
      if (!TakeTurn(move.square, move.direction)) return result;
      ++tally.turns;
      result.squares = {move.square};
      result.anglesChanged = true;
      break;
    case SessionMove::Kind::Lock:
      if (!ToggleLock(move.square)) return result;
      result.squares = {move.square};
      result.locksChanged = true;
      break;
    case SessionMove::Kind::Undo:
    case SessionMove::Kind::Redo: {
      if (move.kind == SessionMove::Kind::Undo ? !CanUndo() : !CanRedo()) return result;
      // The step is looked up before Undo or Redo moves done_. The reference stays good because
      // neither of them adds or removes steps.
      const Turn& step = history_[move.kind == SessionMove::Kind::Undo ? done_ - 1 : done_];
      result.anglesChanged = step.angleBefore != step.angleAfter;
      result.locksChanged = step.lockedBefore != step.lockedAfter;
      const std::optional<Point> square = move.kind == SessionMove::Kind::Undo ? Undo() : Redo();
      // The square is certain to be there, as CanUndo or CanRedo was checked above.
      result.squares = {*square};
      break;
    }
    case SessionMove::Kind::Hint:
      // Every reason to refuse is tested before paying, so a hint on an empty or already opened
      // square costs nothing.
      if (board.ElementAt(move.square) == nullptr || IsOpened(move.square)) return result;
      if (!PayForHint(context.store, context.log)) {
        result.coinsShort = true;
        return result;
      }
      // Read before OpenHint, which releases the lock.
      result.locksChanged = IsLocked(move.square);
      OpenHint(move.square);
      ++tally.hints;
      result.squares = {move.square};
      result.anglesChanged = true;
      break;
    case SessionMove::Kind::Reshuffle: {
      // Without random numbers the move is refused before the save is deleted or the board
      // touched.
      if (context.random == nullptr) return result;
      const bool replay = LevelSolved(context.store);
      // The set's save belongs to its unsolved level: a replay's reshuffle leaves it alone.
      if (!replay) DeleteSave(context.store);
      Reshuffle(replay, *context.random);
      // The play starts again from the reshuffled board, its own scramble; the clock goes on.
      tally.turns = tally.hints = 0;
      playStart = board.GameFieldMixedAngles;
      for (int r = 0; r < board.Size; ++r) {
        for (int c = 0; c < board.Size; ++c) {
          if (const Node* node = board.At(r, c)) {
            // The real angles are copied over the first scramble, because a replay's new scramble
            // is kept out of GameFieldMixedAngles.
            playStart(r, c) = node->Angle;
            result.squares.emplace_back(r, c);
          }
        }
      }
      // playStart must be complete by now, since the search takes its own copy of it.
      SearchFewest();
      result.anglesChanged = result.locksChanged = true;
      break;
    }
  }
  result.applied = true;
  board.PropagatePower();
  result.housesLit = board.PoweredHouseCount();
  // GameOver must be set before SaveGame, which reads it to leave a solved board unsaved.
  GameOver = result.won = IsSolved();
  // A move that solves the level writes nothing: the completion stores what it gave.
  result.saved = SaveGame(context.store, context.now);
  return result;
}

void LevelSession::SearchFewest() {
  // The old search is told to stop before fewest_ is replaced: letting go of the last hold on a
  // std::async result waits for its thread to end.
  StopSearch();
  if (!level.Tutorialed) return;
  // The shipped count holds for one starting position only, so a replay's new scramble fails this
  // comparison and is searched.
  if (shippedFewest && !generated && playStart == FirstScramble(board, level.Mixed)) {
    // The known count is put in a future that is ready at once, so ProvenFewest reads both cases
    // the same way.
    std::promise<std::optional<int>> shipped;
    shipped.set_value(shippedFewest);
    fewest_ = shipped.get_future().share();
    return;
  }
  // Each search gets a flag of its own, so stopping an old one cannot stop the new one. The thread
  // shares ownership, so the flag lives as long as it is needed.
  stopSearch_ = std::make_shared<std::atomic<bool>>(false);
  // The search works on copies: nothing it reads changes while the player plays.
  fewest_ =
      std::async(std::launch::async, [searched = board, from = playStart, stop = stopSearch_] {
        const FewestTurnsResult found =
            SearchFewestTurns(searched, from, kFewestSearchBudget, stop.get());
        // A count that is not exact is given up, so a value here is a proven one.
        return found.exact ? std::optional<int>(found.turns) : std::nullopt;
      }).share();
}

void LevelSession::StopSearch() {
  // This only asks the search to stop and does not wait for its thread.
  if (stopSearch_ != nullptr) stopSearch_->store(true);
}

std::optional<int> LevelSession::ProvenFewest() const {
  // The search has had the whole play to end; a play solved sooner waits for it, within its
  // budget.
  if (!fewest_.valid()) return std::nullopt;
  // Blocks until the search ends. A shared future may be read again, so repeated calls give the
  // same answer.
  return fewest_.get();
}

// ---- The set's progress and its saved game -------------------------------------------------

std::string LevelSession::SaveStem() const {
  // A shipped set has one group of save keys for all its levels, which is why the save also stores
  // the level's name.
  if (!generated) return std::string(DifficultiesName(level.Diff));
  return state::Keys::GeneratedStem(generated->kind == GeneratedLevel::Kind::Daily,
                                    DifficultiesName(generated->set));
}

bool LevelSession::LevelSolved(const platform::PreferenceStore& store) const {
  // A generated board is new every time: it counts as solved once solved in this scene.
  if (generated) return complete;
  // Progress is the highest level number solved: with 12 stored, level 12 counts as solved and
  // level 13 does not.
  return state::Get(store, state::Keys::SetDone(DifficultiesName(level.Diff))) >= level.LevelNumber;
}

LevelSession::Completion LevelSession::Complete(platform::PreferenceStore& store,
                                                platform::Log& log) {
  if (generated) return CompleteGenerated(*this, store, log);
  complete = true;
  Completion done;
  const std::string set(DifficultiesName(level.Diff));
  const state::FamilyIntKey doneKey = state::Keys::SetDone(set);
  // The key must be built now, since LevelString names the next level by the end of this method.
  const state::FamilyIntKey bestKey = state::Keys::LevelBest(level.LevelString);
  done.first = state::Get(store, doneKey, log) < level.LevelNumber;
  if (done.first) {
    DeleteSave(store);
    // The first score becomes the best that later replays are measured against.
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
    // With a best of 80, a replay worth 95 adds 15 to the total and makes 95 the best; one worth
    // 70 adds nothing.
    if (best < level.LevelScore) {
      done.scoreGained = level.LevelScore - best;
      state::Add(store, state::Keys::Score, done.scoreGained, log);
      state::Set(store, bestKey, level.LevelScore);
    }
  }
  ++level.LevelNumber;
  // The number is already the next level's, hence the minus one. Solving level 12 with 11 stored
  // stores 12, while replaying level 5 with 12 stored leaves 12, as progress must not go back.
  if (state::Get(store, doneKey) < level.LevelNumber)
    state::Set(store, doneKey, level.LevelNumber - 1);
  const std::optional<Difficulties> next = LevelSetOf(level.Diff).next;
  // After level 50 of a 50-level set the number is 51, so play moves to level 1 of the next set.
  // The last set has no next, so there the number simply runs past the count.
  if (level.LevelCount < level.LevelNumber && next && level.LevelNumber != 1) {
    level.LevelNumber = 1;
    level.Diff = *next;
    done.nextSet = true;
  }
  // Only LevelString moves on; LevelStringPrev still names the level just solved.
  level.LevelString = LevelId{level.Diff, level.LevelNumber}.ToString();
  return done;
}

std::string LevelSession::SavedLevelId() const {
  return generated ? generated->ToString() : level.LevelString;
}

bool LevelSession::SaveGame(platform::PreferenceStore& store,
                            std::optional<PlayTally::Clock::time_point> now) const {
  // The tutorial is never saved, nor a level once solved (its save belongs to the next one).
  if (!level.Tutorialed || complete || GameOver || LevelSolved(store)) return false;
  const int size = board.GameField.Size();
  Grid<std::uint8_t> opened(size);
  for (int r = 0; r < size; ++r) {
    // IsOpened checks the bounds, so this full-size copy is right even if opened_ has another
    // size.
    for (int c = 0; c < size; ++c) opened(r, c) = IsOpened(Point(r, c)) ? 1 : 0;
  }
  const std::string set = SaveStem();
  store.SetString(state::Keys::SaveLevel(set).name, SavedLevelId());
  store.SetString(state::Keys::SetSave(set).name, FormatSave(board, opened, level.LevelScore));
  store.SetString(state::Keys::SetMixedAnglesSave(set).name,
                  FormatMixedAngles(board, board.GameFieldMixedAngles));
  store.SetString(state::Keys::SetHistory(set).name, FormatHistory());
  store.SetString(state::Keys::SetLocks(set).name, FormatLocks());
  // Without a time the stored tally is left as it was.
  if (now) store.SetString(state::Keys::SetPlay(set).name, tally.Format(*now));
  return true;
}

void LevelSession::KeepPlay(platform::PreferenceStore& store,
                            PlayTally::Clock::time_point now) const {
  // The tally is only a companion to a save, so it is not written when this level has none.
  if (!level.Tutorialed || complete || GameOver || !HasSave(store) || LevelSolved(store)) return;
  store.SetString(state::Keys::SetPlay(SaveStem()).name, tally.Format(now));
}

bool LevelSession::HasSave(const platform::PreferenceStore& store) const {
  const std::string set = SaveStem();
  if (!store.HasKey(state::Keys::SetSave(set).name)) return false;
  // A save is this game's only when it names this very level; a generated board's always names
  // it, a shipped level's save from before the name is the set's current level's.
  const std::string levelKey = state::Keys::SaveLevel(set).name;
  if (!generated && !store.HasKey(levelKey)) return true;
  return store.GetString(levelKey) == SavedLevelId();
}

bool LevelSession::SavesAnotherLevel(const platform::PreferenceStore& store) const {
  // HasSave is also false when nothing is stored, so the key is tested first to tell another
  // level's game from no game at all.
  return store.HasKey(state::Keys::SetSave(SaveStem()).name) && !HasSave(store);
}

bool LevelSession::LoadSave(const platform::PreferenceStore& store, std::string* error,
                            platform::Log* log) {
  const std::string set = SaveStem();
  // A save names the level it belongs to (one written before that names none): another level's
  // game is never laid on this board.
  if (SavesAnotherLevel(store)) {
    if (error != nullptr) {
      *error = state::Keys::SaveLevel(set).name + " says it is the game of level \"" +
               store.GetString(state::Keys::SaveLevel(set).name) + "\", not of " + SavedLevelId();
    }
    return false;
  }
  // Both texts are parsed before any square is copied below, so a bad save does not leave the
  // board half restored.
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
      Node* node = board.At(r, c);
      if (node == nullptr) continue;
      GameFieldSave(r, c) = saved->angles(r, c);
      node->Angle = saved->angles(r, c);
      board.GameFieldMixedAngles(r, c) = saved->mixedAngles(r, c);
      opened_(r, c) = saved->opened(r, c) != 0 ? 1 : 0;
    }
  }
  board.SetAllOuts();
  // A level is never worth more than when it opened; a larger saved score was not the game's.
  level.LevelScore = std::min(saved->levelScore, level.StartLevelScore);
  const auto warn = [&](const std::string& text) {
    if (log != nullptr) log->Warning("The saved game of level " + level.LevelString + ": " + text);
  };
  // A saved 120 on a level worth 100 has just been cut to 100 and is reported; a saved 80 stays 80
  // in silence.
  if (saved->levelScore > level.StartLevelScore) {
    warn("its score " + std::to_string(saved->levelScore) + " in \"" + set +
         "Save\" is above the " + std::to_string(level.StartLevelScore) +
         " the level is worth; it goes on with " + std::to_string(level.LevelScore));
  }
  // The history and the locks came later than the save: a game saved before them, or with texts
  // that do not fit, restores without them.
  const state::FamilyTextKey historyKey = state::Keys::SetHistory(set);
  const state::FamilyTextKey locksKey = state::Keys::SetLocks(set);
  // The parse runs first even when the key is missing, because it also empties the old history.
  // Has then keeps a save without the key from causing a warning.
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
  store.DeleteKey(state::Keys::SaveLevel(set).name);
  store.DeleteKey(state::Keys::SetSave(set).name);
  store.DeleteKey(state::Keys::SetPlay(set).name);
  store.DeleteKey(state::Keys::SetHistory(set).name);
  store.DeleteKey(state::Keys::SetLocks(set).name);
}

// ---- Stored texts ---------------------------------------------------------------------------

std::string LevelSession::FormatHistory() const {
  // Every turn's line was written as it was made: a save costs no formatting of the whole game.
  return std::to_string(done_) + "\n" + historyLines_;
}

bool LevelSession::ParseHistory(std::string_view text) {
  // The history is emptied first and filled only after the whole text has passed, so every early
  // return leaves it empty.
  EndHistory();
  std::vector<std::string_view> lines = SplitStored(text, '\n');
  // The text must end in a line feed, which leaves an empty last piece. An empty history is "0"
  // and a line feed, giving the two pieces this asks for.
  if (lines.size() < 2 || !lines.back().empty()) return false;
  lines.pop_back();
  const std::optional<long long> made = ParseNumber(lines.front());
  std::vector<Turn> turns;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> tokens = SplitStored(lines[i], ' ');
    if (tokens.size() != 4 && tokens.size() != 6) return false;
    long long values[6] = {};
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const std::optional<long long> value = ParseNumber(tokens[k]);
      // The range keeps the casts to int below exact; the square and the angles are checked
      // against the board afterwards.
      if (!value || *value < -1000 || *value > 1000) return false;
      if (k >= 4 && *value != 0 && *value != 1) return false;
      values[k] = *value;
    }
    // On a four-token line the last two values are still 0, so a turn reads as free on both sides.
    const Turn turn{Point(static_cast<int>(values[0]), static_cast<int>(values[1])),
                    static_cast<int>(values[2]), static_cast<int>(values[3]), values[4] == 1,
                    values[5] == 1};
    const Node* node = board.ElementAt(turn.square);
    if (node == nullptr || !IsAngleOf(node->Type, turn.angleBefore) ||
        !IsAngleOf(node->Type, turn.angleAfter)) {
      return false;
    }
    // A step either turns a free piece or changes its lock where it stands.
    const bool lock = tokens.size() == 6;
    if (lock ? turn.angleBefore != turn.angleAfter || turn.lockedBefore == turn.lockedAfter
             : false) {
      return false;
    }
    turns.push_back(turn);
  }
  // The count may be lower than the steps kept: 2 with three steps listed restores two made and
  // one that can be redone.
  if (!made || *made < 0 || static_cast<std::size_t>(*made) > turns.size()) return false;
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

// Fills a grid of its own and swaps it in at the end. As the old locks are cleared first, a text
// that fails at its last row leaves no piece locked.
bool LevelSession::ParseLocks(std::string_view text) {
  const int size = board.GameField.Size();
  ClearLocks();
  std::vector<std::string_view> lines = SplitStored(text, '\n');
  // A board of size 7 needs eight pieces: seven rows and the empty one after the last line feed.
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
  locked_ = std::move(read);
  return true;
}

}  // namespace sparkhollow::game
