/*
 * Counts a label up with its own text as the counter: an update parses it and writes back one
 * more.
 */
#include "game/coin_count_up.h"

#include <algorithm>
#include <string>

#include "board/level_id.h"
#include "state/value_check.h"

namespace sparkhollow::game {

void CoinCountUp::AnimateCoins(const platform::Label* label, int count) {
  const std::int64_t shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
  // A label at 120 given 5 coins aims for 125; text that is no number counts as 0.
  animateCoinsGoal = std::clamp<std::int64_t>(shown + count, 0, state::MaxCount);
  animateCoinsStep = 0.1f;
  bAnimateCoins = true;
}

void CoinCountUp::Update(platform::Label* label, float dt) {
  if (!bAnimateCoins) return;
  animateCoinsTime -= dt;
  if (animateCoinsTime >= 0) return;
  const std::int64_t shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
  if (label != nullptr && shown < animateCoinsGoal) label->text = std::to_string(shown + 1);
  // Here shown is the value before this step, so 124 ends a count to 125.
  if (label == nullptr || shown + 1 >= animateCoinsGoal) bAnimateCoins = false;
  animateCoinsTime = animateCoinsStep;
}

}  // namespace sparkhollow::game
