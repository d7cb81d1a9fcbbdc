#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

// A box that catches the pointer, in the object's own space. The top-most active collider under
// the pointer (the one drawn last) gets each press.
class BoxCollider final : public ComponentOf<BoxCollider, Component::Kind::Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec2 boxSize, Vec2 boxCenter = {}) : size(boxSize), center(boxCenter) {}

  Vec2 size{64, 64};
  Vec2 center;

  // True when the world point falls inside the box.
  bool Contains(Vec2 world) const;
};

}  // namespace sparkhollow::platform
