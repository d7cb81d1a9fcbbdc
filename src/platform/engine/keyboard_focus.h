#pragma once

#include <vector>

#include "platform/engine/backend.h"
#include "platform/engine/input.h"

namespace sparkhollow::platform {

class Engine;
class SceneObject;

// The keyboard (and gamepad) way through a screen's buttons: a focus that Tab and Shift+Tab move
// through the buttons in reading order (top to bottom, left to right, wrapping), that the arrows
// (and W A S D) move to the nearest button in their direction, and that Enter or Space presses
// as a tap would. It shows as a gold ring round the focused button, drawn by the engine above the
// scene, from the first of those keys until the pointer is pressed again; the first key only
// shows it, so a player sees what the next one will do.
//
// The stops are the buttons a tap could reach now: active objects with an enabled EventTrigger
// and an enabled BoxCollider whose centre is on screen and not covered by another collider (so
// an open panel keeps the focus to itself), leaving out sheets that cover the whole view (the
// dimming behind a panel) and every hierarchy below an enabled FocusSkip component. A scene
// keeps the focus out of a part of the screen with a FocusSkip there (the game's board), picks
// the button the focus starts on with SetFocus, and can read and move it from its own key
// handlers, which see every key before the focus does.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(Engine& engine) : engine_(engine) {}
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  // True while the ring shows.
  bool Visible() const { return visible_; }
  // Shows or hides the ring (the focused button stays remembered either way).
  void Show();
  void Hide() { visible_ = false; }

  // The focus stops of the screen as it is now, in Tab order.
  std::vector<SceneObject*> Stops() const;
  // The focused button: the one last focused while it is still a stop; else the stop nearest to
  // where that one stood (a panel that opened or closed under it); else, on a new screen, the
  // first stop. Null when the screen has no stop.
  SceneObject* Focused() const;
  // Moves the focus to a button, also one that is not a stop yet (a screen's first button,
  // chosen before the screen has shown); the ring shows only if it already showed.
  void SetFocus(SceneObject* object) { focused_ = object; }

  // Uses a navigation key: Tab, Shift+Tab, the arrows, W A S D, Enter and Space. True when the
  // key was one of them.
  bool HandleKey(const KeyEvent& key);

  // Where the ring is drawn, in window pixels: the focused button's collider with a margin.
  // Empty while the ring is hidden or nothing is focused.
  PixelRect RingRect() const;

  // ---- For the engine --------------------------------------------------------------
  // Draws the ring above everything else of the frame.
  void Draw(Backend& backend) const;
  // Forgets the focused button when it lies in a hierarchy that goes away (null: a scene load).
  void Forget(const SceneObject* hierarchy);

 private:
  struct Stop {
    SceneObject* object;
    PixelRect box;
  };
  std::vector<Stop> CollectStops() const;
  void Move(const std::vector<Stop>& stops, Key direction);

  const Stop* Resolve(const std::vector<Stop>& stops) const;
  void Remember(const Stop& stop) const;

  Engine& engine_;
  SceneObject* focused_ = nullptr;
  bool visible_ = false;
  // Where the focused button stood when it was last seen, in window pixels.
  mutable Vec2 lastCentre_;
  mutable bool hasLast_ = false;
};

}  // namespace sparkhollow::platform
