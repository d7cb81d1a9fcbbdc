#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::ui {

// The device's back key (Escape on a desktop), routed in one place for every scene: it closes
// the topmost open panel, or else the loaded scene's controller (its BackHandler) answers it. A
// scene without one (the splash, the sprite gallery) lets the key pass.
class BackKey : public platform::ComponentOf<BackKey> {
 public:
  // The router under `parent`, which outlives the scenes (the engine's persistent root).
  static BackKey& Create(platform::SceneObject& parent);

  void Update(float dt) override;
};

}  // namespace sparkhollow::ui
