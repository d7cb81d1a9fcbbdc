#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

// How a tween's progress eases between its ends.
enum class Easing { Linear, EaseInOut, EaseOutBack };

// Moves one property of its object from `from` to `to` over `duration` seconds, forward or in
// reverse. A tween runs once and stops at its end; then its finished handlers run.
class Tween : public Component {
 public:
  Tween() : Component(Kind::Tween) {}

  Vec3 from;
  Vec3 to;
  float duration = 0.25f;
  Easing easing = Easing::Linear;
  std::vector<std::function<void()>> onFinished;

  // Runs towards `to` from where the tween stands now.
  void PlayForward();
  // Runs back towards `from` from where the tween stands now.
  void PlayReverse();
  // Puts the tween at its start (`from`) without running it, and applies that value.
  void ResetToBeginning();
  // True while the tween is moving.
  bool Running() const { return running_; }
  // The progress between the ends, 0 at `from` and 1 at `to`.
  float Factor() const { return factor_; }
  // True when the last run went forward.
  bool Forward() const { return forward_; }

  // Advances the tween by dt seconds; returns true when it has just reached its end.
  bool Advance(float dt);

 protected:
  // Writes the value at progress t into the object.
  virtual void Apply(Vec3 value) = 0;
  Vec3 ValueAt(float factor) const;

 private:
  float factor_ = 0;
  bool forward_ = true;
  bool running_ = false;
};

// A tween of the object's local scale.
class ScaleTween : public Tween {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScaleTween>(*this); }

 protected:
  void Apply(Vec3 value) override;
};

// A tween of the object's local position.
class PositionTween : public Tween {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<PositionTween>(*this);
  }

 protected:
  void Apply(Vec3 value) override;
};

// A tween of the object's rotation about the view axis (the z of the Euler angles).
class RotationTween : public Tween {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<RotationTween>(*this);
  }

 protected:
  void Apply(Vec3 value) override;
};

}  // namespace sparkhollow::platform
