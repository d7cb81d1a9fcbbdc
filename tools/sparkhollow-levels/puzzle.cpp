/*
 * Converts between the game's global board and a flat puzzle: for each square a kind, a mask of
 * open sides and a cross pairing, kept row by row in three parallel vectors. FromBoard fills those
 * vectors from GameBoard; ToBoard rebuilds GameBoard from them, working out each link's angle from
 * its sides, and LevelText goes through ToBoard to get its text. Both of these are const for the
 * puzzle yet replace the state held in GameBoard. Neighbour lookups are answered from tables
 * shared by all puzzles, with -1 for no neighbour.
 */
#include "puzzle.h"

#include <array>

#include "board/game_board.h"
#include "board/level_writer.h"

namespace sparkhollow::tools {
namespace {

// The angle at which a kind's angle-0 sides turn into `sides`, in quarter turns counted
// counter-clockwise; -1 when no turn does.
int QuarterTurnsTo(SideMask base, SideMask sides) {
  // The first match wins, so a symmetric shape gets its smallest turn: a straight open left and
  // right gives 0, one open up and down gives 1, never 2 or 3.
  SideMask turned = base;
  for (int turns = 0; turns < 4; ++turns) {
    if (turned == sides) return turns;
    turned = TurnCounterClockwise(turned);
  }
  return -1;
}

}  // namespace

// Pairing 1 is pairing 0 after one quarter turn counter-clockwise: up-right becomes left-up and
// down-left becomes right-down. ToBoard depends on this match when it writes pairing 1 as angle
// 90.
SideMask CrossChannelSides(std::uint8_t pairing, int channel) {
  if (pairing == 0) return channel == 0 ? SideMask(kUp | kRight) : SideMask(kDown | kLeft);
  return channel == 0 ? SideMask(kLeft | kUp) : SideMask(kRight | kDown);
}

// These are the open sides at angle 0. Houses and stations fall to 0 because their ports differ
// from square to square and are read from `sides` instead.
SideMask BaseSides(PieceKind kind) {
  switch (kind) {
    case PieceKind::Straight:
      return kLeft | kRight;
    case PieceKind::Corner:
      return kUp | kRight;
    case PieceKind::Tee:
      return kUp | kLeft | kRight;
    case PieceKind::Cross:
      return kUp | kRight | kDown | kLeft;
    default:
      return 0;
  }
}

Puzzle Puzzle::ForSet(Difficulties set) {
  Puzzle puzzle;
  puzzle.set = set;
  puzzle.size = LevelSetOf(set).boardSize;
  puzzle.wraps = Wraps(set);
  const auto cells = static_cast<std::size_t>(puzzle.size * puzzle.size);
  puzzle.kinds.assign(cells, PieceKind::Empty);
  puzzle.sides.assign(cells, 0);
  puzzle.pairing.assign(cells, 0);
  return puzzle;
}

Puzzle Puzzle::FromBoard() {
  // The size comes from the level set and not from the field, so GameBoard::Diff has to agree with
  // the board that is loaded.
  Puzzle puzzle = ForSet(GameBoard::Diff);
  for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
    const Node* node = GameBoard::GameField.Cells()[static_cast<std::size_t>(cell)];
    if (node == nullptr) continue;
    PieceKind kind = PieceKind::Empty;
    switch (node->Type) {
      case NodeType::StraightLink:
        kind = PieceKind::Straight;
        break;
      case NodeType::AngleLink:
        kind = PieceKind::Corner;
        break;
      case NodeType::TLink:
        kind = PieceKind::Tee;
        break;
      case NodeType::Cross:
        kind = PieceKind::Cross;
        break;
      case NodeType::Host:
        kind = PieceKind::House;
        break;
      case NodeType::Source:
        kind = PieceKind::Station;
        break;
    }
    const auto at = static_cast<std::size_t>(cell);
    puzzle.kinds[at] = kind;
    // A cross opens all four sides however it is turned, so its mask is fixed here and only the
    // pairing records its turn.
    puzzle.sides[at] = kind == PieceKind::Cross ? BaseSides(kind) : node->OpenSides();
    // The remainder of a negative angle is negative in C++, hence the added turn: -90 gives -90,
    // then 270.
    const int angle = ((node->Angle % 360) + 360) % 360;
    // Half a turn only swaps the two channels of a cross, so 0 and 180 both give pairing 0, and 90
    // and 270 both give pairing 1.
    puzzle.pairing[at] = kind == PieceKind::Cross && (angle == 90 || angle == 270) ? 1 : 0;
  }
  return puzzle;
}

