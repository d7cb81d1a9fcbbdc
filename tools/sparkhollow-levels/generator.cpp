/*
 * Makes a puzzle by random construction and test: a layout is filled with squares, wired into
 * trees and given stations, then turned into a puzzle that the solver must settle by deduction
 * alone. The wiring steps share one Layout and one record of joined squares, and their order
 * matters, because each step reads the sides opened by those before it. Where deduction gets
 * stuck, the unresolved squares steer a small rewiring and the puzzle is built and solved again. A
 * layout that contradicts itself, cannot be rewired or breaks a level rule is dropped for a new
 * one, up to a fixed number of attempts.
 */
#include "generator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "level_rules.h"

namespace sparkhollow::tools {
namespace {

// Perturb indexes this with a draw from 0 to 3. The order also decides how candidate lists are
// filled, so changing it changes the level that a given run of random draws produces.
constexpr SideMask kSides[4] = {kUp, kRight, kDown, kLeft};

// t is not clamped: 0 gives `from`, 1 gives `to`, and values outside that range extrapolate.
double Lerp(double from, double to, double t) { return from + (to - from) * t; }

// Halves round away from zero, so 0.5 becomes 1 and 4.5 becomes 5. The recipe's counts depend on
// this at the middle of their ranges.
int Round(double value) { return static_cast<int>(std::lround(value)); }

// Fisher-Yates from the back: each position swaps with a random one at or before it. Lists of zero
// or one item use no random draw.
template <typename T>
void Shuffle(std::vector<T>& items, PortableRandom& random) {
  for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
    std::swap(items[static_cast<std::size_t>(i)],
              items[static_cast<std::size_t>(random.Range(0, i))]);
  }
}

// Takes one draw whatever p is, so the draws that follow do not shift when p changes.
bool Chance(PortableRandom& random, double p) { return random.NextFloat() < p; }

// ---- Layout -------------------------------------------------------------------
//
// A level is laid out as a forest over the element squares: open sides are its edges. Every
// tree gets a station, the leaves become houses, the squares between become pieces by the sides
// they open. A cross joins two pairs of its neighbours, one pair per channel; a multi-port house
// hangs on two or three squares of the forest without joining them.

struct Layout {
  // Supplies the neighbour lookup during construction and is the blank that Build copies and fills
  // in.
  Puzzle shape;
  int cells = 0;
  // One entry per square. A station is still a node square, while a cross or greedy house is not.
  // `pairing` has meaning only for crosses and `ports` only for greedy houses.
  std::vector<std::uint8_t> element, cross, greedy, station, pairing, ports;
  // Kept symmetric: if a square opens a side, its neighbour opens the opposite one. Change it
  // through Join and Split, or by restoring a whole saved copy, so that walks work from either
  // end.
  std::vector<SideMask> open;

  explicit Layout(Difficulties set) : shape(Puzzle::ForSet(set)), cells(shape.CellCount()) {
    const auto n = static_cast<std::size_t>(cells);
    element.assign(n, 0);
    cross.assign(n, 0);
    greedy.assign(n, 0);
    station.assign(n, 0);
    pairing.assign(n, 0);
    ports.assign(n, 0);
    open.assign(n, 0);
  }

