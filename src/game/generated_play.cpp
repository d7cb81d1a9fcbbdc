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
  const int solved = state::Get(store, state::Keys::EndlessSolved(set.name), log);
  return std::string(set.labelPrefix) + std::to_string(solved + 1);
}

bool BeginGenerated(LevelSession& session, services::BoardMaker& boards) {
  const GeneratedLevel& generated = *session.generated;
  std::optional<Board> board = boards.Take(generated);
  if (!board) return false;
  session.Begin(std::move(*board));
  if (generated.kind == GeneratedLevel::Kind::Endless) boards.Prepare(generated.Next());
  return true;
}

LevelSession::Completion CompleteGenerated(LevelSession& session, platform::PreferenceStore& store,
                                           platform::Log& log) {
  const GeneratedLevel& generated = *session.generated;
  ChosenLevel& level = session.level;
  session.complete = true;
  session.DeleteSave(store);
  LevelSession::Completion done;
  done.first = true;
  state::Add(store, state::Keys::Score, level.LevelScore, log);
  state::Add(store, state::Keys::Money, level.LevelMoney, log);
  done.scoreGained = level.LevelScore;
  done.moneyGained = level.LevelMoney;
  if (generated.kind == GeneratedLevel::Kind::Endless) {
    state::Add(store, state::Keys::EndlessSolved(DifficultiesName(generated.set)), 1, log);
    level.LevelString = generated.Next().ToString();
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
  if (inProgress && inProgress->kind == GeneratedLevel::Kind::Endless && inProgress->set == set &&
      store.HasKey(state::Keys::SetSave(stem).name)) {
    return *inProgress;
  }
  return {GeneratedLevel::Kind::Endless, set, freshSeed};
}

}  // namespace sparkhollow::game
