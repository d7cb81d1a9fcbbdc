#pragma once

#include "platform/engine/component.h"

namespace sparkhollow::platform {

// The scene's view: at orthographic size 1 the screen shows 500 design units across; size s
// shows s times as much in both directions.
class Camera final : public ComponentOf<Camera, Component::Kind::Camera> {
 public:
  float orthographicSize = 1;
};

}  // namespace sparkhollow::platform
