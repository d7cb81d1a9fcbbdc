#pragma once

#include <cstdint>

#include "board/point.h"

namespace sparkhollow {

// Which way a turn goes; stored in a game's history, so the values never change.
enum class TurnDirection : std::int32_t { CounterClockwise = 0, Clockwise = 1 };

// The other way round.
constexpr TurnDirection Reversed(TurnDirection direction) {
  return direction == TurnDirection::Clockwise ? TurnDirection::CounterClockwise
                                               : TurnDirection::Clockwise;
}

// One turn a player makes: the square of the element and the way it turns a quarter turn.
struct Move {
  Point square;
  TurnDirection direction = TurnDirection::CounterClockwise;

  bool operator==(const Move& other) const = default;
};

}  // namespace sparkhollow
