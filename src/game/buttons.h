#pragma once

#include "board/move.h"
#include "board/node.h"
#include "board/point.h"
#include "platform/engine/component.h"
#include "platform/engine/tween.h"

namespace sparkhollow::game {

// The input of one board cell: a tap turns its piece a quarter turn the chosen way, a hold of more
// than half a second offers a hint. The turn itself is the level session's; the cell animates it.
class Buttons : public platform::ComponentOf<Buttons> {
 public:
  platform::RotationTween* tr = nullptr;  // the turn tween most recently added
  Point pos;                              // the cell's square
  float timer = 0;                        // how long the current press has been held
  bool hold = false;                      // a press is being timed
  bool opened = false;                    // opened by a hint: no longer reacts
  Point lastRotatedEl;                    // the square this cell turned last

  // Registers the cell's view in GameFieldCells.
  void Start() override;
  // The finger went down on the cell: starts timing a hold.
  void OnPressEl();
  // Times the hold and opens the hint offer.
  void FixedUpdate(float dt) override;
  // Turns the piece the chosen way (the clockwise switch).
  void OnMouseDown();
  // Turns the piece against the chosen way.
  void TurnOtherWay();
  // Turns the piece a quarter turn `direction`, with its animation, when the cell takes input now
  // (not opened, not locked, no turn of its own running, no panel or tutorial step in the way).
  // False when nothing turned.
  bool Turn(TurnDirection direction);
  // Shows the piece at its angle on the board at once: an undone or redone turn.
  void ShowAngle();
  // The turn tween ended: evaluates the board.
  void RotationFinished();

  // A left press (a finger) starts timing a hold; the other buttons hold nothing.
  void OnPress() override;
  // A finger that lifts ends the press: a short tap never opens the hint offer.
  void OnRelease() override { hold = false; }
  // A tap turns the piece the chosen way, a right click the other way; a middle click or a
  // Ctrl+click locks or frees it.
  void OnTap() override;
  // Every mouse button plays the board.
  bool TakesButton(platform::PointerButton button) const override {
    (void)button;
    return true;
  }
  void Remap(const platform::ObjectRemap& remap) override;

  // Ends a turn whose animation still runs, without its end: the caller sets the pictures.
  void CancelTurn();

  // The angle a turn from `angle` leads to: a quarter turn counter-clockwise, or clockwise in
  // clockwise mode, taken from the angle within one turn; 360 is stored as 0.
  static int TurnedAngle(int angle, bool clockwise);

 private:
  // Turns one stub of a house or station by delta; the last one's end finishes the turn.
  void TurnOut(platform::SceneObject* go, bool last, int delta);
  // Sets the piece's pictures (or a house's or station's stubs) at its angle outright.
  void SetPictures(const Node& n);
  // The picture a piece's turn rotates: a cross's own picture, else "Item" (or "house").
  platform::SceneObject* PieceObject(const Node& node);
  platform::RotationTween& NewTween(platform::SceneObject& object, float from, int to);
};

}  // namespace sparkhollow::game
