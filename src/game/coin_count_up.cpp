#include "game/coin_count_up.h"

#include <string>

#include "board/level_id.h"

namespace sparkhollow::game {

void CoinCountUp::AnimateCoins(const platform::Label* label, int count) {
  const int shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
  animateCoinsGoal = static_cast<float>(shown + count);
  animateCoinsStep = 0.1f;
  bAnimateCoins = true;
}

void CoinCountUp::Update(platform::Label* label, float dt) {
  if (!bAnimateCoins) return;
  animateCoinsTime -= dt;
  if (animateCoinsTime >= 0) return;
  const int shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
  if (label != nullptr && static_cast<float>(shown) < animateCoinsGoal)
    label->text = std::to_string(shown + 1);
  if (label == nullptr || static_cast<float>(shown + 1) >= animateCoinsGoal) bAnimateCoins = false;
  animateCoinsTime = animateCoinsStep;
}

}  // namespace sparkhollow::game
