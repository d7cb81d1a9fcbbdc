/*
 * Converts a level between a board of nodes, compact arrays of kinds, sides and pairings, and
 * level text. FromBoard starts from the blank puzzle ForSet makes and fills the arrays from the
 * nodes; LevelText writes them out, and ToBoard sends that text through the level reader. The
 * arrays share one index, row * size + column, and must stay CellCount() long. Neighbour lookups
 * use tables built on first use and shared by puzzles of the same size and edge rule.
 */
#include "board/puzzle.h"

#include <array>

#include "board/level_reader.h"
#include "board/level_writer.h"

namespace sparkhollow {
SideMask CrossChannelSides(std::uint8_t pairing, int channel) {
  if (pairing == 0) return channel == 0 ? SideMask(kUp | kRight) : SideMask(kDown | kLeft);
  return channel == 0 ? SideMask(kLeft | kUp) : SideMask(kRight | kDown);
}

SideMask BaseSides(PieceKind kind) {
  switch (kind) {
    case PieceKind::Straight:
      return kLeft | kRight;
    case PieceKind::Corner:
      return kUp | kRight;
    case PieceKind::Tee:
      return kUp | kLeft | kRight;
    // FromBoard stores this full mask for a cross, whatever its angle.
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

Puzzle Puzzle::FromBoard(const Board& board, Difficulties set) {
  Puzzle puzzle = ForSet(set);
  for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
    const Node* node = board.At(cell / puzzle.size, cell % puzzle.size);
    // Squares without a node keep the empty values ForSet gave them.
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
    puzzle.sides[at] = kind == PieceKind::Cross ? BaseSides(kind) : node->OpenSides(board);
    // In C++ the remainder takes the dividend's sign, so negative angles need the added 360: -90
    // gives -90 + 360 = 270.
    const int angle = ((node->Angle % 360) + 360) % 360;
    // Half a turn swaps a cross's channels but joins the same corners, so 90 and 270 share pairing
    // 1, while 0 and 180 share pairing 0.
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
      if (wraps) {
        // Adding size first keeps the remainder from going negative: on a board of side 5, row -1
        // becomes 4 and row 5 becomes 0.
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

const NeighbourTable& NeighboursOf(int size, bool wraps) {
  // Slot 2 * size is for plain edges and 2 * size + 1 for wrapping ones, so a wrapping board of
  // side 9 uses the last slot, 19. Slots 0 and 1 stay empty. The tables live until the program
  // ends, which is why Neighbours can hand out references into them.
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
    // An empty mask or one with several sides has no index; Neighbour turns this into its own -1.
    default:
      return -1;
  }
}

}  // namespace

int Puzzle::Neighbour(int cell, SideMask side) const {
  const int index = SideIndex(side);
  if (index < 0 || size < 1 || size > 9) return -1;
  return NeighboursOf(size, wraps)[static_cast<std::size_t>(cell)][static_cast<std::size_t>(index)];
}

// Unlike Neighbour, this checks nothing: size must be 1 to 9 and cell must lie on the board.
const std::array<int, 4>& Puzzle::Neighbours(int cell) const {
  return NeighboursOf(size, wraps)[static_cast<std::size_t>(cell)];
}

// Looks only at where the square lies. Whether the element opens that way is for the caller to
// test, as EdgeCrossingCount does with its mask.
bool Puzzle::CrossesEdge(int cell, SideMask side) const {
  const int row = cell / size;
  const int column = cell % size;
  return (side == kUp && row == 0) || (side == kDown && row == size - 1) ||
         (side == kLeft && column == 0) || (side == kRight && column == size - 1);
}

Board Puzzle::ToBoard() const {
  // Through the level text and the game's own reader, so the tools judge what the game plays.
  Board board = LevelReader::ReadText(LevelText(), "puzzle", set).board;
  board.SetAllOuts();
  return board;
}

std::string Puzzle::LevelText() const {
  std::string text;
  for (int cell = 0; cell < CellCount(); ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (cell % size > 0) text += ' ';
    switch (kinds[at]) {
      case PieceKind::Empty:
        text += '0';
        break;
      case PieceKind::House:
        text += LevelWriter::PortToken('h', sides[at]);
        break;
      case PieceKind::Station:
        text += LevelWriter::PortToken('s', sides[at]);
        break;
      case PieceKind::Cross:
        // Each half of the token names one channel: "ur" and "dl" for pairing 0, "rd" and "lu" for
        // pairing 1. This must agree with CrossChannelSides.
        text += pairing[at] == 0 ? "urdl" : "rdlu";
        break;
      default:
        // A piece's token names its open sides in the order up, right, down, left.
        text += LevelWriter::PortToken('x', sides[at]).substr(1);
        break;
    }
    if (cell % size == size - 1) text += '\n';
  }
  return text;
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

int Puzzle::EdgeCrossingCount() const {
  // A board that does not wrap can have sides on its edge but no link across it.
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

}  // namespace sparkhollow
