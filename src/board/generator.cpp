#include "board/generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

#include "board/level_rules.h"

namespace sparkhollow {
namespace {

constexpr SideMask kSides[4] = {kUp, kRight, kDown, kLeft};

double Lerp(double from, double to, double t) { return from + (to - from) * t; }

int Round(double value) { return static_cast<int>(std::lround(value)); }

template <typename T>
void Shuffle(std::vector<T>& items, PortableRandom& random) {
  for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
    std::swap(items[static_cast<std::size_t>(i)],
              items[static_cast<std::size_t>(random.Range(0, i))]);
  }
}

bool Chance(PortableRandom& random, double p) { return random.NextFloat() < p; }

// ---- Layout -------------------------------------------------------------------
//
// A level is laid out as a forest over the element squares: open sides are its edges. Every
// tree gets a station, the leaves become houses, the squares between become pieces by the sides
// they open. A cross joins two pairs of its neighbours, one pair per channel; a multi-port house
// hangs on two or three squares of the forest without joining them.

// The neighbour of every square by side index (up, right, down, left), -1 off the board: made
// once per board, since every step of the generator walks it.
using NeighbourTable = std::array<std::array<int, 4>, Solver::kMaxSize * Solver::kMaxSize>;

NeighbourTable MakeNeighbourTable(const Puzzle& shape) {
  NeighbourTable table{};
  for (int cell = 0; cell < shape.CellCount(); ++cell)
    table[static_cast<std::size_t>(cell)] = shape.Neighbours(cell);
  return table;
}

struct Layout {
  Puzzle shape;
  const NeighbourTable* neighbours;
  int cells = 0;
  std::vector<std::uint8_t> element, cross, greedy, station, pairing, ports;
  std::vector<SideMask> open;

  Layout(const Puzzle& empty, const NeighbourTable& table)
      : shape(empty), neighbours(&table), cells(shape.CellCount()) {
    const auto n = static_cast<std::size_t>(cells);
    element.assign(n, 0);
    cross.assign(n, 0);
    greedy.assign(n, 0);
    station.assign(n, 0);
    pairing.assign(n, 0);
    ports.assign(n, 0);
    open.assign(n, 0);
  }

  // The square beside `cell` on one side (a single side bit).
  int Next(int cell, SideMask side) const {
    return (*neighbours)[static_cast<std::size_t>(cell)]
                        [static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(side)))];
  }
  bool IsNode(int cell) const {
    const auto at = static_cast<std::size_t>(cell);
    return cell >= 0 && element[at] && !cross[at] && !greedy[at];
  }
  int Degree(int cell) const { return SideCount(open[static_cast<std::size_t>(cell)]); }
  int MaxDegree(int cell) const { return station[static_cast<std::size_t>(cell)] ? 4 : 3; }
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
    const SideMask from = Opposite(enteringSide);
    const auto at = static_cast<std::size_t>(crossCell);
    SideMask channel = CrossChannelSides(pairing[at], 0);
    if (!(channel & from)) channel = CrossChannelSides(pairing[at], 1);
    return Next(crossCell, static_cast<SideMask>(channel & ~from));
  }
};

struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(static_cast<std::size_t>(n)) {
    std::iota(parent.begin(), parent.end(), 0);
  }
  int Find(int x) {
    while (parent[static_cast<std::size_t>(x)] != x) {
      parent[static_cast<std::size_t>(x)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
      x = parent[static_cast<std::size_t>(x)];
    }
    return x;
  }
  bool Unite(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return false;
    parent[static_cast<std::size_t>(a)] = b;
    return true;
  }
};

void ChooseElements(Layout& layout, const Recipe& recipe, PortableRandom& random) {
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
    frontier[static_cast<std::size_t>(pick)] = frontier.back();
    frontier.pop_back();
    if (layout.element[static_cast<std::size_t>(cell)]) continue;
    layout.element[static_cast<std::size_t>(cell)] = 1;
    ++count;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      if (next >= 0 && !layout.element[static_cast<std::size_t>(next)]) frontier.push_back(next);
    }
  }
}

