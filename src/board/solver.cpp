/*
 * Solves a puzzle by keeping, for each square, a bit set of the orientations still possible and
 * removing those that cannot fit. The constructor removes what the surroundings forbid, Start
 * spreads that over the board, and Settle repeats the spreading after each change and then looks
 * for groups no station can light. Deduce removes orientations whose trial fails, while Search
 * branches on copies of the sets. Settle and its helpers write to shared scratch members even
 * though they are const, so one Solver must not be used from two threads at once.
 */
#include "board/solver.h"

#include <bit>

namespace sparkhollow {
namespace {

constexpr SideMask kSideBits[4] = {kUp, kRight, kDown, kLeft};

// Sides are numbered clockwise from up, so two steps on is the side across: right (1) gives left
// (3), and left (3) gives 5 & 3 = 1.
constexpr int OppositeIndex(int side) { return (side + 2) & 3; }

// Subtracting 1 and masking clears the lowest set bit, so nothing is left when there was just one:
// 0100 & 0011 is 0, but 0110 & 0101 is 0100.
bool IsSingle(std::uint8_t domain) { return domain != 0 && (domain & (domain - 1)) == 0; }

// Meaningful only for a domain that passes IsSingle: 0100 gives orientation 2.
int OnlyOrientation(std::uint8_t domain) { return std::countr_zero(domain); }

bool Conducts(PieceKind kind) {
  return kind == PieceKind::Straight || kind == PieceKind::Corner || kind == PieceKind::Tee ||
         kind == PieceKind::Cross;
}

// The orientation tables of every mask of open sides (index 0 to 15) and of the cross
// (index 16), made once.
const std::array<Solver::Orientations, 17>& OrientationTables() {
  static const std::array<Solver::Orientations, 17> tables = [] {
    std::array<Solver::Orientations, 17> all{};
    for (int index = 0; index < 17; ++index) {
      Solver::Orientations& o = all[static_cast<std::size_t>(index)];
      if (index == 16) {
        // Both pairings of a cross open every side; which corners they join is what differs.
        o.count = 2;
        // As both orientations open the same sides, Propagate can never choose between them. Only
        // the search for dead groups tells one pairing from the other.
        o.sides[0] = o.sides[1] = 0xF;
      } else {
        SideMask turned = static_cast<SideMask>(index);
        for (int turns = 0; turns < 4; ++turns) {
          bool seen = false;
          for (int i = 0; i < o.count; ++i)
            seen = seen || o.sides[static_cast<std::size_t>(i)] == turned;
          // Repeated masks are dropped so that each orientation bit means a different position. A
          // straight piece turns from left-right to up-down and back, which leaves 2 orientations;
          // a corner keeps 4, and a mask of no sides or all sides keeps 1.
          if (!seen) o.sides[static_cast<std::size_t>(o.count++)] = turned;
          turned = TurnCounterClockwise(turned);
        }
      }
      for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < o.count; ++i) {
          if (o.sides[static_cast<std::size_t>(i)] & kSideBits[side])
            o.opening[static_cast<std::size_t>(side)] |= static_cast<std::uint8_t>(1u << i);
        }
      }
      for (int domain = 1; domain < 16; ++domain) {
        SideMask any = 0;
        SideMask every = 0xF;
        for (int i = 0; i < o.count; ++i) {
          if (!(domain & (1 << i))) continue;
          any |= o.sides[static_cast<std::size_t>(i)];
          every &= o.sides[static_cast<std::size_t>(i)];
        }
        o.anyOpen[static_cast<std::size_t>(domain)] = any;
        // A set holding only bits past count visits no orientation and would leave every at 0xF.
        // The test keeps allOpen within anyOpen.
        o.allOpen[static_cast<std::size_t>(domain)] = any == 0 ? 0 : every;
      }
    }
    return all;
  }();
  return tables;
}

}  // namespace

