#pragma once

#include <functional>
#include <utility>

#include "platform/engine/component.h"

namespace sparkhollow::platform {

class Engine;
class Scene;

// Marks a dialog or panel that the back key closes before it reaches the screen behind. The
// panel is open while its object is active in the hierarchy and its world scale is above
// kClosedScale, so it serves panels that grow out of nothing as well as panels that are shown
// and hidden. `onDismiss` does what the panel's own close button does (and hides the dimming
// layer behind it, if any); a clone keeps the same handler.
class Dismissable : public ComponentOf<Dismissable> {
 public:
  // A panel shrunk to this scale or less counts as closed.
  static constexpr float kClosedScale = 0.001f;

  Dismissable() = default;
  explicit Dismissable(std::function<void()> dismiss) : onDismiss(std::move(dismiss)) {}

  std::function<void()> onDismiss;

  // True while the player can see the panel: the component is enabled, its object and every
  // ancestor are active and the object is not shrunk to nothing.
  bool IsOpen() const;
};

// The open Dismissable that is drawn last in the loaded scene (the last in hierarchy pre-order),
// or null when no panel is open.
Dismissable* TopmostOpen(Scene& scene);

// Closes the topmost open panel through its onDismiss: one among the objects kept across loads
// (drawn over the scene) first, else the loaded scene's. True when there was
// one: the back key and a tap on a dimming layer are then used up. The back-key dispatch calls
// this before the screen's own back handler.
bool DismissTopmost(Engine& engine);

}  // namespace sparkhollow::platform