void PlaceCrosses(Layout& layout, int wanted, UnionFind& joined, PortableRandom& random) {
  if (wanted <= 0) return;
  std::vector<int> candidates;
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (!layout.element[static_cast<std::size_t>(cell)]) continue;
    bool surrounded = true;
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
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
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      // Crosses never touch, and no square is squeezed between more than two of them.
      clear = clear && !layout.cross[static_cast<std::size_t>(next)] && layout.Degree(next) < 2;
    }
    if (!clear) continue;
    const auto pairing = static_cast<std::uint8_t>(random.Range(0, 1));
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
    if (!joined.Unite(ends[1][0], ends[1][1])) continue;
    layout.cross[static_cast<std::size_t>(cell)] = 1;
    layout.pairing[static_cast<std::size_t>(cell)] = pairing;
    for (const SideMask side : kSides) layout.Join(cell, side);
    ++placed;
  }
}

void PlaceGreedyHouses(Layout& layout, const Recipe& recipe, PortableRandom& random) {
  if (recipe.greedyHouses <= 0) return;
  std::vector<int> candidates;
  for (int cell = 0; cell < layout.cells; ++cell) {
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
      clear = clear && !layout.cross[at] && !layout.greedy[at];
      if (layout.IsNode(next)) ++neighbours;
    }
    const int ports = Chance(random, recipe.threePortShare) ? 3 : 2;
    if (!clear || neighbours < ports + 1) continue;
    layout.greedy[static_cast<std::size_t>(cell)] = 1;
    layout.ports[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(ports);
    ++placed;
  }
}

