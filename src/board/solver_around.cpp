/*
 * Works out what must follow when some squares are pinned to their known orientation and one
 * square is left fully open. A square's state is a bit mask with one bit per orientation still
 * possible. DeduceAround sets up the masks, lets Settle narrow them, then drops orientations whose
 * one-step trial ends in a contradiction. The masks left at the end index the per-square tables
 * that fill the result.
 */
#include "board/solver.h"

namespace sparkhollow {
namespace {

// Subtracting one and masking clears the lowest set bit: 0b0100 becomes 0 and is single, 0b0110
// becomes 0b0100 and is not.
bool IsSingle(std::uint8_t domain) { return domain != 0 && (domain & (domain - 1)) == 0; }

}  // namespace

Solver::Settled Solver::DeduceAround(const Puzzle& known, const std::vector<int>& pinned,
                                     int unknown) {
  Settled result;
  Domains domains = start_;
  std::vector<int> queue;
  if (unknown >= 0 && turns_[static_cast<std::size_t>(unknown)] != nullptr) {
    const auto at = static_cast<std::size_t>(unknown);
    // A count of 4 gives 0b1111, so this square starts with its full choice whatever start_ held
    // for it.
    domains[at] = static_cast<std::uint8_t>((1u << turns_[at]->count) - 1);
  }
  for (const int cell : pinned) {
    const auto at = static_cast<std::size_t>(cell);
    if (cell == unknown || turns_[at] == nullptr) continue;
    std::uint8_t pin = 0;
    for (int o = 0; o < turns_[at]->count; ++o) {
      const bool same = known.kinds[at] == PieceKind::Cross
                            ? o == known.pairing[at]
                            : turns_[at]->sides[static_cast<std::size_t>(o)] == known.sides[at];
      if (same) pin = static_cast<std::uint8_t>(1u << o);
    }
    // A pin that matched no orientation is still 0 and empties the mask, which the check below
    // turns into a contradiction.
    domains[at] &= pin;
  }
  bool sound = true;
  for (int cell = 0; cell < cells_; ++cell) {
    if (turns_[static_cast<std::size_t>(cell)] == nullptr) continue;
    sound = sound && domains[static_cast<std::size_t>(cell)] != 0;
    queue.push_back(cell);
  }
  sound = sound && Settle(domains, queue, unknown);
  // Each orientation of each square is tried one step ahead until nothing more falls, as Deduce
  // does; the unknown square is never tried.
  for (bool progress = sound; progress;) {
    progress = false;
    for (int cell = 0; cell < cells_ && sound; ++cell) {
      const auto at = static_cast<std::size_t>(cell);
      if (cell == unknown || turns_[at] == nullptr || IsSingle(domains[at])) continue;
      for (int o = 0; o < turns_[at]->count && sound; ++o) {
        const auto bit = static_cast<std::uint8_t>(1u << o);
        if (!(domains[at] & bit)) continue;
        Domains trial = domains;
        trial[at] = bit;
        queue.assign(1, cell);
        if (Settle(trial, queue, unknown)) continue;
        // The trial ran on a copy, so the real masks lose only this bit before the loss is spread
        // from this square.
        domains[at] &= static_cast<std::uint8_t>(~bit);
        progress = true;
        queue.assign(1, cell);
        sound = domains[at] != 0 && Settle(domains, queue, unknown);
      }
    }
  }
  result.contradiction = !sound;
  // After a contradiction both lists keep these zeros, at full length.
  result.allOpen.assign(static_cast<std::size_t>(cells_), 0);
  result.anyOpen.assign(static_cast<std::size_t>(cells_), 0);
  for (int cell = 0; cell < cells_ && sound; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (turns_[at] == nullptr) continue;
    result.allOpen[at] = turns_[at]->allOpen[domains[at]];
    result.anyOpen[at] = turns_[at]->anyOpen[domains[at]];
  }
  return result;
}

}  // namespace sparkhollow
