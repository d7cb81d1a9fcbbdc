/*
 * Holds the scene objects of one square and keeps them usable through locking, start-up and
 * remapping.
 */
#include "game/cell.h"

#include "game/board_view.h"

namespace sparkhollow::game {

platform::SceneObject* Cell::Out(int k) const {
  switch (k) {
    case 1:
      return out1;
    case 2:
      return out2;
    case 3:
      return out3;
    default:
      return out4;
  }
}

// Unlocking a square that was never locked returns before a mark is made.
void Cell::ShowLock(bool locked) {
  if (lockMark == nullptr) {
    if (!locked) return;
    // Over everything the square shows; it does not turn with the piece.
    lockMark = &Object().CreateChild("LockMark");
    lockMark->Add<platform::Sprite>("board", "lock_mark").MakePixelPerfect();
    lockMark->localScale = {0.6f, 0.6f, 0};
  }
  lockMark->SetActive(locked);
}

void Cell::Start() {
  if (board == nullptr) return;
  // Clears the record of the last lighting first, so the evaluation below cannot skip this cell as
  // unchanged.
  lit = BoardView::kNotLit;
  for (int k = 1; k <= 4; ++k) {
    if (platform::SceneObject* stub = Out(k)) {
      if (auto* sprite = stub->Get<platform::Sprite>())
        sprite->spriteName = board->HighDensity() ? "halflinel" : "halflinel1";
    }
  }
  board->UpdateConnected();
}

void Cell::Remap(const platform::ObjectRemap& remap) {
  for (platform::SceneObject** object :
       {&out1, &out2, &out3, &out4, &frame, &crossEl, &cross1, &cross2, &lockMark}) {
    *object = remap(*object);
  }
  // The sprite is a component, not an object: its owner is mapped and the sprite is then fetched
  // from the new owner, or becomes null without one.
  if (sprite != nullptr) {
    platform::SceneObject* owner = remap(&sprite->Object());
    sprite = owner != nullptr ? owner->Get<platform::Sprite>() : nullptr;
  }
}

}  // namespace sparkhollow::game
