#pragma once

#include <string>

namespace sparkhollow::services {

// A screen that plays a level and shows its coins: the advertising glue tells it when a watched
// video paid, so it counts its coins up and takes away the bonus-video offer.
class CoinsScreen {
 public:
  virtual ~CoinsScreen() = default;

  // The level whose bonus video a reward uses up: the level the screen started with.
  virtual std::string RewardedLevel() const = 0;
  // A watched video paid `coins` (already stored): the coins count up on the screen and the
  // bonus-video button goes.
  virtual void OnVideoRewarded(int coins) = 0;
};

}  // namespace sparkhollow::services