// Grows trees over the node squares: from a random start, each step opens one side from a grown
// square to a new one, from the newest square with the recipe's walk chance (long lines) or from
// anywhere (branches). The frontier of sides that may open is kept as it grows: a side that can
// no longer open (its far square grown, or either end full) never can again, so it is dropped
// when a pick lands on it.
void GrowForest(Layout& layout, const Recipe& recipe, UnionFind& joined, PortableRandom& random) {
  const auto n = static_cast<std::size_t>(layout.cells);
  std::vector<std::uint8_t> grown(n, 0);
  // The node squares crosses already join, by the root of their set: a square grows with all of
  // them. Growing only ever joins an ungrown set to the grown tree, so these sets stay as made.
  std::vector<int> setOf(n, -1), nextInSet(n, -1), firstOfSet(n, -1);
  for (int cell = layout.cells - 1; cell >= 0; --cell) {
    if (!layout.IsNode(cell)) continue;
    const int root = joined.Find(cell);
    setOf[static_cast<std::size_t>(cell)] = root;
    nextInSet[static_cast<std::size_t>(cell)] = firstOfSet[static_cast<std::size_t>(root)];
    firstOfSet[static_cast<std::size_t>(root)] = cell;
  }
  struct Edge {
    int from;
    SideMask side;
  };
  std::vector<Edge> frontier;
  const auto canOpen = [&](int from, SideMask side) {
    if (layout.Degree(from) >= 3) return false;
    const int next = layout.Next(from, side);
    return layout.IsNode(next) && !grown[static_cast<std::size_t>(next)] && layout.Degree(next) < 3;
  };
  const auto growSet = [&](int cell) {
    const int first = firstOfSet[static_cast<std::size_t>(setOf[static_cast<std::size_t>(cell)])];
    for (int member = first; member >= 0; member = nextInSet[static_cast<std::size_t>(member)])
      grown[static_cast<std::size_t>(member)] = 1;
    for (int member = first; member >= 0; member = nextInSet[static_cast<std::size_t>(member)]) {
      for (const SideMask side : kSides) {
        if (canOpen(member, side)) frontier.push_back({member, side});
      }
    }
  };
  std::vector<int> starts;
  for (int cell = 0; cell < layout.cells; ++cell) {
    if (layout.IsNode(cell)) starts.push_back(cell);
  }
  Shuffle(starts, random);
  for (const int start : starts) {
    if (grown[static_cast<std::size_t>(start)]) continue;
    frontier.clear();
    growSet(start);
    int newest = start;
    while (true) {
      Edge fromNewest[4];
      int newestCount = 0;
      for (const SideMask side : kSides) {
        if (canOpen(newest, side)) fromNewest[newestCount++] = {newest, side};
      }
      Edge edge{};
      if (newestCount > 0 && Chance(random, recipe.walk)) {
        edge = fromNewest[random.Range(0, newestCount - 1)];
      } else {
        bool found = false;
        while (!frontier.empty()) {
          const auto pick =
              static_cast<std::size_t>(random.Range(0, static_cast<int>(frontier.size()) - 1));
          edge = frontier[pick];
          if (canOpen(edge.from, edge.side)) {
            found = true;
            break;
          }
          frontier[pick] = frontier.back();
          frontier.pop_back();
        }
        if (!found) break;
      }
      const int next = layout.Next(edge.from, edge.side);
      layout.Join(edge.from, edge.side);
      joined.Unite(edge.from, next);
      growSet(next);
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
    for (int k = 0; k < layout.ports[at]; ++k)
      layout.Join(cell, sides[static_cast<std::size_t>(k)]);
  }
  return true;
}

// The trees of the forest: for every node square its tree's number, -1 for others.
std::vector<int> Trees(const Layout& layout, int& count) {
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
      if ((layout.open[at] & side) && isHouse(layout.Next(cell, side))) return false;
    }
  }
  return true;
}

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
      puzzle.kinds[at] = PieceKind::Station;
    } else if (layout.greedy[at] || layout.Degree(cell) == 1) {
      puzzle.kinds[at] = PieceKind::House;
    } else if (layout.Degree(cell) == 3) {
      puzzle.kinds[at] = PieceKind::Tee;
    } else {
      const SideMask open = layout.open[at];
      puzzle.kinds[at] = open == (kUp | kDown) || open == (kLeft | kRight) ? PieceKind::Straight
                                                                           : PieceKind::Corner;
    }
  }
  return puzzle;
}

constexpr std::size_t kMaxCells = Solver::kMaxSize * Solver::kMaxSize;
using CellMarks = std::array<std::uint8_t, kMaxCells>;

// The node squares of the tree that `start` stands in, walking open sides (and through crosses)
// but never along `cut`, the side of `cutCell` being removed.
void Reach(const Layout& layout, int start, int cutCell, SideMask cut, CellMarks& seen) {
  seen.fill(0);
  const int cutOther = layout.Next(cutCell, cut);
  std::array<int, kMaxCells> stack;
  std::size_t size = 0;
  stack[size++] = start;
  seen[static_cast<std::size_t>(start)] = 1;
  while (size > 0) {
    const int cell = stack[--size];
    for (const SideMask side : kSides) {
      if (!(layout.open[static_cast<std::size_t>(cell)] & side)) continue;
      if ((cell == cutCell && side == cut) || (cell == cutOther && side == Opposite(cut))) continue;
      int next = layout.Next(cell, side);
      if (layout.cross[static_cast<std::size_t>(next)]) next = layout.ThroughCross(next, side);
      if (!layout.IsNode(next) || seen[static_cast<std::size_t>(next)]) continue;
      seen[static_cast<std::size_t>(next)] = 1;
      stack[size++] = next;
    }
  }
}