// The per-square arrays are fixed at kMaxCells, so the puzzle's side must not exceed kMaxSize.
Solver::Solver(const Puzzle& puzzle) : puzzle_(puzzle), cells_(puzzle.CellCount()) {
  const auto& tables = OrientationTables();
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    neighbours_[at] = puzzle.Neighbours(cell);
    const PieceKind kind = puzzle.kinds[at];
    if (kind == PieceKind::Empty) continue;
    // Houses and stations take their shape from their sides, since their kind alone does not tell
    // how many ports they have. Other pieces start from the base shape, so the solution stored in
    // the puzzle does not influence the solver.
    const std::size_t index = kind == PieceKind::Cross ? 16
                              : kind == PieceKind::House || kind == PieceKind::Station
                                  ? puzzle.sides[at]
                                  : BaseSides(kind);
    turns_[at] = &tables[index];
  }

  // Sides that can never open: off the board, into an empty square, between two houses.
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] == nullptr) continue;
    // One bit per orientation: a count of 2 gives 0011 and a count of 4 gives 1111.
    auto domain = static_cast<std::uint8_t>((1u << turns_[at]->count) - 1);
    for (int side = 0; side < 4; ++side) {
      const int next = neighbours_[at][static_cast<std::size_t>(side)];
      const bool closed = next < 0 || turns_[static_cast<std::size_t>(next)] == nullptr ||
                          (puzzle.kinds[at] == PieceKind::House &&
                           puzzle.kinds[static_cast<std::size_t>(next)] == PieceKind::House);
      // A corner's orientations are up-right, up-left, down-left and right-down, as bits 0 to 3.
      // In the top left square of a board that does not wrap, the closed upper side removes bits 0
      // and 1 and the closed left side bits 1 and 2, leaving 1000, right-down.
      if (closed)
        domain &= static_cast<std::uint8_t>(~turns_[at]->opening[static_cast<std::size_t>(side)]);
    }
    start_[at] = domain;
  }
  changed_.reserve(static_cast<std::size_t>(4 * kMaxCells));
  stack_.reserve(static_cast<std::size_t>(2 * kMaxCells));
}

// ---- Local consistency --------------------------------------------------------

bool Solver::Propagate(Domains& domains, std::vector<int>& queue, int unknown) const {
  // The queued squares were narrowed by the caller, so HasDeadGroup must look at them as well as
  // at those narrowed here.
  changed_.insert(changed_.end(), queue.begin(), queue.end());
  while (!queue.empty()) {
    const int cell = queue.back();
    queue.pop_back();
    const auto at = static_cast<std::size_t>(cell);
    const Orientations& turns = *turns_[at];
    const SideMask any = turns.anyOpen[domains[at]];
    const SideMask all = turns.allOpen[domains[at]];
    for (int side = 0; side < 4; ++side) {
      const int next = neighbours_[at][static_cast<std::size_t>(side)];
      if (next < 0 || next == unknown) continue;
      const auto nextAt = static_cast<std::size_t>(next);
      const Orientations* nextTurns = turns_[nextAt];
      if (nextTurns == nullptr) continue;
      const std::uint8_t opening =
          nextTurns->opening[static_cast<std::size_t>(OppositeIndex(side))];
      std::uint8_t allowed = 0xF;
      // A side open in all remaining orientations forces the neighbour to open back, and one open
      // in none forces it shut; otherwise nothing is learnt. For example, a corner to the right of
      // a settled left-right straight must open left, which keeps 0110.
      if (all & kSideBits[side]) {
        allowed = opening;
      } else if (!(any & kSideBits[side])) {
        allowed = static_cast<std::uint8_t>(~opening);
      }
      const std::uint8_t narrowed = domains[nextAt] & allowed;
      if (narrowed == domains[nextAt]) continue;
      // The queue and domains are left half processed here. Callers refill the queue before using
      // it again and abandon these domains.
      if (narrowed == 0) return false;
      domains[nextAt] = narrowed;
      // Each push follows the loss of at least one orientation bit, so the loop must end.
      queue.push_back(next);
      changed_.push_back(next);
    }
  }
  return true;
}

// ---- Power ------------------------------------------------------------------
//
// A group is a set of settled pieces (and cross channels) joined by open sides. Power never
// passes through a house or a station, so a group is lit exactly when it touches a station. A
// settled group that is closed on every side and touches none can never be lit. A group can only
// have become dead through a square whose orientations just changed, so only those are looked at.