  // A negative result means there is no square on that side; callers that may stand at an edge
  // have to test for it.
  int Next(int cell, SideMask side) const { return shape.Neighbour(cell, side); }
  // Accepts the negative result of Next: the range test comes first in the condition, so the
  // converted index is never used for it.
  bool IsNode(int cell) const {
    const auto at = static_cast<std::size_t>(cell);
    return cell >= 0 && element[at] && !cross[at] && !greedy[at];
  }
  int Degree(int cell) const { return SideCount(open[static_cast<std::size_t>(cell)]); }
  // Stations alone may open four sides. This matters once stations are placed; GrowForest runs
  // earlier and uses a plain limit of three.
  int MaxDegree(int cell) const { return station[static_cast<std::size_t>(cell)] ? 4 : 3; }
  // The neighbour must exist, as its index is used unchecked. Degree limits and loops are the
  // caller's concern too.
  void Join(int cell, SideMask side) {
    open[static_cast<std::size_t>(cell)] |= side;
    open[static_cast<std::size_t>(Next(cell, side))] |= Opposite(side);
  }
  void Split(int cell, SideMask side) {
    open[static_cast<std::size_t>(cell)] &= static_cast<SideMask>(~side);
    open[static_cast<std::size_t>(Next(cell, side))] &= static_cast<SideMask>(~Opposite(side));
  }
  // Where a path entering a cross from `cell` through `side` comes out: the square beyond the
  // channel's other end.
  int ThroughCross(int crossCell, SideMask enteringSide) const {
    // Leaving a square to the right means arriving at the cross's left side. If the channel
    // holding left also holds up, the path comes out of the top. One hop is enough for callers
    // because crosses are never placed next to each other.
    const SideMask from = Opposite(enteringSide);
    const auto at = static_cast<std::size_t>(crossCell);
    SideMask channel = CrossChannelSides(pairing[at], 0);
    if (!(channel & from)) channel = CrossChannelSides(pairing[at], 1);
    return Next(crossCell, static_cast<SideMask>(channel & ~from));
  }
};

// Knows which squares are already connected, through crosses or grown sides. Sets can merge but
// not split, so it serves construction only; Perturb cuts sides and searches the open sides
// instead.
struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(static_cast<std::size_t>(n)) {
    std::iota(parent.begin(), parent.end(), 0);
  }
  int Find(int x) {
    // Each step also points x at its grandparent, which shortens the chain for later lookups.
    while (parent[static_cast<std::size_t>(x)] != x) {
      parent[static_cast<std::size_t>(x)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
      x = parent[static_cast<std::size_t>(x)];
    }
    return x;
  }
  // False means the two were already connected, so a link between them would close a loop.
  bool Unite(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return false;
    parent[static_cast<std::size_t>(a)] = b;
    return true;
  }
};

void ChooseElements(Layout& layout, const Recipe& recipe, PortableRandom& random) {
  // A fill of 0.6 on a 5 x 5 board gives 15 squares. The clamp keeps at least four and never more
  // than the board holds.
  const int target = std::clamp(Round(recipe.fill * layout.cells), 4, layout.cells);
  if (target == layout.cells) {
    std::fill(layout.element.begin(), layout.element.end(), 1);
    return;
  }
  // A connected blob grown from a random square.
  std::vector<int> frontier{random.Range(0, layout.cells - 1)};
  int count = 0;
  while (count < target && !frontier.empty()) {
    const int pick = random.Range(0, static_cast<int>(frontier.size()) - 1);
    const int cell = frontier[static_cast<std::size_t>(pick)];
    // The last entry fills the gap, which removes the pick without shifting the rest; order in the
    // frontier does not matter.
    frontier[static_cast<std::size_t>(pick)] = frontier.back();
    frontier.pop_back();
    // A square enters the frontier once for each used neighbour that reached it, so repeats are
    // expected. They also make squares with several used neighbours likelier picks, which favours
    // a compact blob.
    if (layout.element[static_cast<std::size_t>(cell)]) continue;
    layout.element[static_cast<std::size_t>(cell)] = 1;
    ++count;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      if (next >= 0 && !layout.element[static_cast<std::size_t>(next)]) frontier.push_back(next);
    }
  }
}

// Places up to `wanted` crosses and fewer when candidates run out. It runs on an unwired layout,
// so any side already open here comes from an earlier cross.
void PlaceCrosses(Layout& layout, int wanted, UnionFind& joined, PortableRandom& random) {
  if (wanted <= 0) return;
  std::vector<int> candidates;
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (!layout.element[static_cast<std::size_t>(cell)]) continue;
    bool surrounded = true;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      // A cross opens all four sides, so each must lead to a used square other than itself.
      surrounded =
          surrounded && next >= 0 && next != cell && layout.element[static_cast<std::size_t>(next)];
    }
    if (surrounded) candidates.push_back(cell);
  }
  Shuffle(candidates, random);
  int placed = 0;
  for (const int cell : candidates) {
    if (placed == wanted) break;
    bool clear = true;
    // The degree test leaves a neighbour with at most two sides taken by crosses, so it still has
    // one free under the limit of three that GrowForest keeps.
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      // Crosses never touch, and no square is squeezed between more than two of them.
      clear = clear && !layout.cross[static_cast<std::size_t>(next)] && layout.Degree(next) < 2;
    }
    if (!clear) continue;
    const auto pairing = static_cast<std::uint8_t>(random.Range(0, 1));
    // The two squares that each channel connects. A channel has two sides, so k ends at 2.
    int ends[2][2];
    for (int channel = 0; channel < 2; ++channel) {
      const SideMask sides = CrossChannelSides(pairing, channel);
      int k = 0;
      for (const SideMask side : kSides) {
        if (sides & side) ends[channel][k++] = layout.Next(cell, side);
      }
    }
    // Each channel joins its two ends; a channel that closes a loop is not allowed.
    if (joined.Find(ends[0][0]) == joined.Find(ends[0][1]) ||
        joined.Find(ends[1][0]) == joined.Find(ends[1][1])) {
      continue;
    }
    joined.Unite(ends[0][0], ends[0][1]);
    // The earlier test looked at each channel alone. If A is already linked to C and B to D,
    // joining A-B also connects C and D, so a second channel from C to D would close a loop; this
    // result catches that.
    if (!joined.Unite(ends[1][0], ends[1][1])) continue;
    layout.cross[static_cast<std::size_t>(cell)] = 1;
    layout.pairing[static_cast<std::size_t>(cell)] = pairing;
    // Gives each of the four neighbours an open side before any tree grows, which the later degree
    // checks count.
    for (const SideMask side : kSides) layout.Join(cell, side);
    ++placed;
  }
}

