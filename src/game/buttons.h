#pragma once

#include "board/move.h"
#include "board/point.h"
#include "platform/engine/component.h"

namespace sparkhollow::game {

class CellEvents;

// The pointer on one board cell: its press, hold, release and taps go to the scene, whose
// board input decides whether they turn, lock or offer a hint for the cell's square.
class Buttons : public platform::ComponentOf<Buttons> {
 public:
  CellEvents* events = nullptr;  // the scene, given when the field is made
  Point pos;                     // the cell's square
  float timer = 0;               // how long the current press has been held
  bool hold = false;             // a press is being timed

  // A left press (a finger) starts timing a hold; the other buttons hold nothing.
  void OnPress() override;
  // A finger that lifts ends the press: a short tap never opens the hint offer.
  void OnRelease() override { hold = false; }
  // A tap turns the piece the chosen way, a right click the other way; a middle click or a
  // Ctrl+click locks or frees it.
  void OnTap() override;
  // Times the hold, which offers the hint after half a second.
  void FixedUpdate(float dt) override;
  // Every mouse button plays the board.
  bool TakesButton(platform::PointerButton button) const override {
    (void)button;
    return true;
  }

  // Turns the piece the chosen way (the clockwise switch), as a tap does.
  void OnMouseDown();

  // The angle a turn from `angle` leads to: a quarter turn counter-clockwise, or clockwise in
  // clockwise mode, taken from the angle within one turn; 360 is stored as 0.
  static int TurnedAngle(int angle, bool clockwise);
};

}  // namespace sparkhollow::game
