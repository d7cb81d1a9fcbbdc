#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sparkhollow {

// A square of the board: X is the row counted from 0 at the top, Y the column counted from 0 at
// the left. Points compare by value.
struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  constexpr Point() = default;
  constexpr Point(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

  // The mark of an out that does not exist.
  static constexpr Point NoOut() { return Point(-2, -2); }

  // True when both coordinates are equal.
  constexpr bool Equals(const Point& other) const { return X == other.X && Y == other.Y; }

  // X + Y; equal points have equal hash codes (and so do some unequal ones, such as (3,1) and
  // (1,3)).
  constexpr std::int32_t GetHashCode() const { return X + Y; }

  // The point as "X,Y", for example "2,3".
  std::string ToString() const;

  // True when this point is the no-out mark.
  constexpr bool IsNoOut() const { return Equals(NoOut()); }

  constexpr bool operator==(const Point& other) const { return Equals(other); }
};

}  // namespace sparkhollow

template <>
struct std::hash<sparkhollow::Point> {
  std::size_t operator()(const sparkhollow::Point& p) const noexcept {
    return static_cast<std::size_t>(p.GetHashCode());
  }
};
