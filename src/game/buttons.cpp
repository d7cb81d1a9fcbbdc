/*
 * Passes a cell's pointer events on to the one board input, handing over the cell itself as the
 * source; a cell that was given no input, such as a template, ignores them.
 */
#include "game/buttons.h"

#include "board/board.h"
#include "game/board_input.h"
#include "platform/engine/engine.h"

namespace sparkhollow::game {

int Buttons::TurnedAngle(int angle, bool clockwise) {
  return Board::TurnedAngle(angle,
                            clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise);
}

void Buttons::OnPress() {
  if (input != nullptr) input->OnCellPress(*this, GetEngine().Pointer());
}

void Buttons::OnTap() {
  if (input != nullptr) input->OnCellTap(*this, GetEngine().Pointer());
}

void Buttons::FixedUpdate(float dt) {
  if (input != nullptr) input->OnCellHold(*this, dt);
}

void Buttons::OnMouseDown() {
  if (input != nullptr) input->TurnChosenWay(*this, false);
}

}  // namespace sparkhollow::game
