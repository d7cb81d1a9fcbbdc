/*
 * Finds how a puzzle's pieces can be turned by narrowing, for each square, a small bit set of the
 * orientations still possible. The constructor works out what each orientation opens and the sets
 * to start from; Settle then spreads constraints between neighbours and rejects settled groups
 * that no station can light. Deduce tries single orientations on a copy and drops those that fail,
 * while CountSolutions branches recursively on whatever is still undecided. Bit o of a set stands
 * for entry o of orientations_ throughout. Working sets travel as arguments, so the members stay
 * unchanged after construction.
 */
#include "solver.h"

#include <bit>

namespace sparkhollow::tools {
namespace {

// The order must match the side indexes used in neighbours_ and opensSide_, and OppositeIndex
// needs opposite sides to be two apart.
constexpr SideMask kSideBits[4] = {kUp, kRight, kDown, kLeft};

// The mask wraps the index round: left is 3, and (3 + 2) & 3 = 1, which is right.
constexpr int OppositeIndex(int side) { return (side + 2) & 3; }

// Subtracting 1 and masking clears the lowest set bit, so nothing is left when there was just one:
// 0b0100 & 0b0011 = 0. An empty set does not count as single.
bool IsSingle(std::uint8_t domain) { return domain != 0 && (domain & (domain - 1)) == 0; }

// Needs a set with exactly one bit: 0b0100 gives orientation 2. An empty set would give 8, which
// is no orientation.
int OnlyOrientation(std::uint8_t domain) { return std::countr_zero(domain); }

bool Conducts(PieceKind kind) {
  return kind == PieceKind::Straight || kind == PieceKind::Corner || kind == PieceKind::Tee ||
         kind == PieceKind::Cross;
}

}  // namespace

// The turns already in the puzzle do not affect the result: links start from their base shape and
// a cross's pairing is not read. For houses and stations `sides` supplies the arrangement of
// ports, which is then turned like any other piece.
Solver::Solver(const Puzzle& puzzle) : puzzle_(puzzle), cells_(puzzle.CellCount()) {
  const auto count = static_cast<std::size_t>(cells_);
  neighbours_.resize(count);
  orientations_.resize(count);
  orientationCount_.assign(count, 0);
  opensSide_.resize(count);
  anyOpen_.resize(count);
  allOpen_.resize(count);
  start_.assign(count, 0);

  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    for (int side = 0; side < 4; ++side) {
      neighbours_[at][static_cast<std::size_t>(side)] = puzzle.Neighbour(cell, kSideBits[side]);
    }
    const PieceKind kind = puzzle.kinds[at];
    int n = 0;
    if (kind == PieceKind::Cross) {
      // Both pairings open every side; which corners they join is what differs.
      orientations_[at][0] = orientations_[at][1] = 0xF;
      // The orientation number of a cross is also its pairing; HasDeadGroup and Solution rely on
      // that.
      n = 2;
    } else if (kind != PieceKind::Empty) {
      SideMask turned = kind == PieceKind::House || kind == PieceKind::Station ? puzzle.sides[at]
                                                                               : BaseSides(kind);
      // Turns that look the same are kept once: a straight has 2 orientations, a corner 4, a house
      // with four ports 1. Duplicates would stop a square from ever counting as settled and would
      // make CountSolutions count the same picture twice.
      for (int turns = 0; turns < 4; ++turns) {
        bool seen = false;
        for (int i = 0; i < n; ++i)
          seen = seen || orientations_[at][static_cast<std::size_t>(i)] == turned;
        if (!seen) orientations_[at][static_cast<std::size_t>(n++)] = turned;
        turned = TurnCounterClockwise(turned);
      }
    }
    orientationCount_[at] = static_cast<std::uint8_t>(n);
    // For a corner, orientations 0 to 3 open up-right, left-up, down-left and right-down, so the
    // set that opens up is 0b0011 and the set that opens right is 0b1001.
    for (int side = 0; side < 4; ++side) {
      std::uint8_t opening = 0;
      for (int o = 0; o < n; ++o) {
        if (orientations_[at][static_cast<std::size_t>(o)] & kSideBits[side]) opening |= 1u << o;
      }
      opensSide_[at][static_cast<std::size_t>(side)] = opening;
    }
    // Every possible set is tabulated so that Propagate needs only lookups. For a corner with
    // 0b0011 left, some orientation opens up, right or left, but both open up, so `any` holds
    // three sides and `all` holds only up.
    for (int domain = 0; domain < 16; ++domain) {
      SideMask any = 0;
      SideMask all = 0xF;
      for (int o = 0; o < n; ++o) {
        if (!(domain & (1 << o))) continue;
        any |= orientations_[at][static_cast<std::size_t>(o)];
        all &= orientations_[at][static_cast<std::size_t>(o)];
      }
      anyOpen_[at][static_cast<std::size_t>(domain)] = any;
      allOpen_[at][static_cast<std::size_t>(domain)] = domain == 0 ? 0 : all;
    }
  }