// The sides that can be cut on the forest's path from u to v (those between two node squares;
// a path may also pass through crosses), into `path`; none when they are in different trees.
void PathBetween(const Layout& layout, int u, int v, std::vector<std::pair<int, SideMask>>& path) {
  path.clear();
  std::array<int, kMaxCells> from;
  from.fill(-2);
  std::array<SideMask, kMaxCells> via{};
  std::array<int, kMaxCells> queue;
  std::size_t tail = 0;
  queue[tail++] = u;
  from[static_cast<std::size_t>(u)] = -1;
  for (std::size_t head = 0; head < tail && from[static_cast<std::size_t>(v)] == -2; ++head) {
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
      queue[tail++] = step;
    }
  }
  if (from[static_cast<std::size_t>(v)] == -2) return;
  for (int cell = v; from[static_cast<std::size_t>(cell)] >= 0;
       cell = from[static_cast<std::size_t>(cell)]) {
    if (via[static_cast<std::size_t>(cell)] != 0)
      path.emplace_back(from[static_cast<std::size_t>(cell)], via[static_cast<std::size_t>(cell)]);
  }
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
  std::vector<int> targets;
  for (const int cell : unresolved) {
    if (layout.IsNode(cell)) targets.push_back(cell);
    for (const SideMask side : kSides) {
      const int next = layout.Next(cell, side);
      if (layout.IsNode(next)) targets.push_back(next);
    }
  }
  if (targets.empty()) return false;
  const std::vector<SideMask> saved = layout.open;
  std::vector<std::pair<int, SideMask>> path, bridges;
  CellMarks half, other;
  for (int tries = 0; tries < 32; ++tries) {
    layout.open = saved;
    const int u =
        targets[static_cast<std::size_t>(random.Range(0, static_cast<int>(targets.size()) - 1))];
    const SideMask side = kSides[random.Range(0, 3)];
    const int v = layout.Next(u, side);
    if (!layout.IsNode(v) || v == u) continue;
    const auto open = static_cast<std::size_t>(u);
    if (!(layout.open[open] & side)) {
      // Open u towards v, then cut the loop somewhere else: the loop is the path from u to v.
      if (layout.Degree(u) >= layout.MaxDegree(u) || layout.Degree(v) >= layout.MaxDegree(v))
        continue;
      PathBetween(layout, u, v, path);
      layout.Join(u, side);
      if (!path.empty()) {
        const auto [cell, s] =
            path[static_cast<std::size_t>(random.Range(0, static_cast<int>(path.size()) - 1))];
        layout.Split(cell, s);
      }
    } else {
      // Cut u from v, then join the two halves again elsewhere.
      Reach(layout, u, u, side, half);
      if (half[static_cast<std::size_t>(v)]) continue;  // they stay joined another way
      Reach(layout, v, u, side, other);
      layout.Split(u, side);
      bridges.clear();
      for (int cell = 0; cell < layout.cells; ++cell) {
        if (!half[static_cast<std::size_t>(cell)] || layout.Degree(cell) >= layout.MaxDegree(cell))
          continue;
        for (const SideMask s : kSides) {
          const int next = layout.Next(cell, s);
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
  layout.open = saved;
  return false;
}

// ---- Stations that settle crosses ----------------------------------------------
//
// Both pairings of a cross open all four sides, so deduction tells them apart only by power: a
// pairing is ruled out when one of its channels ends in a group of pieces that touches no
// station. When crosses are all that is left unsettled, moving a station within its own tree
// (which keeps the level's forest and its lit trees) can give the wrong pairing of every such
// cross a dark group; a cheap group search finds such a move before deduction runs again.

// Walks the groups of pieces and cross channels joined by open sides, as the solver sees power:
// a group stops at houses and stations and is lit when it touches a station, or is left open when
// it reaches a cross deduction has not settled. One cross can be walked with its other pairing.
// Reuses its marks between walks, so it never allocates.
class GroupSearch {
 public:
  explicit GroupSearch(const Layout& layout) : layout_(layout) {}

  // Marks a cross as settled or not: a walk reaching an unsettled cross counts as lit.
  void SetUnsettled(int crossCell, bool unsettled) {
    unsettled_[static_cast<std::size_t>(crossCell)] = unsettled ? 1 : 0;
  }

  // True when the other pairing of `crossCell` leaves one of its channels in a dark group.
  bool WrongPairingGoesDark(int crossCell) {
    const auto wrong =
        static_cast<std::uint8_t>(1 - layout_.pairing[static_cast<std::size_t>(crossCell)]);
    return !Lit(crossCell, wrong, 0) || !Lit(crossCell, wrong, 1);
  }

  // The stations that alone light a group of the wrong pairing of `crossCell`: moving one of them
  // away is the only way a station move can darken that group.
  void SoleStations(int crossCell, std::vector<int>& into) {
    const auto wrong =
        static_cast<std::uint8_t>(1 - layout_.pairing[static_cast<std::size_t>(crossCell)]);
    for (int channel = 0; channel < 2; ++channel) {
      int sole = -1;
      if (Lit(crossCell, wrong, channel, &sole) && sole >= 0) into.push_back(sole);
    }
  }

 private:
  // Whether the group of channel `channel` of `crossCell`, turned to `pairing`, touches a station
  // (or is left open). With `sole`, the walk goes on to set it to the one station the group
  // touches, or -1 when it touches several or is left open.
  bool Lit(int crossCell, std::uint8_t pairing, int channel, int* sole = nullptr) {
    ++walk_;
    flipped_ = crossCell;
    flippedPairing_ = pairing;
    stackSize_ = 0;
    bool lit = false;
    Visit(crossCell, channel);
    while (stackSize_ > 0) {
      const auto [cell, unit] = stack_[static_cast<std::size_t>(--stackSize_)];
      const SideMask sides = SidesOf(cell, unit);
      for (const SideMask side : kSides) {
        if (!(sides & side)) continue;
        const int next = layout_.Next(cell, side);
        if (next < 0) continue;
        const auto at = static_cast<std::size_t>(next);
        if (!layout_.element[at] || IsHouse(next)) continue;
        // A cross deduction has not settled leaves the group open, as the solver sees it.
        const bool open = layout_.cross[at] && unsettled_[at] && next != flipped_;
        if (layout_.station[at] || open) {
          if (sole == nullptr) return true;
          if (open || (lit && *sole != next)) {
            *sole = -1;
            return true;
          }
          lit = true;
          *sole = next;
          continue;
        }
        int nextUnit = 0;
        if (layout_.cross[at]) {
          nextUnit = CrossChannelSides(PairingOf(next), 0) & Opposite(side) ? 0 : 1;
        }
        Visit(next, nextUnit);
      }
    }
    return lit;
  }

  bool IsHouse(int cell) const {
    const auto at = static_cast<std::size_t>(cell);
    return layout_.greedy[at] ||
           (!layout_.cross[at] && !layout_.station[at] && layout_.Degree(cell) == 1);
  }
  std::uint8_t PairingOf(int cell) const {
    return cell == flipped_ ? flippedPairing_ : layout_.pairing[static_cast<std::size_t>(cell)];
  }
  SideMask SidesOf(int cell, int unit) const {
    if (layout_.cross[static_cast<std::size_t>(cell)])
      return CrossChannelSides(PairingOf(cell), unit);
    return layout_.open[static_cast<std::size_t>(cell)];
  }
  void Visit(int cell, int unit) {
    std::uint32_t& mark = seen_[static_cast<std::size_t>(2 * cell + unit)];
    if (mark == walk_) return;
    mark = walk_;
    stack_[static_cast<std::size_t>(stackSize_++)] = {cell, unit};
  }

  static constexpr std::size_t kUnits = 2 * Solver::kMaxSize * Solver::kMaxSize;
  const Layout& layout_;
  std::array<std::uint32_t, kUnits> seen_{};
  std::array<std::uint8_t, Solver::kMaxSize * Solver::kMaxSize> unsettled_{};
  std::array<std::pair<int, int>, kUnits> stack_{};
  int stackSize_ = 0;
  std::uint32_t walk_ = 0;
  int flipped_ = -1;
  std::uint8_t flippedPairing_ = 0;
};

bool BesideStation(const Layout& layout, int cell) {
  for (const SideMask side : kSides) {
    if ((layout.open[static_cast<std::size_t>(cell)] & side) &&
        layout.station[static_cast<std::size_t>(layout.Next(cell, side))])
      return true;
  }
  return false;
}

// Moves one station within its tree so that the wrong pairing of as many of `crosses` as it can
// goes dark, stopping at the first move that darkens them all; false when no move darkens more
// than the stations as they stand.
bool MoveStationForCrosses(Layout& layout, const std::vector<int>& crosses,
                           PortableRandom& random) {
  GroupSearch search(layout);
  // How many of the crosses deduction would settle: each one whose wrong pairing goes dark
  // settles, which may darken another's in the next round.
  std::vector<std::uint8_t> settled(crosses.size());
  const auto darkened = [&] {
    std::fill(settled.begin(), settled.end(), 0);
    for (const int cross : crosses) search.SetUnsettled(cross, true);
    int count = 0;
    for (bool progress = true; progress;) {
      progress = false;
      for (std::size_t i = 0; i < crosses.size(); ++i) {
        if (settled[i] || !search.WrongPairingGoesDark(crosses[i])) continue;
        settled[i] = 1;
        search.SetUnsettled(crosses[i], false);
        ++count;
        progress = true;
      }
    }
    return count;
  };
  int best = darkened();
  if (best == static_cast<int>(crosses.size())) return false;
  // Only a station that alone lights a group of some wrong pairing is worth moving.
  std::vector<int> movable;
  for (const int cross : crosses) search.SoleStations(cross, movable);
  // A station open on all four sides cannot become anything else.
  std::erase_if(movable, [&](int cell) { return layout.Degree(cell) == 4; });
  if (movable.empty()) return false;
  std::sort(movable.begin(), movable.end());
  movable.erase(std::unique(movable.begin(), movable.end()), movable.end());
  int treeCount = 0;
  const std::vector<int> tree = Trees(layout, treeCount);
  std::vector<std::pair<int, int>> moves;  // from a station to a square of its tree
  for (const int from : movable) {
    for (int to = 0; to < layout.cells; ++to) {
      if (layout.IsNode(to) && !layout.station[static_cast<std::size_t>(to)] &&
          tree[static_cast<std::size_t>(to)] == tree[static_cast<std::size_t>(from)])
        moves.emplace_back(from, to);
    }
  }
  Shuffle(moves, random);
  // Most layouts have no such move at all: a few tries find one when there is, and past them the
  // search costs more than the edge changes that reshape the trees instead.
  constexpr int kTries = 6;
  int bestFrom = -1;
  int bestTo = -1;
  int tries = 0;
  for (const auto& [from, to] : moves) {
    if (tries == kTries || best == static_cast<int>(crosses.size())) break;
    layout.station[static_cast<std::size_t>(from)] = 0;
    if (!BesideStation(layout, to)) {
      ++tries;
      layout.station[static_cast<std::size_t>(to)] = 1;
      const int count = darkened();
      if (count > best && IsSound(layout)) {
        best = count;
        bestFrom = from;
        bestTo = to;
      }
      layout.station[static_cast<std::size_t>(to)] = 0;
    }
    layout.station[static_cast<std::size_t>(from)] = 1;
  }
  if (bestFrom < 0) return false;
  layout.station[static_cast<std::size_t>(bestFrom)] = 0;
  layout.station[static_cast<std::size_t>(bestTo)] = 1;
  return true;
}

// Crosses on a No-borders or Invisible board: none to two on 5 x 5, one to three on 7 x 7, two to
// five on 9 x 9, rising over the set.
int RisingCrosses(int size, double t) {
  const int first = size == 5 ? 0 : size == 7 ? 1 : 2;
  const int last = size == 5 ? 2 : size == 7 ? 3 : 5;
  return Round(Lerp(first, last, t));
}

}  // namespace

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
      r.stations = size == 5 ? 1 + Round(t) : 1 + Round(t * (size == 7 ? 1 : 2));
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
      r.greedyHouses = Round(Lerp(2, size == 5 ? 4 : size == 7 ? 5 : 7, t));
      r.threePortShare = Lerp(0.0, 0.5, t);
      return r;
  }
  return r;
}