// Only reserves the squares and their port counts. They stop being node squares, so the forest
// grows around them, and AttachGreedyHouses wires them afterwards.
void PlaceGreedyHouses(Layout& layout, const Recipe& recipe, PortableRandom& random) {
  if (recipe.greedyHouses <= 0) return;
  std::vector<int> candidates;
  for (int cell = 0; cell < layout.cells; ++cell) {
    // Squares beside a cross already have an open side and drop out here.
    if (layout.IsNode(cell) && layout.Degree(cell) == 0) candidates.push_back(cell);
  }
  Shuffle(candidates, random);
  int placed = 0;
  for (const int cell : candidates) {
    if (placed == recipe.greedyHouses) break;
    int neighbours = 0;
    bool clear = true;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      if (next < 0) continue;
      const auto at = static_cast<std::size_t>(next);
      // Keeps reserved houses apart from one another, since no two houses may be joined.
      clear = clear && !layout.cross[at] && !layout.greedy[at];
      if (layout.IsNode(next)) ++neighbours;
    }
    const int ports = Chance(random, recipe.threePortShare) ? 3 : 2;
    // One neighbour more than the ports is required, because some may turn out unusable once the
    // trees have grown. Three ports therefore need node squares on all four sides.
    if (!clear || neighbours < ports + 1) continue;
    layout.greedy[static_cast<std::size_t>(cell)] = 1;
    layout.ports[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(ports);
    ++placed;
  }
}

// Grows trees over the node squares: from a random start, each step opens one side from a grown
// square to a new one, from the newest square with the recipe's walk chance (long lines) or from
// anywhere (branches).
void GrowForest(Layout& layout, const Recipe& recipe, UnionFind& joined, PortableRandom& random) {
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(layout.cells), 0);
  // Marks everything already linked to the square, not just the square itself. Squares tied
  // together through a cross count as grown at once, so no later side can link them a second time
  // and close a loop.
  const auto growComponent = [&](int cell) {
    const int root = joined.Find(cell);
    for (int other = 0; other < layout.cells; ++other) {
      if (layout.IsNode(other) && joined.Find(other) == root)
        grown[static_cast<std::size_t>(other)] = 1;
    }
  };
  struct Edge {
    int from;
    SideMask side;
  };
  std::vector<Edge> frontier;
  std::vector<int> starts;
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (layout.IsNode(cell)) starts.push_back(cell);
  }
  Shuffle(starts, random);
  int newest = -1;
  for (const int start : starts) {
    // A new tree starts only at a square that no earlier tree reached, so gaps and full squares
    // can leave several trees.
    if (grown[static_cast<std::size_t>(start)]) continue;
    growComponent(start);
    newest = start;
    while (true) {
      // Rebuilt on every step because each join changes degrees and grown squares. Earlier trees
      // add nothing: each ended with no side left to open.
      frontier.clear();
      std::size_t fromNewest = 0;
      for (int pass = 0; pass < 2; ++pass) {
        for (int cell = 0; cell < layout.cells; ++cell) {
          if (!grown[static_cast<std::size_t>(cell)] || layout.Degree(cell) >= 3) continue;
          // Pass 0 takes the newest square alone and pass 1 all the others, so the newest square's
          // edges fill the front of the list.
          if ((pass == 0) != (cell == newest)) continue;
          for (const SideMask side : kSides) {
            const int next = layout.Next(cell, side);
            if (!layout.IsNode(next) || grown[static_cast<std::size_t>(next)] ||
                layout.Degree(next) >= 3)
              continue;
            frontier.push_back({cell, side});
          }
        }
        if (pass == 0) fromNewest = frontier.size();
      }
      if (frontier.empty()) break;
      // With two edges from the newest square and five from others, a walk draws from indexes 0 to
      // 1 and a branch from 0 to 6. If the newest square has no way on, no chance is drawn.
      const bool walk = fromNewest > 0 && Chance(random, recipe.walk);
      const int limit = walk ? static_cast<int>(fromNewest) : static_cast<int>(frontier.size());
      const Edge edge = frontier[static_cast<std::size_t>(random.Range(0, limit - 1))];
      const int next = layout.Next(edge.from, edge.side);
      layout.Join(edge.from, edge.side);
      // Has to come before growComponent, which marks squares by their joined set.
      joined.Unite(edge.from, next);
      growComponent(next);
      newest = next;
    }
  }
}

