#pragma once

#include <cstdint>

#include "platform/engine/label.h"

namespace sparkhollow::game {

// The money label counting up to the coins a solved level gave: one coin every step until it
// shows the goal, which like the coins themselves stops at the largest count.
class CoinCountUp {
 public:
  bool bAnimateCoins = false;  // the label is still counting
  float animateCoinsStep = 0.1f;
  std::int64_t animateCoinsGoal = 0;
  float animateCoinsTime = 0;

  // Starts counting the label up by `count` coins from what it shows.
  void AnimateCoins(const platform::Label* label, int count);
  // Moves the count on by the frame time; the label shows one coin more each step.
  void Update(platform::Label* label, float dt);
};

}  // namespace sparkhollow::game
