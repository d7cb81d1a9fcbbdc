#pragma once

#include <cstdint>

#include "board/point.h"

namespace sparkhollow {

// A set of the four sides of a square, one bit each.
using SideMask = std::uint8_t;

// The sides as bits of a SideMask.
enum SideBit : SideMask { kUp = 1, kRight = 2, kDown = 4, kLeft = 8 };

// The square next to p on the one side of the bit (no wrapping).
constexpr Point Beside(const Point& p, SideMask side) {
  switch (side) {
    case kUp:
      return {p.X - 1, p.Y};
    case kRight:
      return {p.X, p.Y + 1};
    case kDown:
      return {p.X + 1, p.Y};
    case kLeft:
      return {p.X, p.Y - 1};
    default:
      return Point::NoOut();
  }
}

// The side across from a one-side mask (up and down, left and right).
constexpr SideMask Opposite(SideMask side) {
  return static_cast<SideMask>(((side << 2) | (side >> 2)) & 0xF);
}

// The mask turned a quarter turn counter-clockwise (up becomes left, left becomes down...).
constexpr SideMask TurnCounterClockwise(SideMask sides) {
  return static_cast<SideMask>(((sides << 3) | (sides >> 1)) & 0xF);
}

// Number of sides in a mask.
constexpr int SideCount(SideMask sides) {
  return (sides & 1) + ((sides >> 1) & 1) + ((sides >> 2) & 1) + ((sides >> 3) & 1);
}

}  // namespace sparkhollow