bool AttachGreedyHouses(Layout& layout, PortableRandom& random) {
  for (int cell = 0; cell < layout.cells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (!layout.greedy[at]) continue;
    std::vector<SideMask> sides;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      // A square with no open side belongs to no tree, and one with three is full. A leaf is
      // welcome: the port gives it a second side, so it becomes a piece and not a house beside a
      // house.
      if (layout.IsNode(next) && layout.Degree(next) >= 1 && layout.Degree(next) < 3)
        sides.push_back(side);
    }
    if (static_cast<int>(sides.size()) < layout.ports[at]) {
      // Not enough room around it: the square stays empty.
      layout.greedy[at] = 0;
      layout.element[at] = 0;
      continue;
    }
    Shuffle(sides, random);
    // The sides are shuffled, so the first ones are a random choice. Each join raises a
    // neighbour's degree, which the next house sees in its own check.
    for (int k = 0; k < layout.ports[at]; ++k)
      layout.Join(cell, sides[static_cast<std::size_t>(k)]);
  }
  return true;
}

// The trees of the forest: for every node square its tree's number, -1 for others.
std::vector<int> Trees(const Layout& layout, int& count) {
  // Also serves as the visited mark. The walk hops over crosses and stops at greedy houses, so a
  // house hanging on two trees does not merge them.
  std::vector<int> tree(static_cast<std::size_t>(layout.cells), -1);
  count = 0;
  std::vector<int> stack;
  for (int start = 0; start < layout.cells; ++start) {
    if (!layout.IsNode(start) || tree[static_cast<std::size_t>(start)] >= 0) continue;
    tree[static_cast<std::size_t>(start)] = count;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int cell = stack.back();
      stack.pop_back();
      for (const SideMask side : kSides) {
        if (!(layout.open[static_cast<std::size_t>(cell)] & side)) continue;
        int next = layout.Next(cell, side);
        if (layout.cross[static_cast<std::size_t>(next)]) next = layout.ThroughCross(next, side);
        if (!layout.IsNode(next) || tree[static_cast<std::size_t>(next)] >= 0) continue;
        tree[static_cast<std::size_t>(next)] = count;
        stack.push_back(next);
      }
    }
    ++count;
  }
  return tree;
}