  // Sides that can never open: off the board, into an empty square, between two houses.
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    // An empty square keeps a start set of 0. That is no contradiction, so code that reads a 0
    // must check orientationCount_ first.
    if (puzzle.kinds[at] == PieceKind::Empty) continue;
    // One bit for each orientation: 4 give 0b1111 and 2 give 0b0011.
    std::uint8_t domain = static_cast<std::uint8_t>((1u << orientationCount_[at]) - 1);
    for (int side = 0; side < 4; ++side) {
      const int next = neighbours_[at][static_cast<std::size_t>(side)];
      const bool closed = next < 0 ||
                          puzzle.kinds[static_cast<std::size_t>(next)] == PieceKind::Empty ||
                          (puzzle.kinds[at] == PieceKind::House &&
                           puzzle.kinds[static_cast<std::size_t>(next)] == PieceKind::House);
      // A corner at the top left of a board without wrapping loses 0b0011 for up and 0b0110 for
      // left, which leaves 0b1000, right-down. A cross beside a closed side loses both
      // orientations and ends at 0, which Deduce and CountSolutions treat as having no solution.
      if (closed)
        domain &= static_cast<std::uint8_t>(~opensSide_[at][static_cast<std::size_t>(side)]);
    }
    start_[at] = domain;
  }
}

SideMask Solver::SidesOf(int cell, int orientation) const {
  return orientations_[static_cast<std::size_t>(cell)][static_cast<std::size_t>(orientation)];
}

// ---- Local consistency --------------------------------------------------------

bool Solver::Propagate(Domains& domains, std::vector<int>& queue, std::vector<int>& changed) const {
  // The queued squares count as changed too, since the caller may just have fixed one. They are
  // copied now because the loop empties the queue.
  changed.insert(changed.end(), queue.begin(), queue.end());
  // The loop ends because a square is queued again only after losing at least one of its four bits
  // at most.
  while (!queue.empty()) {
    const int cell = queue.back();
    queue.pop_back();
    const auto at = static_cast<std::size_t>(cell);
    const std::uint8_t domain = domains[at];
    const SideMask any = anyOpen_[at][domain];
    const SideMask all = allOpen_[at][domain];
    for (int side = 0; side < 4; ++side) {
      const int next = neighbours_[at][static_cast<std::size_t>(side)];
      if (next < 0) continue;
      const auto nextAt = static_cast<std::size_t>(next);
      if (orientationCount_[nextAt] == 0) continue;
      const std::uint8_t opening =
          opensSide_[nextAt][static_cast<std::size_t>(OppositeIndex(side))];
      std::uint8_t allowed = 0xF;
      // If every orientation left here opens the side, the neighbour must open back; if none does,
      // the neighbour must stay closed there; otherwise nothing follows yet. When this square
      // surely opens right, a corner beside it must open left, so 0b1111 shrinks to 0b0110.
      if (all & kSideBits[side]) {
        allowed = opening;
      } else if (!(any & kSideBits[side])) {
        allowed = static_cast<std::uint8_t>(~opening);
      }
      const std::uint8_t narrowed = domains[nextAt] & allowed;
      if (narrowed == domains[nextAt]) continue;
      // Failure leaves the sets half narrowed and the queue possibly not empty. Callers give up
      // those sets and refill the queue with assign before using it again.
      if (narrowed == 0) return false;
      domains[nextAt] = narrowed;
      queue.push_back(next);
      changed.push_back(next);
    }
  }
  return true;
}

// ---- Power ------------------------------------------------------------------
//
// A group is a set of settled pieces (and cross channels) joined by open sides. Power never
// passes through a house or a station, so a group is lit exactly when it touches a station. A
// settled group that is closed on every side and touches none can never be lit.