namespace {

// The neighbour of every square on every side, for one board size and edge rule; -1 off the
// board. Made once per kind of board: the solver and generator ask for neighbours all the time.
using NeighbourTable = std::vector<std::array<int, 4>>;

NeighbourTable MakeNeighbourTable(int size, bool wraps) {
  NeighbourTable table(static_cast<std::size_t>(size * size));
  constexpr int kRowStep[4] = {-1, 0, 1, 0};  // up, right, down, left
  constexpr int kColumnStep[4] = {0, 1, 0, -1};
  for (int cell = 0; cell < size * size; ++cell) {
    for (int side = 0; side < 4; ++side) {
      int row = cell / size + kRowStep[side];
      int column = cell % size + kColumnStep[side];
      // Adding the size keeps the remainder from going negative: on a 5 x 5 board, up from row 0
      // is (-1 + 5) % 5 = 4. Without wrapping, row -1 stays as it is and fails the inside test.
      if (wraps) {
        row = (row + size) % size;
        column = (column + size) % size;
      }
      const bool inside = row >= 0 && column >= 0 && row < size && column < size;
      table[static_cast<std::size_t>(cell)][static_cast<std::size_t>(side)] =
          inside ? row * size + column : -1;
    }
  }
  return table;
}

// Each size has two slots, plain then wrapping: size 5 uses 10 and 11, and size 9 uses 18 and 19,
// the last of the 20. Slots 0 and 1 stay empty, so the size must be from 1 to 9.
const NeighbourTable& NeighboursOf(int size, bool wraps) {
  static const std::array<NeighbourTable, 20> tables = [] {
    std::array<NeighbourTable, 20> all;
    for (int size = 1; size < 10; ++size) {
      all[static_cast<std::size_t>(2 * size)] = MakeNeighbourTable(size, false);
      all[static_cast<std::size_t>(2 * size + 1)] = MakeNeighbourTable(size, true);
    }
    return all;
  }();
  return tables[static_cast<std::size_t>(2 * size + (wraps ? 1 : 0))];
}

// The order matches the columns of the neighbour table. A mask with several sides, or none, gives
// -1.
int SideIndex(SideMask side) {
  switch (side) {
    case kUp:
      return 0;
    case kRight:
      return 1;
    case kDown:
      return 2;
    case kLeft:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

int Puzzle::Neighbour(int cell, SideMask side) const {
  const int index = SideIndex(side);
  // This keeps the lookup inside the filled tables; the cell itself must already be on the board.
  if (index < 0 || size < 1 || size > 9) return -1;
  return NeighboursOf(size, wraps)[static_cast<std::size_t>(cell)][static_cast<std::size_t>(index)];
}

// Tells only whether the side lies on the border, whether or not the board wraps; callers that
// care test `wraps` themselves.
bool Puzzle::CrossesEdge(int cell, SideMask side) const {
  const int row = cell / size;
  const int column = cell % size;
  return (side == kUp && row == 0) || (side == kDown && row == size - 1) ||
         (side == kLeft && column == 0) || (side == kRight && column == size - 1);
}

void Puzzle::ToBoard() const {
  GameBoard::Diff = set;
  GameBoard::Tutorialed = true;
  GameBoard::Allocate(size);
  for (int cell = 0; cell < CellCount(); ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    const Point pos(cell / size, cell % size);
    const PieceKind kind = kinds[at];
    Node* node = nullptr;
    switch (kind) {
      case PieceKind::Empty:
        break;
      case PieceKind::House:
      case PieceKind::Station: {
        node = Node::Create(pos);
        node->Type = kind == PieceKind::House ? NodeType::Host : NodeType::Source;
        // Ports sit where angle 0 carries them: right in out 1, up in 2, left in 3, down in 4.
        if (sides[at] & kRight) node->pOut1 = Beside(pos, kRight);
        if (sides[at] & kUp) node->pOut2 = Beside(pos, kUp);
        if (sides[at] & kLeft) node->pOut3 = Beside(pos, kLeft);
        if (sides[at] & kDown) node->pOut4 = Beside(pos, kDown);
        if (kind == PieceKind::House) {
          ++GameBoard::HostCount;
        } else {
          GameBoard::sourceNodes.push_back(node);
        }
        break;
      }
      case PieceKind::Cross: {
        // The second corner is half a turn from the first, which gives the same channels as
        // CrossChannelSides. For pairing 1, angle 90 opens left and up (channel 0) and 270 opens
        // right and down (channel 1).
        const int angle = pairing[at] == 0 ? 0 : 90;
        node = Node::Create(pos, NodeType::Cross, angle);
        node->AngleNode1 = Node::Create(pos, NodeType::AngleLink, angle);
        node->AngleNode2 = Node::Create(pos, NodeType::AngleLink, angle + 180);
        // The two corner nodes are made at the same position, so the cross is stored after them:
        // the square must hold the cross itself for the closing loop to reach it.
        GameBoard::GameField[pos] = node;
        break;
      }
      default: {
        const NodeType type = kind == PieceKind::Straight ? NodeType::StraightLink
                              : kind == PieceKind::Corner ? NodeType::AngleLink
                                                          : NodeType::TLink;
        // The sides must be some turn of the kind's base shape. A corner open down and left is two
        // turns from up and right, so its angle is 180.
        node = Node::Create(pos, type, 90 * QuarterTurnsTo(BaseSides(kind), sides[at]));
        break;
      }
    }
    if (node != nullptr) GameBoard::GameFieldAngles[pos] = node->Angle;
  }
  for (Node* node : GameBoard::GameField.Cells()) {
    if (node != nullptr) node->SetOuts();
  }
}

std::string Puzzle::LevelText() const {
  // This has to come first, because BoardText takes no puzzle and works from the global board.
  ToBoard();
  return LevelWriter::BoardText();
}

int Puzzle::CountOf(PieceKind kind) const {
  int count = 0;
  for (const PieceKind k : kinds) count += k == kind ? 1 : 0;
  return count;
}

int Puzzle::ElementCount() const { return CellCount() - CountOf(PieceKind::Empty); }

int Puzzle::MultiPortHouseCount() const {
  int count = 0;
  for (int cell = 0; cell < CellCount(); ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (kinds[at] == PieceKind::House && SideCount(sides[at]) > 1) ++count;
  }
  return count;
}

// Only the near square's own side is examined, so the count equals the real joins over the edge
// when the squares opposite open back, as in a solved puzzle.
int Puzzle::EdgeCrossingCount() const {
  if (!wraps) return 0;
  int count = 0;
  for (int cell = 0; cell < CellCount(); ++cell) {
    // Count each crossing once, from the right and bottom edges.
    const SideMask open = sides[static_cast<std::size_t>(cell)];
    if ((open & kRight) && CrossesEdge(cell, kRight)) ++count;
    if ((open & kDown) && CrossesEdge(cell, kDown)) ++count;
  }
  return count;
}

}  // namespace sparkhollow::tools