bool PlaceStations(Layout& layout, const Recipe& recipe, bool emptiesAllowed,
                   PortableRandom& random) {
  for (int cell = 0; cell < layout.cells; ++cell) {
    // A node square that nothing joined cannot be a piece or a house. It is cleared before the
    // trees are numbered, so it never counts as a tree; where empty squares are forbidden the
    // layout is rejected.
    if (!layout.IsNode(cell) || layout.Degree(cell) > 0) continue;
    if (!emptiesAllowed) return false;
    layout.element[static_cast<std::size_t>(cell)] = 0;
  }
  int treeCount = 0;
  const std::vector<int> tree = Trees(layout, treeCount);
  std::vector<std::vector<int>> members(static_cast<std::size_t>(treeCount));
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (tree[static_cast<std::size_t>(cell)] < 0) continue;
    members[static_cast<std::size_t>(tree[static_cast<std::size_t>(cell)])].push_back(cell);
    if (layout.Degree(cell) == 4) layout.station[static_cast<std::size_t>(cell)] = 1;
  }
  int stations = 0;
  for (const std::vector<int>& nodes : members) {
    // Every tree gets a station even if that exceeds the recipe: three trees with a recipe of one
    // still end with three.
    bool has = false;
    for (const int cell : nodes) has = has || layout.station[static_cast<std::size_t>(cell)];
    if (!has)
      layout.station[static_cast<std::size_t>(
          nodes[static_cast<std::size_t>(random.Range(0, static_cast<int>(nodes.size()) - 1))])] =
          1;
  }
  for (int cell = 0; cell < layout.cells; ++cell)
    stations += layout.station[static_cast<std::size_t>(cell)];
  std::vector<int> others;
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (layout.IsNode(cell) && !layout.station[static_cast<std::size_t>(cell)])
      others.push_back(cell);
  }
  Shuffle(others, random);
  // Tops up to the recipe's number, and may stay below it when the remaining squares all sit
  // beside stations.
  for (std::size_t i = 0; stations < recipe.stations && i < others.size(); ++i) {
    // Two stations wired straight to each other would look like a mistake.
    bool besideStation = false;
    for (const SideMask side : kSides) {
      if (layout.open[static_cast<std::size_t>(others[i])] & side) {
        besideStation =
            besideStation || layout.station[static_cast<std::size_t>(layout.Next(others[i], side))];
      }
    }
    if (besideStation) continue;
    layout.station[static_cast<std::size_t>(others[i])] = 1;
    ++stations;
  }
  return true;
}

// True when every square plays a valid part: pieces open two or three sides, houses one (or
// their ports), nothing joins two houses, and a multi-port house only touches pieces or stations.
bool IsSound(const Layout& layout) {
  // A house is either a greedy one or a plain node square with a single open side. A cross is
  // neither, so two houses linked through a cross are not counted as directly joined.
  const auto isHouse = [&](int cell) {
    const auto at = static_cast<std::size_t>(cell);
    return layout.greedy[at] ||
           (layout.IsNode(cell) && !layout.station[at] && layout.Degree(cell) == 1);
  };
  for (int cell = 0; cell < layout.cells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (!layout.element[at] || layout.cross[at]) continue;
    const int degree = layout.Degree(cell);
    if (degree == 0) return false;
    if (!layout.station[at] && !layout.greedy[at] && degree == 4) return false;
    if (!isHouse(cell)) continue;
    for (const SideMask side : kSides) {
      // Perturb depends on this too: a cut can leave a greedy house's neighbour with one side,
      // turning it into a house.
      if ((layout.open[at] & side) && isHouse(layout.Next(cell, side))) return false;
    }
  }
  return true;
}

// Leaves the layout untouched, so it can be called again after each rewiring.
Puzzle Build(const Layout& layout) {
  Puzzle puzzle = layout.shape;
  for (int cell = 0; cell < layout.cells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    puzzle.sides[at] = layout.open[at];
    if (!layout.element[at]) {
      puzzle.kinds[at] = PieceKind::Empty;
      puzzle.sides[at] = 0;
    } else if (layout.cross[at]) {
      puzzle.kinds[at] = PieceKind::Cross;
      puzzle.pairing[at] = layout.pairing[at];
    } else if (layout.station[at]) {
      // Tested before the degrees because a station may have any number of open sides; with one it
      // would otherwise become a house.
      puzzle.kinds[at] = PieceKind::Station;
    } else if (layout.greedy[at] || layout.Degree(cell) == 1) {
      puzzle.kinds[at] = PieceKind::House;
    } else if (layout.Degree(cell) == 3) {
      puzzle.kinds[at] = PieceKind::Tee;
    } else {
      // Two open sides remain here: up and down make a straight, up and right a corner.
      const SideMask open = layout.open[at];
      puzzle.kinds[at] = open == (kUp | kDown) || open == (kLeft | kRight) ? PieceKind::Straight
                                                                           : PieceKind::Corner;
    }
  }
  return puzzle;
}

// The node squares of the tree that `start` stands in, walking open sides (and through crosses)
// but never along `cut`, the side of `cutCell` being removed.
std::vector<std::uint8_t> Reach(const Layout& layout, int start, int cutCell, SideMask cut) {
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(layout.cells), 0);
  // The cut side is seen from both of its squares, so the walk must refuse it in either direction.
  // The layout itself still has the side open.
  const int cutOther = layout.Next(cutCell, cut);
  std::vector<int> stack{start};
  seen[static_cast<std::size_t>(start)] = 1;
  while (!stack.empty()) {
    const int cell = stack.back();
    stack.pop_back();
    for (const SideMask side : kSides) {
      if (!(layout.open[static_cast<std::size_t>(cell)] & side)) continue;
      if ((cell == cutCell && side == cut) || (cell == cutOther && side == Opposite(cut))) continue;
      int next = layout.Next(cell, side);
      if (layout.cross[static_cast<std::size_t>(next)]) next = layout.ThroughCross(next, side);
      if (!layout.IsNode(next) || seen[static_cast<std::size_t>(next)]) continue;
      seen[static_cast<std::size_t>(next)] = 1;
      stack.push_back(next);
    }
  }
  return seen;
}

