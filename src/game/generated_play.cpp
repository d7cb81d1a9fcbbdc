/*
 * Carries a generated board through one game: fills in the level's values and label, begins the
 * session on the board, pays for its solution and picks the endless board that follows.
 * BeginGenerated has to run before CompleteGenerated, because it leaves in session.nextGenerated
 * the board that completion writes into level.LevelString. Both dereference session.generated, so
 * it must be set by then. The preference store keeps a solved count and a list of recent prints
 * for each endless set; a daily puzzle changes neither.
 */
#include "game/generated_play.h"

#include <utility>

#include "state/preference_keys.h"

namespace sparkhollow::game {

std::string ChooseGenerated(ChosenLevel& level, const GeneratedLevel& generated) {
  const LevelSet& set = LevelSetOf(generated.set);
  level.Diff = generated.set;
  level.Size = set.boardSize;
  level.LevelScore = set.startingScore;
  level.LevelMoney = set.coins;
  level.LevelNumber = 0;
  return std::string(set.labelPrefix);
}

std::string GeneratedLabel(const platform::PreferenceStore& store, platform::Log& log,
                           const GeneratedLevel& generated) {
  const LevelSet& set = LevelSetOf(generated.set);
  if (generated.kind != GeneratedLevel::Kind::Endless) return std::string(set.labelPrefix);
  // The count covers boards already solved, so the one in play is the next: 11 solved gives the
  // number 12.
  const int solved = state::Get(store, state::Keys::EndlessSolved(set.name), log);
  return std::string(set.labelPrefix) + std::to_string(solved + 1);
}

namespace {

// The walk's boards solved lately, with the one now begun.
RecentBoards SeenBoards(const platform::PreferenceStore& store, const LevelSession& session) {
  const std::string_view set = DifficultiesName(session.generated->set);
  RecentBoards recent = RecentBoards::Parse(store.GetString(state::Keys::EndlessRecent(set).name));
  // Needs the board to be in the session already. The print is added to this copy alone; the
  // stored list changes only when CompleteGenerated writes it back.
  recent.Add(SolutionPrint(session.board));
  return recent;
}

}  // namespace

bool BeginGenerated(LevelSession& session, services::BoardMaker& boards,
                    const platform::PreferenceStore& store,
                    const std::unordered_set<std::uint32_t>& shipped) {
  const GeneratedLevel& generated = *session.generated;
  std::optional<Board> board = boards.Take(generated);
  // Leaves before the session is touched, so a failed start keeps its earlier board and
  // nextGenerated.
  if (!board) return false;
  session.Begin(std::move(*board));
  session.nextGenerated.reset();
  if (generated.kind == GeneratedLevel::Kind::Endless) {
    // Comes after Begin because SeenBoards prints session.board, which makes the board just begun
    // count as seen too.
    session.nextGenerated = NextNewBoard(generated, SeenBoards(store, session), shipped);
    boards.Prepare(*session.nextGenerated);
  }
  return true;
}

LevelSession::Completion CompleteGenerated(LevelSession& session, platform::PreferenceStore& store,
                                           platform::Log& log) {
  const GeneratedLevel& generated = *session.generated;
  ChosenLevel& level = session.level;
  session.complete = true;
  session.DeleteSave(store);
  LevelSession::Completion done;
  // Nothing here tests for an earlier solution: each call pays the score and coins again, so call
  // it once per board.
  done.first = true;
  state::Add(store, state::Keys::Score, level.LevelScore, log);
  state::Add(store, state::Keys::Money, level.LevelMoney, log);
  done.scoreGained = level.LevelScore;
  done.moneyGained = level.LevelMoney;
  if (generated.kind == GeneratedLevel::Kind::Endless) {
    const std::string_view set = DifficultiesName(generated.set);
    state::Add(store, state::Keys::EndlessSolved(set), 1, log);
    store.SetString(state::Keys::EndlessRecent(set).name, SeenBoards(store, session).ToText());
    // Without a prepared choice the walk simply takes its next step.
    level.LevelString = session.nextGenerated.value_or(generated.Next()).ToString();
  }
  return done;
}

const char* GeneratedReturnScene(const GeneratedLevel& generated) {
  return generated.kind == GeneratedLevel::Kind::Daily ? "main" : "map";
}

GeneratedLevel EndlessLevelToPlay(const platform::PreferenceStore& store, Difficulties set,
                                  std::uint64_t freshSeed) {
  const std::string stem = state::Keys::GeneratedStem(false, DifficultiesName(set));
  const std::optional<GeneratedLevel> inProgress =
      GeneratedLevel::Parse(store.GetString(state::Keys::SaveLevel(stem).name));
  // A parsed level is not enough: it must be endless, of this very set, and have its save still
  // stored. Otherwise the fresh seed is used.
  if (inProgress && inProgress->kind == GeneratedLevel::Kind::Endless && inProgress->set == set &&
      store.HasKey(state::Keys::SetSave(stem).name)) {
    return *inProgress;
  }
  return {GeneratedLevel::Kind::Endless, set, freshSeed};
}

}  // namespace sparkhollow::game
