#pragma once

#include <array>
#include <vector>

#include "board/node.h"
#include "board/sides.h"

namespace sparkhollow {

// The sides one element opens at an angle. A cross keeps the sides of its two channels apart,
// since its two pairings look different; any other element has one set of sides.
struct TurnOpening {
  std::array<SideMask, 2> channels{};  // a cross's channels, the smaller mask first; else [0]

  SideMask Sides() const { return static_cast<SideMask>(channels[0] | channels[1]); }
  bool operator==(const TurnOpening& other) const = default;
};

// The opening of `element` turned to `angle`, judged on its own square with no wrapping.
TurnOpening OpeningAt(const Node& element, int angle);

// One way an element can stand: its angle, the quarter turns it costs from where it starts
// (either way round, so at most 2) and what it opens.
struct TurnOption {
  int angle = 0;
  int turns = 0;
  TurnOpening opening;
};

// Every distinct way `element` can stand when it starts at `fromAngle`, each at its cheapest
// angle, the cheapest first (the first one is `fromAngle` itself, at no cost).
std::vector<TurnOption> TurnOptions(const Node& element, int fromAngle);

}  // namespace sparkhollow
