#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "board/chosen_level.h"
#include "board/generated_level.h"
#include "game/level_session.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "services/board_maker.h"

namespace sparkhollow::game {

// ---- The game scene's side of a generated board (endless play and the daily puzzle) ---------

// Fills the chosen level's values from the set the generated board plays as: its size, what it
// is worth and the coins it pays; it has no level number. Returns the set's label without a
// number ("7x7: ").
std::string ChooseGenerated(ChosenLevel& level, const GeneratedLevel& generated);

// The label the game scene shows for a generated board: the set's size and, for endless play,
// the board's number among the set's endless boards ("7x7: 12").
std::string GeneratedLabel(const platform::PreferenceStore& store, platform::Log& log,
                           const GeneratedLevel& generated);

// Begins the session on the generated board, from the boards made ahead (made on the spot when
// it is not there yet), and asks for the endless board after it to be made while this one is
// played: the next of its walk that shows neither a board the set's walk solved lately (kept in
// `store`) nor one of the set's shipped levels (their prints `shipped`). False when no board
// could be made of its seed.
bool BeginGenerated(LevelSession& session, services::BoardMaker& boards,
                    const platform::PreferenceStore& store,
                    const std::unordered_set<std::uint32_t>& shipped);

// Stores a solved generated board: its score and coins, as a first solution of a level of its
// set pays them, and for endless play one more board of the set solved; the set's own progress
// and the per-level records stay as they were. The session's level moves on to the next endless
// board (a daily puzzle stays where it is).
LevelSession::Completion CompleteGenerated(LevelSession& session, platform::PreferenceStore& store,
                                           platform::Log& log);

// The scene the game scene goes to from a generated board, by its back button and once it is
// solved: the level-set screen from endless play, the main menu from the daily puzzle.
const char* GeneratedReturnScene(const GeneratedLevel& generated);

// The endless board the Endless pack plays next in `set`: the one whose game is in progress,
// else a fresh one of `freshSeed`.
GeneratedLevel EndlessLevelToPlay(const platform::PreferenceStore& store, Difficulties set,
                                  std::uint64_t freshSeed);

}  // namespace sparkhollow::game