std::optional<Puzzle> Generator::Generate(Difficulties set, const Recipe& recipe,
                                          PortableRandom& random, Effort* effort) {
  const bool emptiesAllowed = RuleOf(set) != PackRule::Invisible;
  const Puzzle empty = Puzzle::ForSet(set);
  const NeighbourTable neighbours = MakeNeighbourTable(empty);
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (effort != nullptr) ++effort->attempts;
    Layout layout(empty, neighbours);
    ChooseElements(layout, recipe, random);
    UnionFind joined(layout.cells);
    PlaceCrosses(layout, recipe.crosses, joined, random);
    PlaceGreedyHouses(layout, recipe, random);
    GrowForest(layout, recipe, joined, random);
    if (!AttachGreedyHouses(layout, random) ||
        !PlaceStations(layout, recipe, emptiesAllowed, random) || !IsSound(layout)) {
      if (effort != nullptr) ++effort->unsound;
      continue;
    }

    // A layout whose changes stop bringing deduction closer is given up for a fresh one: that
    // costs less than changing it on, and keeps every board quick to make.
    const int maxPerturbations = 6 * layout.cells;
    constexpr int kStepsWithoutProgress = 8;
    std::size_t fewestUnresolved = static_cast<std::size_t>(layout.cells);
    int sinceProgress = 0;
    for (int step = 0; step <= maxPerturbations; ++step) {
      const Puzzle puzzle = Build(layout);
      const Solver::Deduction deduction = Solver(puzzle).Deduce();
      const auto fail = [&](int Effort::*reason) {
        if (effort != nullptr) ++(effort->*reason);
      };
      if (deduction.contradiction) {
        fail(&Effort::contradictions);
        break;
      }
      if (!deduction.solved && deduction.unresolved.size() < fewestUnresolved) {
        fewestUnresolved = deduction.unresolved.size();
        sinceProgress = 0;
      } else if (!deduction.solved && ++sinceProgress > kStepsWithoutProgress) {
        fail(&Effort::stuck);
        break;
      }
      if (!deduction.solved) {
        const bool onlyCrosses = std::all_of(
            deduction.unresolved.begin(), deduction.unresolved.end(),
            [&](int cell) { return layout.cross[static_cast<std::size_t>(cell)] != 0; });
        if (step < maxPerturbations && onlyCrosses &&
            MoveStationForCrosses(layout, deduction.unresolved, random)) {
          fail(&Effort::perturbations);
          continue;
        }
        if (step == maxPerturbations || !Perturb(layout, deduction.unresolved, random)) {
          fail(&Effort::stuck);
          break;
        }
        fail(&Effort::perturbations);
        continue;
      }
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
      if (effort != nullptr) effort->deduction = deduction;
      return puzzle;
    }
  }
  return std::nullopt;
}

int DifficultyOf(const Puzzle& puzzle, const Solver::Deduction& deduction) {
  const int tees = puzzle.CountOf(PieceKind::Tee);
  const int crosses = puzzle.CountOf(PieceKind::Cross);
  return puzzle.ElementCount() + 2 * tees + 4 * crosses + 3 * puzzle.MultiPortHouseCount() +
         4 * deduction.trialEliminations + 3 * deduction.sweeps;
}

}  // namespace sparkhollow