bool Solver::HasDeadGroup(const Domains& domains) const {
  // Which walk reached each unit (a piece, or one channel of a cross: unit 1 is a cross's second
  // channel). Every walk of this call before the current one ended in a lit or open group, so
  // reaching a unit an earlier walk reached means the current group is not dead either. The
  // numbers go on from call to call, so the marks never need clearing.
  auto& walkOf = walkOf_;
  // A call starts at most one walk per unit, 2 * 81 = 162, and the 255 numbers kept free above
  // this bound hold them all. Without the reset the counter could wrap and old marks would look
  // new.
  if (walks_ > 0xFFFFFF00u) {
    for (auto& unit : walkOf) unit = {0, 0};
    walks_ = 0;
  }
  // Marks below this number come from earlier calls and count as unvisited.
  const std::uint32_t firstWalk = walks_ + 1;
  std::uint32_t& walk = walks_;
  for (const int start : changed_) {
    const auto startAt = static_cast<std::size_t>(start);
    // An unsettled start has no fixed sides to follow, and its group is still open.
    if (!Conducts(puzzle_.kinds[startAt]) || !IsSingle(domains[startAt])) continue;
    const int channels = puzzle_.kinds[startAt] == PieceKind::Cross ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel) {
      if (walkOf[startAt][static_cast<std::size_t>(channel)] >= firstWalk) continue;
      ++walk;
      walkOf[startAt][static_cast<std::size_t>(channel)] = walk;
      stack_.assign(1, {start, channel});
      bool alive = false;
      while (!stack_.empty() && !alive) {
        const auto [cell, unit] = stack_.back();
        stack_.pop_back();
        const auto at = static_cast<std::size_t>(cell);
        const int orientation = OnlyOrientation(domains[at]);
        const SideMask sides = puzzle_.kinds[at] == PieceKind::Cross
                                   ? CrossChannelSides(static_cast<std::uint8_t>(orientation), unit)
                                   : turns_[at]->sides[static_cast<std::size_t>(orientation)];
        for (int side = 0; side < 4 && !alive; ++side) {
          if (!(sides & kSideBits[side])) continue;
          const int next = neighbours_[at][static_cast<std::size_t>(side)];
          if (next < 0) continue;
          const auto nextAt = static_cast<std::size_t>(next);
          const PieceKind kind = puzzle_.kinds[nextAt];
          if (kind == PieceKind::House) continue;
          // A station lights the group; an unsettled neighbour leaves it open.
          if (kind == PieceKind::Station || !IsSingle(domains[nextAt])) {
            alive = true;
            continue;
          }
          std::size_t nextUnit = 0;
          if (kind == PieceKind::Cross) {
            const auto pairing = static_cast<std::uint8_t>(OnlyOrientation(domains[nextAt]));
            // Picks the channel that holds the side power enters by. Moving right into a cross of
            // pairing 0 enters by its left side, which is not in channel 0 (up-right), so the walk
            // goes on in channel 1.
            nextUnit = CrossChannelSides(pairing, 0) & kSideBits[OppositeIndex(side)] ? 0 : 1;
          }
          const std::uint32_t seen = walkOf[nextAt][nextUnit];
          if (seen == walk) continue;
          if (seen >= firstWalk) {
            alive = true;
            continue;
          }
          walkOf[nextAt][nextUnit] = walk;
          stack_.emplace_back(next, static_cast<int>(nextUnit));
        }
      }
      // The walk ran out of squares without meeting a station or an open end, so this group stays
      // dark.
      if (!alive) return true;
    }
  }
  return false;
}

// The order matters. Clearing changed_ drops squares left from the previous trial, and
// HasDeadGroup follows open sides without checking that the neighbour opens back, which holds only
// after Propagate has succeeded.
bool Solver::Settle(Domains& domains, std::vector<int>& queue, int unknown) const {
  changed_.clear();
  return Propagate(domains, queue, unknown) && !HasDeadGroup(domains);
}

bool Solver::Start(Domains& domains) const {
  domains = start_;
  std::vector<int> queue;
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] == nullptr) continue;
    if (start_[at] == 0) return false;
    // Every piece is queued because start_ has not been propagated yet; this also makes the dead
    // group check cover the whole board.
    queue.push_back(cell);
  }
  return Settle(domains, queue);
}

