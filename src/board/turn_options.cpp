#include "board/turn_options.h"

#include <algorithm>

#include "board/board.h"

namespace sparkhollow {
namespace {

SideMask SideOf(const Point& from, const Point& to) {
  if (to.IsNoOut()) return 0;
  if (to.X < from.X) return kUp;
  if (to.Y > from.Y) return kRight;
  if (to.X > from.X) return kDown;
  return kLeft;
}

SideMask OutSides(const Node& node) {
  SideMask sides = 0;
  for (int k = 1; k <= 4; ++k) sides |= SideOf(node.Position, node.Out(k));
  return sides;
}

}  // namespace

TurnOpening OpeningAt(const Node& element, int angle) {
  // The element's own outs at the angle with no wrapping, so a square on an edge keeps all four
  // sides apart.
  Node turned = element;
  turned.Angle = angle;
  turned.SetOuts(0, false);
  TurnOpening opening;
  if (turned.Type == NodeType::Cross && turned.AngleNode1() != nullptr &&
      turned.AngleNode2() != nullptr) {
    const SideMask a = OutSides(*turned.AngleNode1());
    const SideMask b = OutSides(*turned.AngleNode2());
    opening.channels = {std::min(a, b), std::max(a, b)};
  } else {
    opening.channels[0] = OutSides(turned);
  }
  return opening;
}

std::vector<TurnOption> TurnOptions(const Node& element, int fromAngle) {
  std::vector<TurnOption> options;
  int angle = fromAngle;
  // Turned 0, 1, 2 or 3 quarter turns one way; three one way are one the other way.
  for (int quarters = 0; quarters < 4; ++quarters) {
    const TurnOpening opening = OpeningAt(element, angle);
    const int turns = std::min(quarters, 4 - quarters);
    const auto same = std::find_if(options.begin(), options.end(), [&](const TurnOption& known) {
      return known.opening == opening;
    });
    if (same == options.end()) {
      options.push_back({angle, turns, opening});
    } else if (turns < same->turns) {
      *same = {angle, turns, opening};
    }
    angle = Board::TurnedAngle(angle, TurnDirection::CounterClockwise);
  }
  std::stable_sort(options.begin(), options.end(),
                   [](const TurnOption& a, const TurnOption& b) { return a.turns < b.turns; });
  return options;
}

}  // namespace sparkhollow
