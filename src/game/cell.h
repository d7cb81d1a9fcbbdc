#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"

namespace sparkhollow::game {

class BoardView;

// The view of one board cell: the four connection stubs of a house or station, the hint frame,
// the cross picture with its two channels, and the piece's sprite used for transparency.
class Cell : public platform::ComponentOf<Cell> {
 public:
  platform::SceneObject* out1 = nullptr;
  platform::SceneObject* out2 = nullptr;
  platform::SceneObject* out3 = nullptr;
  platform::SceneObject* out4 = nullptr;
  platform::SceneObject* frame = nullptr;
  platform::SceneObject* crossEl = nullptr;
  platform::SceneObject* cross1 = nullptr;
  platform::SceneObject* cross2 = nullptr;
  platform::SceneObject* lockMark = nullptr;  // made at the first lock; shown while locked
  platform::Sprite* sprite = nullptr;
  BoardView* board = nullptr;  // the board view that made the cell (null on the template)
  // What the lighting last gave the cell's pictures (BoardView::kNotLit: nothing yet, or its
  // pictures were set by other code since); a lighting that would show the same skips the cell.
  std::uint32_t lit = 0xFFFFFFFFu;

  // Stub k (1 to 4).
  platform::SceneObject* Out(int k) const;

  // Shows the lock mark over the piece, or hides it. The mark is made the first time the cell's
  // piece is locked: most cells never are, and a board starts quicker without them.
  void ShowLock(bool locked);

  // Gives the stubs their powered picture and evaluates the board.
  void Start() override;
  void Remap(const platform::ObjectRemap& remap) override;
};

}  // namespace sparkhollow::game
