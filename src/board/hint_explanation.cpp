/*
 * Explains a hint by finding a few facts about the sides of a piece that rule out every turn but
 * its solution. ExplainHint compares the board as it stands with its solution, keeps the known
 * pieces that are already solved, and lets the solver deduce from them. It then fills one
 * candidate fact per side, and PinningFacts searches the subsets of those candidates for the
 * smallest that pins the piece. An empty fact list can mean an empty square, a cross, a piece with
 * a single distinct turn, or that the facts found do not suffice.
 */
#include "board/hint_explanation.h"

#include <algorithm>
#include <array>
#include <bit>

#include "board/puzzle.h"
#include "board/solver.h"

namespace sparkhollow {
namespace {

// The position in this array is the side index shared by the candidates, the bits of a choice and
// the solver's neighbour list, so the orders must match.
constexpr SideMask kSideBits[4] = {kUp, kRight, kDown, kLeft};

// How plain a reason is, by HintReason: the smaller, the sooner a player sees it.
constexpr int kPlainness[5] = {0, 0, 0, 1, 2};
// A side deduction settles only once the hinted piece itself is narrowed comes after every other.
constexpr int kLeastPlain = 3;

// One side's possible fact. The fact is filled in even when its reason fails to hold, so check
// present before using it.
struct Candidate {
  bool present = false;
  HintFact fact;
  int plainness = 0;
};

// With no facts, every turn is allowed.
bool Allows(const std::vector<HintFact>& facts, SideMask turn) {
  return std::ranges::all_of(
      facts, [turn](const HintFact& f) { return ((turn & f.side) != 0) == f.open; });
}

// The smallest set of the candidates' facts that leaves the piece only the sides `solved` (of
// every way it turns), the plainest among those, plainest first; none when no set does.
std::vector<HintFact> PinningFacts(const std::array<Candidate, 4>& candidates, SideMask solved) {
  // The solved turn stays at index 0, so the pinning test below can start at index 1 and demand
  // that all the others are ruled out.
  SideMask turns[4] = {solved, 0, 0, 0};
  int turnCount = 1;
  for (SideMask t = TurnCounterClockwise(solved); t != solved; t = TurnCounterClockwise(t)) {
    if (std::find(turns, turns + turnCount, t) == turns + turnCount) turns[turnCount++] = t;
  }
  int bestChoice = -1;
  // A count of 5 is worse than any real choice, which has at most four facts.
  std::pair<int, int> bestScore{5, 0};
  // Bits of choice are side indexes, not SideMask values. For a T piece solved as up, right and
  // left, choice 4 holds just "down is shut"; the other three turns all open down, so that one
  // fact pins it.
  for (int choice = 0; choice < 16; ++choice) {
    std::vector<HintFact> facts;
    int plainness = 0;
    bool usable = true;
    for (int side = 0; side < 4; ++side) {
      if (!(choice & (1 << side))) continue;
      const Candidate& candidate = candidates[static_cast<std::size_t>(side)];
      usable = usable && candidate.present;
      facts.push_back(candidate.fact);
      plainness += candidate.plainness;
    }
    if (!usable) continue;
    const bool pins = std::all_of(turns + 1, turns + turnCount,
                                  [&facts](SideMask t) { return !Allows(facts, t); });
    // Pairs compare the number of facts first, so {1, 3} beats {2, 0}; plainness only breaks ties.
    const std::pair<int, int> score{std::popcount(static_cast<unsigned>(choice)), plainness};
    if (pins && score < bestScore) {
      bestScore = score;
      bestChoice = choice;
    }
  }
  if (bestChoice < 0) return {};
  std::vector<const Candidate*> chosen;
  for (int side = 0; side < 4; ++side) {
    if (bestChoice & (1 << side)) chosen.push_back(&candidates[static_cast<std::size_t>(side)]);
  }
  // Stability keeps up, right, down, left order among equally plain facts.
  std::ranges::stable_sort(chosen, {}, [](const Candidate* c) { return c->plainness; });
  std::vector<HintFact> facts;
  for (const Candidate* c : chosen) facts.push_back(c->fact);
  return facts;
}

}  // namespace

std::vector<Point> HintExplanation::Named() const {
  std::vector<Point> named;
  for (const HintFact& fact : facts) {
    if (fact.reason != HintReason::Known && fact.reason != HintReason::Deduced) continue;
    if (std::ranges::find(named, fact.neighbour) == named.end()) named.push_back(fact.neighbour);
  }
  return named;
}

// Turns a copy, so the board is untouched. SetOuts must run before OpenSides, which reads the
// outs. A straight gives the same sides at 0 and 180, so it yields two entries.
std::vector<SideMask> DistinctTurns(const Board& board, const Point& square) {
  std::vector<SideMask> turns;
  const Node* node = board.ElementAt(square);
  if (node == nullptr) return turns;
  Node turned = *node;
  for (const int angle : {0, 90, 180, 270}) {
    turned.Angle = angle;
    turned.SetOuts(board);
    const SideMask sides = turned.OpenSides(board);
    if (std::ranges::find(turns, sides) == turns.end()) turns.push_back(sides);
  }
  return turns;
}

HintExplanation ExplainHint(const Board& board, Difficulties set, const std::vector<Point>& known,
                            const Point& square) {
  HintExplanation explanation;
  explanation.square = square;
  if (board.ElementAt(square) == nullptr) return explanation;
  const Puzzle now = Puzzle::FromBoard(board, set);
  const Puzzle solution = Puzzle::FromBoard(board.AtSolution(), set);
  const int size = solution.size;
  const auto cellOf = [size](const Point& p) { return p.X * size + p.Y; };
  const int cell = cellOf(square);
  const auto at = static_cast<std::size_t>(cell);
  if (solution.kinds[at] == PieceKind::Cross) {
    explanation.byPower = true;
    return explanation;
  }

  // A known piece tells the player something only where it stands at its solution.
  std::vector<int> pinned;
  for (const Point& p : known) {
    if (board.ElementAt(p) == nullptr || p == square) continue;
    const auto k = static_cast<std::size_t>(cellOf(p));
    // A cross opens the same sides at every angle, so its pairing must match too.
    const bool solved = now.sides[k] == solution.sides[k] &&
                        (now.kinds[k] != PieceKind::Cross || now.pairing[k] == solution.pairing[k]);
    if (solved) pinned.push_back(cellOf(p));
  }
  Solver solver(solution);
  // Passing the hinted cell keeps its own angle out of the deduction, so the reasons do not lean
  // on the answer.
  const Solver::Settled before = solver.DeduceAround(solution, pinned, cell);
  Solver::Settled whole;
  bool wholeDone = false;

  std::array<Candidate, 4> candidates{};
  const std::array<int, 4>& around = solution.Neighbours(cell);
  for (int side = 0; side < 4; ++side) {
    const SideMask bit = kSideBits[side];
    const int next = around[static_cast<std::size_t>(side)];
    // The neighbour's side that touches the same edge.
    const SideMask back = Opposite(bit);
    Candidate& candidate = candidates[static_cast<std::size_t>(side)];
    HintFact& fact = candidate.fact;
    fact.side = bit;
    fact.open = (solution.sides[at] & bit) != 0;
    if (next < 0) {
      fact.reason = HintReason::Border;
      // A border can only force a side shut, so it gives no fact for an open one.
      candidate.present = !fact.open;
    } else {
      const auto n = static_cast<std::size_t>(next);
      fact.neighbour = Point(next / size, next % size);
      const bool neighbourOpens = (solution.sides[n] & back) != 0;
      if (solution.kinds[n] == PieceKind::Empty) {
        fact.reason = HintReason::Empty;
        candidate.present = !fact.open;
      } else if (solution.kinds[at] == PieceKind::House && solution.kinds[n] == PieceKind::House) {
        fact.reason = HintReason::House;
        candidate.present = !fact.open;
      } else if (std::ranges::find(pinned, next) != pinned.end()) {
        fact.reason = HintReason::Known;
        candidate.present = neighbourOpens == fact.open;
      } else {
        fact.reason = HintReason::Deduced;
        const auto settles = [&](const Solver::Settled& s) {
          // A contradictory deduction proves nothing.
          if (s.contradiction) return false;
          return neighbourOpens ? (s.allOpen[n] & back) != 0 : (s.anyOpen[n] & back) == 0;
        };
        if (settles(before)) {
          candidate.present = neighbourOpens == fact.open;
        } else {
          // This second deduction, with no cell left out, runs at most once and only when some
          // side needs it.
          if (!wholeDone) whole = solver.DeduceAround(solution, pinned, -1);
          wholeDone = true;
          candidate.present = settles(whole) && neighbourOpens == fact.open;
          candidate.plainness = kLeastPlain;
        }
      }
    }
    // Taking the maximum keeps the 3 set above from dropping to the 2 of an ordinary deduction.
    candidate.plainness = std::max(candidate.plainness, kPlainness[static_cast<int>(fact.reason)]);
  }

  explanation.facts = PinningFacts(candidates, solution.sides[at]);
  return explanation;
}

}  // namespace sparkhollow