// ---- Deduction ----------------------------------------------------------------

Solver::Deduction Solver::Deduce() {
  Deduction result;
  Domains domains;
  if (!Start(domains)) {
    result.contradiction = true;
    return result;
  }
  std::vector<int> queue;
  while (true) {
    bool settled = true;
    bool progress = false;
    for (int cell = 0; cell < cells_; ++cell) {
      const auto at = static_cast<std::size_t>(cell);
      if (turns_[at] == nullptr || IsSingle(domains[at])) continue;
      settled = false;
      for (int o = 0; o < turns_[at]->count; ++o) {
        const auto bit = static_cast<std::uint8_t>(1u << o);
        if (!(domains[at] & bit)) continue;
        // The trial works on a copy, so a failed attempt costs the real domains only the one
        // orientation removed below.
        Domains trial = domains;
        trial[at] = bit;
        queue.assign(1, cell);
        if (Settle(trial, queue)) continue;
        // Turning this square that way leads to a contradiction: it cannot be its angle.
        domains[at] &= static_cast<std::uint8_t>(~bit);
        ++result.trialEliminations;
        progress = true;
        queue.assign(1, cell);
        if (domains[at] == 0 || !Settle(domains, queue)) {
          result.contradiction = true;
          return result;
        }
      }
    }
    // True only when a whole round met no open square, so the round that settles the last one is
    // followed by one more that confirms it. Sweeps counts just the rounds with progress: 0 when
    // Start settles everything, 2 when the last square falls in the second round.
    if (settled) {
      result.solved = true;
      return result;
    }
    // Another round would repeat the same trials on the same domains.
    if (!progress) break;
    ++result.sweeps;
  }
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] != nullptr && !IsSingle(domains[at])) result.unresolved.push_back(cell);
  }
  return result;
}

// ---- Counting -----------------------------------------------------------------

Solver::Count Solver::CountSolutions(int limit) {
  Count count;
  Domains domains;
  // When Start fails, the count stays at zero solutions and zero nodes.
  if (Start(domains)) Search(domains, limit, count);
  return count;
}

void Solver::Search(const Domains& domains, int limit, Count& count) const {
  ++count.nodes;
  int branch = -1;
  // One more than the 4 orientations a square can have, so the first open square is always taken.
  // Later ones replace it only with fewer options, which keeps the search tree narrow.
  int fewest = 5;
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] == nullptr || IsSingle(domains[at])) continue;
    const int options = std::popcount(domains[at]);
    if (options < fewest) {
      fewest = options;
      branch = cell;
    }
  }
  if (branch < 0) {
    // With no open square left, these domains have already passed Settle and are a solution. The
    // value before the increment is 0 only for the first one.
    if (count.solutions++ == 0) count.first = Solution(domains);
    return;
  }
  const auto at = static_cast<std::size_t>(branch);
  std::vector<int> queue;
  // The count is shared by the whole recursion, so reaching the limit stops the loops at every
  // depth. Branches hold this square at different orientations, so no solution is counted twice.
  for (int o = 0; o < turns_[at]->count && count.solutions < limit; ++o) {
    const auto bit = static_cast<std::uint8_t>(1u << o);
    if (!(domains[at] & bit)) continue;
    Domains next = domains;
    next[at] = bit;
    queue.assign(1, branch);
    if (Settle(next, queue)) Search(next, limit, count);
  }
}

// Needs every piece settled to one orientation, as Search ensures.
Puzzle Solver::Solution(const Domains& domains) const {
  Puzzle solution = puzzle_;
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] == nullptr) continue;
    const int orientation = OnlyOrientation(domains[at]);
    solution.sides[at] = turns_[at]->sides[static_cast<std::size_t>(orientation)];
    // A cross's orientation number is its pairing, as HasDeadGroup also assumes; its sides are 0xF
    // either way.
    if (solution.kinds[at] == PieceKind::Cross)
      solution.pairing[at] = static_cast<std::uint8_t>(orientation);
  }
  return solution;
}

}  // namespace sparkhollow
