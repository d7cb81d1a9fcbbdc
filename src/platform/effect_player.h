#pragma once

#include <string_view>

namespace sparkhollow::platform {

// Plays the game's short sound effects by name ("turn", "win", "start", "swipe", "coins",
// "button", "hint"); the sound object of the services carries one, and screens reach it through the
// scene object named "Sound".
class EffectPlayer {
 public:
  virtual ~EffectPlayer() = default;

  // Plays an effect once, cutting the one playing.
  virtual void PlayEffect(std::string_view effect) = 0;
};

}  // namespace sparkhollow::platform
