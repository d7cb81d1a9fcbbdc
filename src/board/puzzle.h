#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/difficulties.h"
#include "board/sides.h"

namespace sparkhollow {

// What stands on one square of a puzzle.
enum class PieceKind : std::uint8_t { Empty, Straight, Corner, Tee, Cross, House, Station };

// A level in the compact form the solver and generator work on: every square's kind and the
// sides it opens to in the level's solution. A cross opens all four sides; its pairing says
// which corners its channels join (0: up-right and down-left, 1: left-up and right-down).
struct Puzzle {
  Difficulties set = Difficulties::Easy;
  int size = 0;
  bool wraps = false;
  std::vector<PieceKind> kinds;
  std::vector<SideMask> sides;        // open sides in the solution
  std::vector<std::uint8_t> pairing;  // crosses only

  // An empty puzzle for the set, every square empty.
  static Puzzle ForSet(Difficulties set);

  // The encoding of a board of the set as it stands: kinds, and sides at the elements' angles.
  static Puzzle FromBoard(const Board& board, Difficulties set);

  int CellCount() const { return size * size; }

  // The square beside cell on one side, wrapping on No-borders sets; -1 off the board.
  int Neighbour(int cell, SideMask side) const;

  // The squares beside cell on every side, by side index (up, right, down, left); -1 off the
  // board. From a table made once per kind of board.
  const std::array<int, 4>& Neighbours(int cell) const;

  // True when the element opens towards the neighbouring square across the board's edge.
  bool CrossesEdge(int cell, SideMask side) const;

  // The board the game reads from the puzzle's level text, with every element's outs set.
  Board ToBoard() const;

  // The level text of the solution.
  std::string LevelText() const;

  // Counts of elements by kind and other facts the tools report.
  int CountOf(PieceKind kind) const;
  int ElementCount() const;
  int MultiPortHouseCount() const;
  int EdgeCrossingCount() const;
};

// The sides of a cross channel: channel 0 or 1 of a cross with the given pairing.
SideMask CrossChannelSides(std::uint8_t pairing, int channel);

// The sides a piece kind opens to at angle 0 (straight left-right, corner up-right, T up, left
// and right); houses, stations and crosses have none of their own.
SideMask BaseSides(PieceKind kind);

}  // namespace sparkhollow
