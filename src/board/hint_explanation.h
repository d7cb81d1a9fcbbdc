#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/difficulties.h"
#include "board/point.h"
#include "board/sides.h"

namespace sparkhollow {

// Why one side of a hinted piece must be as it is, plainest first: the border of the board, an
// empty square, a house beside a house (houses never join), a piece the player already knows
// (locked at its solution, or opened by an earlier hint), or a piece whose side deduction settles
// without the hinted piece's angle.
enum class HintReason : std::uint8_t { Border = 0, Empty = 1, House = 2, Known = 3, Deduced = 4 };

// One side of the hinted square and what it must be, with the reason and the square across it.
struct HintFact {
  SideMask side = 0;  // one side of the hinted square
  bool open = false;  // it must be open (else it must stay shut)
  HintReason reason = HintReason::Border;
  Point neighbour = Point::NoOut();  // the square across the side (NoOut at the border)

  bool operator==(const HintFact& other) const = default;
};

// What leaves a hinted piece only its solution angle: a smallest set of facts about its sides.
struct HintExplanation {
  Point square;
  std::vector<HintFact> facts;  // plainest reasons first, then up, right, down, left
  // A cross opens every side at both of its angles: only power settles which corners it joins,
  // and no fact about its sides is given.
  bool byPower = false;

  // The neighbours whose pieces the facts name (known and deduced ones), to outline.
  std::vector<Point> Named() const;

  bool operator==(const HintExplanation& other) const = default;
};

// The explanation for the piece at `square` of `board`, a board of `set` as the player sees it:
// the pieces at `known` are known when they stand at their solution angle (a locked piece turned
// wrong tells nothing); the border, the empty squares and every piece's kind are known. Every
// fact holds on the board and in its solution (GameFieldAngles). An empty square gets no facts.
HintExplanation ExplainHint(const Board& board, Difficulties set, const std::vector<Point>& known,
                            const Point& square);

// The distinct sets of open sides the piece at `square` takes as it turns (one for a cross or a
// four-port house, two for a straight); empty for an empty square.
std::vector<SideMask> DistinctTurns(const Board& board, const Point& square);

}  // namespace sparkhollow