// The sides that can be cut on the forest's path from u to v (those between two node squares;
// a path may also pass through crosses), or nothing when they are in different trees.
std::vector<std::pair<int, SideMask>> PathBetween(const Layout& layout, int u, int v) {
  // Holds the previous square on the path; -2 means not reached and -1 marks the start, which ends
  // the walk back.
  std::vector<int> from(static_cast<std::size_t>(layout.cells), -2);
  // The side of the previous square that led here, or 0 when the step went through a cross.
  std::vector<SideMask> via(static_cast<std::size_t>(layout.cells), 0);
  std::vector<int> queue{u};
  from[static_cast<std::size_t>(u)] = -1;
  for (std::size_t head = 0; head < queue.size() && from[static_cast<std::size_t>(v)] == -2;
       ++head) {
    const int cell = queue[head];
    for (const SideMask side : kSides) {
      if (!(layout.open[static_cast<std::size_t>(cell)] & side)) continue;
      int step = layout.Next(cell, side);
      SideMask cut = side;
      if (layout.cross[static_cast<std::size_t>(step)]) {
        step = layout.ThroughCross(step, side);
        cut = 0;  // a cross keeps all its sides
      }
      if (!layout.IsNode(step) || from[static_cast<std::size_t>(step)] != -2) continue;
      from[static_cast<std::size_t>(step)] = cell;
      via[static_cast<std::size_t>(step)] = cut;
      queue.push_back(step);
    }
  }
  std::vector<std::pair<int, SideMask>> path;
  if (from[static_cast<std::size_t>(v)] == -2) return path;
  for (int cell = v; from[static_cast<std::size_t>(cell)] >= 0;
       cell = from[static_cast<std::size_t>(cell)]) {
    // Each pair is a square and its own open side, ready to hand to Split. Steps through a cross
    // are left out.
    if (via[static_cast<std::size_t>(cell)] != 0)
      path.emplace_back(from[static_cast<std::size_t>(cell)], via[static_cast<std::size_t>(cell)]);
  }
  return path;
}

bool StationsKeepPorts(const Layout& layout) {
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (layout.station[static_cast<std::size_t>(cell)] && layout.Degree(cell) == 0) return false;
  }
  return true;
}

