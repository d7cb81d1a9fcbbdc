/*
 * Checks a level against the rules of play and of its pack, each check returning a list of
 * problems that is empty when the level passes. StrictSolution and ScrambleLeavesItUnsolved work
 * on the caller's board and change it, the second by scrambling it, so the solution check has to
 * run first or on another copy. PackRules reads a Puzzle and changes nothing.
 */
#include "board/level_rules.h"

#include "board/scramble.h"

namespace sparkhollow {

std::vector<std::string> LevelRules::StrictSolution(Board& board) {
  std::vector<std::string> problems;
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* node = board.At(row, column);
      if (node == nullptr) continue;
      // Reads the outs as they stand, so they must be set for the solution angles before the call.
      // A one-way opening is reported from the square that opens.
      for (int k = 1; k <= 4; ++k) {
        const Point& out = node->Out(k);
        if (out.IsNoOut()) continue;
        const Node* other = board.ElementAt(out);
        if (other == nullptr || !other->Faces(node->Position)) {
          problems.push_back("square " + node->Position.ToString() + " opens towards " +
                             out.ToString() + ", which does not open back");
        }
      }
    }
  }
  board.PropagatePower();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* node = board.At(row, column);
      if (node == nullptr) continue;
      bool lit = node->IsOn;
      // A cross counts as lit only when both channels exist and both have power; one dark channel
      // fails the square.
      if (node->Type == NodeType::Cross) {
        lit = node->AngleNode1() && node->AngleNode1()->IsOn && node->AngleNode2() &&
              node->AngleNode2()->IsOn;
      }
      if (!lit) problems.push_back("square " + node->Position.ToString() + " gets no power");
    }
  }
  return problems;
}

std::vector<std::string> LevelRules::ScrambleLeavesItUnsolved(Board& board) {
  // The fixed seed gives the same scramble, and so the same verdict, each time a board is checked.
  PortableRandom random(1);
  ScrambleBoard(board, random);
  if (board.LightsEveryHouse()) return {"the game's first scramble already lights every house"};
  return {};
}

std::vector<std::string> LevelRules::PackRules(const Puzzle& solution) {
  std::vector<std::string> problems;
  const PackRule rule = RuleOf(solution.set);
  const int cells = solution.CellCount();
  int stations = 0;
  for (int cell = 0; cell < cells; ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    const PieceKind kind = solution.kinds[at];
    if (kind == PieceKind::Station) ++stations;
    if (kind == PieceKind::Cross) {
      // Side by side, crosses pass power between channels the game does not join.
      for (const SideMask side : {kRight, kDown}) {
        // Right and down are enough, as a partner on the left or above finds the pair on its own
        // turn.
        const int next = solution.Neighbour(cell, side);
        if (next >= 0 && solution.kinds[static_cast<std::size_t>(next)] == PieceKind::Cross) {
          problems.push_back("two crosses stand side by side at square " + std::to_string(cell));
        }
      }
    }
    if (kind == PieceKind::House && SideCount(solution.sides[at]) > 1 && rule != PackRule::Greedy) {
      problems.push_back("a house with several ports outside the Greedy pack");
    }
  }
  if (stations == 0) problems.push_back("no power station");
  // These demands come on top of the checks above, so a Kids level without a station is reported
  // twice: for having none and for not having exactly one.
  switch (rule) {
    case PackRule::Wrapping:
      if (solution.EdgeCrossingCount() == 0) problems.push_back("no connection across an edge");
      break;
    case PackRule::Invisible:
      if (solution.ElementCount() != cells)
        problems.push_back("an empty square on an Invisible board");
      break;
    case PackRule::Greedy:
      if (solution.MultiPortHouseCount() < 2)
        problems.push_back("fewer than two houses with several ports");
      break;
    case PackRule::Kids:
      if (stations != 1) problems.push_back("a Kids level has exactly one station");
      if (solution.CountOf(PieceKind::House) > 5)
        problems.push_back("more than five houses on a Kids board");
      if (solution.CountOf(PieceKind::Cross) > 0) problems.push_back("a cross on a Kids board");
      break;
    case PackRule::Classic:
      break;
  }
  return problems;
}

}  // namespace sparkhollow
