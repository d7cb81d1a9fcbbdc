/*
 * Decodes the level identifier and copies the fixed values of its set into the scene's level.
 */
#include "board/chosen_level.h"

#include "board/level_id.h"

namespace sparkhollow {

std::string ChosenLevel::GetLevelString() {
  const std::optional<LevelId> id = LevelId::Parse(LevelString);
  // On failure only Size and Diff are reset; the number, score and coins keep their earlier
  // values.
  if (!id) {
    Size = 5;
    Diff = Difficulties::Easy;
    return "Error";
  }
  const LevelSet& set = LevelSetOf(id->set);
  LevelMoney = set.coins;
  LevelScore = set.startingScore;
  LevelNumber = id->number;
  Size = set.boardSize;
  Diff = id->set;
  return std::string(set.labelPrefix) + std::to_string(LevelNumber);
}

}  // namespace sparkhollow