bool Solver::HasDeadGroup(const Domains& domains, const std::vector<int>& seeds) const {
  // Two channels per square: bit 0 the piece (or a cross's first channel), bit 1 the second.
  std::vector<std::uint8_t> visited(static_cast<std::size_t>(cells_), 0);
  std::vector<std::pair<int, int>> stack;
  for (const int start : seeds) {
    const auto startAt = static_cast<std::size_t>(start);
    // Unsettled squares cannot be followed, and houses and stations do not pass power on, so none
    // of them starts a group.
    if (!Conducts(puzzle_.kinds[startAt]) || !IsSingle(domains[startAt])) continue;
    const int channels = puzzle_.kinds[startAt] == PieceKind::Cross ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel) {
      if (visited[startAt] & (1u << channel)) continue;
      visited[startAt] |= static_cast<std::uint8_t>(1u << channel);
      stack.assign(1, {start, channel});
      bool lit = false;
      bool open = false;
      while (!stack.empty()) {
        const auto [cell, unit] = stack.back();
        stack.pop_back();
        const auto at = static_cast<std::size_t>(cell);
        // Only settled squares are ever pushed, so exactly one bit is set here.
        const int orientation = OnlyOrientation(domains[at]);
        const SideMask sides = puzzle_.kinds[at] == PieceKind::Cross
                                   ? CrossChannelSides(static_cast<std::uint8_t>(orientation), unit)
                                   : SidesOf(cell, orientation);
        for (int side = 0; side < 4; ++side) {
          if (!(sides & kSideBits[side])) continue;
          // No test for -1 is needed: the constructor removed each orientation that opens off the
          // board or into an empty square, so an open side of a settled piece has a real
          // neighbour.
          const int next = neighbours_[at][static_cast<std::size_t>(side)];
          const auto nextAt = static_cast<std::size_t>(next);
          const PieceKind kind = puzzle_.kinds[nextAt];
          // The kind alone is enough, because Propagate has already made the square across an open
          // side open back. The walk carries on after this so that the whole group is marked as
          // visited.
          if (kind == PieceKind::Station) {
            lit = true;
            continue;
          }
          if (kind == PieceKind::House) continue;
          // An undecided neighbour may still link this group to a station, so the group cannot be
          // called dead yet.
          if (!IsSingle(domains[nextAt])) {
            open = true;
            continue;
          }
          int nextUnit = 0;
          // Power enters a cross by the side facing the square it came from. Going right, it
          // enters by the left; with pairing 0, channel 0 is up-right and lacks left, so the walk
          // goes on in channel 1.
          if (kind == PieceKind::Cross) {
            const auto pairing = static_cast<std::uint8_t>(OnlyOrientation(domains[nextAt]));
            nextUnit = CrossChannelSides(pairing, 0) & kSideBits[OppositeIndex(side)] ? 0 : 1;
          }
          if (visited[nextAt] & (1u << nextUnit)) continue;
          visited[nextAt] |= static_cast<std::uint8_t>(1u << nextUnit);
          stack.emplace_back(next, nextUnit);
        }
      }
      if (!lit && !open) return true;
    }
  }
  return false;
}

bool Solver::Settle(Domains& domains, std::vector<int>& queue) const {
  // A group can only have become dead through a square that changed: only those are seeds.
  std::vector<int> changed;
  // The order matters: HasDeadGroup relies on neighbours that already agree, which holds only once
  // Propagate has succeeded.
  return Propagate(domains, queue, changed) && !HasDeadGroup(domains, changed);
}

// ---- Deduction ----------------------------------------------------------------

