#pragma once

#include <functional>
#include <memory>

#include "platform/engine/input.h"

namespace sparkhollow::platform {

class Engine;
class SceneObject;

// Maps an object of a cloned template to its copy in the clone (or to itself when it lies
// outside the cloned hierarchy).
using ObjectRemap = std::function<SceneObject*(SceneObject*)>;

// A behaviour or a piece of a scene object (sprite, label, collider, tween, controller...). The
// engine calls the lifecycle hooks in this order: Created when the component is added, Start
// before the object's first frame step, Update every frame, FixedUpdate 50 times a second,
// OnPause on pause and resume, Destroyed when the object goes.
class Component {
 public:
  // The engine's own kinds of component, which its frame loops (drawing, tweens, the pointer)
  // and Get<T> tell apart by this tag instead of a cast; every other component is Other.
  enum class Kind : unsigned char { Other, Sprite, Label, Tween, Collider, Camera };

  Component() = default;
  virtual ~Component() = default;

  // The engine's kind of this component.
  Kind GetKind() const { return kind_; }

  // The object this component belongs to.
  SceneObject& Object() const { return *object_; }

  // The engine running the object's scene.
  Engine& GetEngine() const;

  // A disabled component is neither stepped nor drawn and gets no input.
  bool enabled = true;

  // Called once, right after the component is added to its object.
  virtual void Created() {}
  // Called once, before the component's first frame step.
  virtual void Start() {}
  // Called every frame with the frame time in seconds.
  virtual void Update(float dt) { (void)dt; }
  // Called at a fixed rate of 50 steps a second, with the step time.
  virtual void FixedUpdate(float dt) { (void)dt; }
  // Called when the app goes to the background (true) and comes back (false).
  virtual void OnPause(bool paused) { (void)paused; }
  // Called once, when the object is destroyed.
  virtual void Destroyed() {}

  // Input on the object's collider: the pointer went down, came up (on the object it went down
  // on), or went down and up on the same collider. Engine::Pointer() tells the button and the
  // modifiers; the keyboard focus pressing a button delivers all three at once.
  virtual void OnPress() {}
  virtual void OnRelease() {}
  virtual void OnTap() {}
  // Which mouse buttons reach the three handlers above: the left one (and a touch) unless a
  // component asks for more, so a right or middle click presses no ordinary button.
  virtual bool TakesButton(PointerButton button) const { return button == PointerButton::Left; }

  // A key went down (or repeats). Keys go to the started, enabled components of the active
  // objects, the top-most first (children before their parents, later siblings before earlier
  // ones, objects kept across loads before the scene's), until one returns true; then the
  // keyboard focus gets the key. The back key is not among them: it stays Engine::BackReleased().
  virtual bool OnKey(const KeyEvent& key) {
    (void)key;
    return false;
  }

  // A copy for a clone of the object; references to objects inside the cloned hierarchy are
  // moved over by Remap afterwards.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Points references to objects of the template at their copies.
  virtual void Remap(const ObjectRemap& remap) { (void)remap; }

  // True once Start has run.
  bool Started() const { return started_; }

 protected:
  explicit Component(Kind kind) : kind_(kind) {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  bool started_ = false;
  Kind kind_ = Kind::Other;
};

// Implements Clone by copy for a component type that can be copied as it is.
// `OwnKind` tags the engine's own component types (see Component::Kind).
template <typename Derived, Component::Kind OwnKind = Component::Kind::Other>
class ComponentOf : public Component {
 public:
  static constexpr Kind kKind = OwnKind;

  ComponentOf() : Component(OwnKind) {}

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace sparkhollow::platform