// One local change near a square deduction could not settle. Either open a new side there and
// close another side on the loop it makes, or close a side there and open another that joins the
// two halves again: either way the forest keeps its trees, and with them their stations.
bool Perturb(Layout& layout, const std::vector<int>& unresolved, PortableRandom& random) {
  // Repeats are kept, so a square near several unresolved ones is picked more often.
  std::vector<int> targets;
  for (const int cell : unresolved) {
    if (layout.IsNode(cell)) targets.push_back(cell);
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      if (layout.IsNode(next)) targets.push_back(next);
    }
  }
  if (targets.empty()) return false;
  // Only open sides change here; stations, crosses and port counts stay. Each try starts from this
  // copy, so a rejected try leaves no trace.
  const std::vector<SideMask> saved = layout.open;
  for (int tries = 0; tries < 32; ++tries) {
    layout.open = saved;
    const int u =
        targets[static_cast<std::size_t>(random.Range(0, static_cast<int>(targets.size()) - 1))];
    const SideMask side = kSides[random.Range(0, 3)];
    const int v = layout.Next(u, side);
    if (!layout.IsNode(v) || v == u) continue;
    // The index of u, not a set of sides.
    const auto open = static_cast<std::size_t>(u);
    if (!(layout.open[open] & side)) {
      // Open u towards v, then cut the loop somewhere else: the loop is the path from u to v.
      if (layout.Degree(u) >= layout.MaxDegree(u) || layout.Degree(v) >= layout.MaxDegree(v))
        continue;
      // Must be found before the join. Afterwards the shortest path would be the new side itself,
      // and cutting it would undo the change.
      const std::vector<std::pair<int, SideMask>> path = PathBetween(layout, u, v);
      layout.Join(u, side);
      if (!path.empty()) {
        const auto [cell, s] =
            path[static_cast<std::size_t>(random.Range(0, static_cast<int>(path.size()) - 1))];
        layout.Split(cell, s);
      }
    } else {
      // Cut u from v, then join the two halves again elsewhere.
      const std::vector<std::uint8_t> half = Reach(layout, u, u, side);
      if (half[static_cast<std::size_t>(v)]) continue;  // they stay joined another way
      // The squares on v's side of the cut; a bridge must run from one half to the other.
      const std::vector<std::uint8_t> other = Reach(layout, v, u, side);
      layout.Split(u, side);
      std::vector<std::pair<int, SideMask>> bridges;
      for (int cell = 0; cell < layout.cells; ++cell) {
        // Degrees are read after the split, so u and v may take a new side in place of the one
        // they lost.
        if (!half[static_cast<std::size_t>(cell)] || layout.Degree(cell) >= layout.MaxDegree(cell))
          continue;
        for (const SideMask s : kSides) {
          const int next = layout.Next(cell, s);
          // Excludes the side just cut, which would restore the old layout. Testing it from u is
          // enough, because v is not in this half.
          if ((cell == u && s == side) || !layout.IsNode(next) ||
              !other[static_cast<std::size_t>(next)])
            continue;
          if ((layout.open[static_cast<std::size_t>(cell)] & s) ||
              layout.Degree(next) >= layout.MaxDegree(next))
            continue;
          bridges.emplace_back(cell, s);
        }
      }
      if (bridges.empty()) continue;
      const auto [cell, s] =
          bridges[static_cast<std::size_t>(random.Range(0, static_cast<int>(bridges.size()) - 1))];
      layout.Join(cell, s);
    }
    if (StationsKeepPorts(layout) && IsSound(layout)) return true;
  }
  // A failed call hands the layout back as it came.
  layout.open = saved;
  return false;
}

// Crosses on a No-borders or Invisible board: none to two on 5 x 5, one to three on 7 x 7, two to
// five on 9 x 9, rising over the set.
int RisingCrosses(int size, double t) {
  const int first = size == 5 ? 0 : size == 7 ? 1 : 2;
  const int last = size == 5 ? 2 : size == 7 ? 3 : 5;
  // Halfway through a set this gives 1 on 5 x 5, 2 on 7 x 7 and, with 3.5 rounded up, 4 on 9 x 9.
  return Round(Lerp(first, last, t));
}

}  // namespace

// t is the position in the set, 0 for its start and 1 for its end. As it rises, boards generally
// fill up and the walk chance falls, giving more branches. Fields a case does not set keep the
// values Recipe starts with.
Recipe RecipeFor(Difficulties set, double t) {
  Recipe r;
  const LevelSet& info = LevelSetOf(set);
  const int size = info.boardSize;
  switch (RuleOf(set)) {
    case PackRule::Kids:
      r.fill = Lerp(0.45, 0.7, t);
      r.walk = Lerp(0.75, 0.55, t);
      r.stations = 1;
      return r;
    case PackRule::Classic:
      r.fill = Lerp(size == 5 ? 0.5 : 0.6, size == 9 ? 0.92 : 0.88, t);
      r.walk = Lerp(0.6, 0.3, t);
      // On 9 x 9 this is 1 + Round(2t): one station at the start, two from t = 0.25 and three from
      // t = 0.75.
      r.stations = size == 5 ? 1 + Round(t) : 1 + Round(t * (size == 7 ? 1 : 2));
      // A 5 x 5 board has no cross in the first half of the set, one from t = 0.5 and two from t =
      // 0.75.
      r.crosses = size == 5 ? (t < 0.5 ? 0 : 1 + Round((t - 0.5) * 2))
                            : Round(Lerp(size == 7 ? 1 : 2, size == 7 ? 3 : 5, t));
      return r;
    case PackRule::Wrapping:
      r.fill = Lerp(size == 5 ? 0.6 : 0.7, size == 9 ? 1.0 : 0.92, t);
      r.walk = Lerp(0.55, 0.3, t);
      r.stations = 1 + Round(t * (size == 9 ? 2 : 1));
      r.crosses = RisingCrosses(size, t);
      return r;
    case PackRule::Invisible:
      // A full board makes ChooseElements take every square without a draw, matching Generate's
      // refusal of empty squares for this rule.
      r.fill = 1.0;
      r.walk = Lerp(0.55, 0.3, t);
      r.stations = 1 + Round(t * (size == 9 ? 2 : 1));
      r.crosses = RisingCrosses(size, t);
      return r;
    case PackRule::Greedy:
      r.fill = Lerp(size == 5 ? 0.55 : 0.6, 0.85, t);
      r.walk = Lerp(0.55, 0.35, t);
      r.stations = 1 + Round(t * (size == 9 ? 2 : 1));
      r.crosses = size == 5 ? 0 : Round(Lerp(0, size == 7 ? 2 : 3, t));
      // An upper aim, not a promise: houses that find no room are left out. On 9 x 9 it goes from
      // 2 through 5 at the middle to 7.
      r.greedyHouses = Round(Lerp(2, size == 5 ? 4 : size == 7 ? 5 : 7, t));
      r.threePortShare = Lerp(0.0, 0.5, t);
      return r;
  }
  return r;
}