Solver::Deduction Solver::Deduce() {
  Deduction result;
  Domains domains = start_;
  std::vector<int> queue;
  for (int cell = 0; cell < cells_; ++cell) {
    // Empty squares have no orientation, and their 0 must not be taken for a contradiction.
    if (orientationCount_[static_cast<std::size_t>(cell)] == 0) continue;
    if (start_[static_cast<std::size_t>(cell)] == 0) {
      result.contradiction = true;
      return result;
    }
    queue.push_back(cell);
  }
  if (!Settle(domains, queue)) {
    result.contradiction = true;
    return result;
  }

  Domains trial;
  while (true) {
    bool settled = true;
    bool progress = false;
    for (int cell = 0; cell < cells_; ++cell) {
      const auto at = static_cast<std::size_t>(cell);
      if (orientationCount_[at] == 0 || IsSingle(domains[at])) continue;
      settled = false;
      for (int o = 0; o < orientationCount_[at]; ++o) {
        const auto bit = static_cast<std::uint8_t>(1u << o);
        // Tested afresh for each orientation, because settling after an earlier elimination may
        // have removed this one as well.
        if (!(domains[at] & bit)) continue;
        trial = domains;
        trial[at] = bit;
        queue.assign(1, cell);
        // A trial that holds proves nothing, since others may hold too, so its narrowed copy is
        // thrown away. Only a failure teaches something.
        if (Settle(trial, queue)) continue;
        // Turning this square that way leads to a contradiction: it cannot be its angle.
        domains[at] &= static_cast<std::uint8_t>(~bit);
        ++result.trialEliminations;
        progress = true;
        queue.assign(1, cell);
        // The elimination is spread at once, so later trials in the same sweep start from the
        // narrower sets. Losing the last orientation means that no turn of this square works.
        if (domains[at] == 0 || !Settle(domains, queue)) {
          result.contradiction = true;
          return result;
        }
      }
    }
    // True only when a whole sweep met no undecided square. A sweep that settles the last one is
    // therefore followed by another that confirms it, and that one is not added to `sweeps`.
    if (settled) {
      result.solved = true;
      return result;
    }
    // Without an elimination the sets are unchanged, and another sweep would repeat the same
    // trials with the same results.
    if (!progress) break;
    ++result.sweeps;
  }
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (orientationCount_[at] != 0 && !IsSingle(domains[at])) result.unresolved.push_back(cell);
  }
  return result;
}

// ---- Counting -----------------------------------------------------------------

Solver::Count Solver::CountSolutions(int limit) {
  Count count;
  Domains domains = start_;
  std::vector<int> queue;
  for (int cell = 0; cell < cells_; ++cell) {
    if (orientationCount_[static_cast<std::size_t>(cell)] == 0) continue;
    if (start_[static_cast<std::size_t>(cell)] == 0) return count;
    queue.push_back(cell);
  }
  if (!Settle(domains, queue)) return count;
  Search(std::move(domains), limit, count);
  return count;
}

// Each call owns its copy of the sets, while `count` is shared by the whole recursion. The depth
// is bounded by the number of squares, as each level settles at least one more.
void Solver::Search(Domains domains, int limit, Count& count) const {
  ++count.nodes;
  int branch = -1;
  // One more than the four orientations a square can have, so the first undecided square is always
  // taken. Choosing the fewest options keeps the tree narrow; ties go to the lowest cell.
  int fewest = 5;
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (orientationCount_[at] == 0 || IsSingle(domains[at])) continue;
    const int options = std::popcount(domains[at]);
    if (options < fewest) {
      fewest = options;
      branch = cell;
    }
  }
  // With no square undecided this is a solution and needs no further check, because the sets
  // passed Settle before they got here.
  if (branch < 0) {
    if (count.solutions++ == 0) count.first = Solution(domains);
    return;
  }
  const auto at = static_cast<std::size_t>(branch);
  std::vector<int> queue;
  // Each branch fixes a different orientation of the same square, so no solution is counted twice.
  // Testing the shared count here stops every level of the recursion once the limit is reached.
  for (int o = 0; o < orientationCount_[at] && count.solutions < limit; ++o) {
    const auto bit = static_cast<std::uint8_t>(1u << o);
    if (!(domains[at] & bit)) continue;
    Domains next = domains;
    next[at] = bit;
    queue.assign(1, branch);
    if (Settle(next, queue)) Search(std::move(next), limit, count);
  }
}

// Needs sets in which each piece has one orientation left. Kinds, size and wrapping come from the
// copied puzzle; only sides and pairings are replaced.
Puzzle Solver::Solution(const Domains& domains) const {
  Puzzle solution = puzzle_;
  for (int cell = 0; cell < cells_; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (orientationCount_[at] == 0) continue;
    const int orientation = OnlyOrientation(domains[at]);
    solution.sides[at] = SidesOf(cell, orientation);
    if (solution.kinds[at] == PieceKind::Cross)
      solution.pairing[at] = static_cast<std::uint8_t>(orientation);
  }
  return solution;
}

}  // namespace sparkhollow::tools
