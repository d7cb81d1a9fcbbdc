/*
 * Passes the pointer's press, tap, hold and turn on a cell to the scene through `events`, doing
 * nothing while that is null; Board works out the turned angle, so the rule is kept there.
 */
#include "game/buttons.h"

#include "board/board.h"
#include "game/board_input.h"

namespace sparkhollow::game {

int Buttons::TurnedAngle(int angle, bool clockwise) {
  return Board::TurnedAngle(angle,
                            clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise);
}

void Buttons::OnPress() {
  if (events != nullptr) events->OnCellPress(*this);
}

void Buttons::OnTap() {
  if (events != nullptr) events->OnCellTap(*this);
}

void Buttons::FixedUpdate(float dt) {
  if (events != nullptr) events->OnCellHold(*this, dt);
}

void Buttons::OnMouseDown() {
  if (events != nullptr) events->OnCellTurn(*this);
}

}  // namespace sparkhollow::game
