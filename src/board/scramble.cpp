/*
 * Propagates power afresh before comparing the powered houses with the total.
 */
#include "board/scramble.h"

#include "board/game_board.h"

namespace sparkhollow {

bool LightsEveryHouse() {
  GameBoard::PropagatePower();
  return GameBoard::PoweredHouseCount() == GameBoard::HostCount;
}

}  // namespace sparkhollow