// Returns the first puzzle that passes every check, or nothing after 200 attempts. `effort` may be
// null; otherwise its counters are added to, not reset.
std::optional<Puzzle> Generator::Generate(Difficulties set, const Recipe& recipe,
                                          PortableRandom& random, Effort* effort) {
  const bool emptiesAllowed = RuleOf(set) != PackRule::Invisible;
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (effort != nullptr) ++effort->attempts;
    Layout layout(set);
    ChooseElements(layout, recipe, random);
    // The same record must go to PlaceCrosses and GrowForest, or the forest would not know what
    // the crosses already link.
    UnionFind joined(layout.cells);
    PlaceCrosses(layout, recipe.crosses, joined, random);
    PlaceGreedyHouses(layout, recipe, random);
    GrowForest(layout, recipe, joined, random);
    // Houses are attached before stations are chosen, so that station placement and the soundness
    // check see the final degrees.
    if (!AttachGreedyHouses(layout, random) ||
        !PlaceStations(layout, recipe, emptiesAllowed, random) || !IsSound(layout)) {
      if (effort != nullptr) ++effort->unsound;
      continue;
    }

    // A 5 x 5 board allows 150 changes. The loop runs once more than that, so the result of the
    // last change is still solved and checked.
    const int maxPerturbations = 6 * layout.cells;
    for (int step = 0; step <= maxPerturbations; ++step) {
      const Puzzle puzzle = Build(layout);
      const Solver::Deduction deduction = Solver(puzzle).Deduce();
      // Adds one to the chosen counter. It also counts perturbations, which do not end the
      // attempt; the breaks beside the other calls do that.
      const auto fail = [&](int Effort::*reason) {
        if (effort != nullptr) ++(effort->*reason);
      };
      if (deduction.contradiction) {
        fail(&Effort::contradictions);
        break;
      }
      if (!deduction.solved) {
        // The step limit is tested first, so no change is made that would never be solved.
        if (step == maxPerturbations || !Perturb(layout, deduction.unresolved, random)) {
          fail(&Effort::stuck);
          break;
        }
        fail(&Effort::perturbations);
        continue;
      }
      // The rule checks come last, on a puzzle deduction has solved. An empty result means the
      // rule holds; anything else drops the layout without trying to rewire it.
      if (!LevelRules::PackRules(puzzle).empty()) {
        fail(&Effort::packRules);
        break;
      }
      Board board = puzzle.ToBoard();
      if (!LevelRules::StrictSolution(board).empty()) {
        fail(&Effort::notStrict);
        break;
      }
      if (!LevelRules::ScrambleLeavesItUnsolved(board).empty()) {
        fail(&Effort::solvedByScramble);
        break;
      }
      return puzzle;
    }
  }
  return std::nullopt;
}

// A weighted sum of the puzzle's contents and the work deduction needed, so `deduction` should
// come from this same puzzle. With 20 elements, 3 tees, 1 cross, no multi-port house, 2 trial
// eliminations and 3 sweeps it is 20 + 6 + 4 + 0 + 8 + 9 = 47.
int DifficultyOf(const Puzzle& puzzle, const Solver::Deduction& deduction) {
  const int tees = puzzle.CountOf(PieceKind::Tee);
  const int crosses = puzzle.CountOf(PieceKind::Cross);
  return puzzle.ElementCount() + 2 * tees + 4 * crosses + 3 * puzzle.MultiPortHouseCount() +
         4 * deduction.trialEliminations + 3 * deduction.sweeps;
}

}  // namespace sparkhollow::tools
