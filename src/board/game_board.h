#pragma once

#include <deque>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "board/grid.h"
#include "board/node.h"

namespace sparkhollow {

// The board of the level being played and the per-level values around it. These are statics
// because the game scene, its cells and the rules all share one board; the game controller
// derives from this struct, so Game::GameField names the same grid.
struct GameBoard {
  // ---- Level being played -------------------------------------------------
  static inline std::string LevelString = "1-1";  // identifier of the level to play
  static inline std::string LevelStringPrev;      // identifier the current scene started with
  static inline Difficulties Diff = Difficulties::Easy;
  static inline int Size = 5;
  static inline int LevelNumber = 0;
  static inline int LevelScore = 0;
  static inline int StartLevelScore = 0;
  static inline int LevelMoney = 0;
  static inline int LevelCount = 0;
  static inline int StepCost = 5;

  // ---- Tutorial and drawing switches the reader sets -----------------------
  static inline bool Tutorialed = false;  // false while the tutorial runs
  static inline bool Mixed = true;        // the board is scrambled when drawn

  // ---- Board grids ----------------------------------------------------------
  static inline Grid<Node*> GameField;           // the element of every square; null when empty
  static inline Grid<int> GameFieldAngles;       // solution angles (hints)
  static inline Grid<int> GameFieldMixedAngles;  // angles of the first scramble
  static inline Grid<int> GameFieldSave;         // angles read back from a saved game
  static inline std::vector<Node*> sourceNodes;  // stations in reading order
  static inline int HostCount = 0;

  // Destroys every element and makes empty Size x Size grids, ready for a level to be read.
  static void Allocate(int size);

  // The element at p, or null when p is off the board or the square is empty.
  static Node* ElementAt(const Point& p) {
    return Node::IsPosValid(p) ? GameField(p.X, p.Y) : nullptr;
  }

  // Clears every power flag but the stations' and propagates power from every station.
  static void PropagatePower();

  // Clears every power flag but the stations' (the first half of PropagatePower).
  static void ClearPower();

  // Number of houses that are powered.
  static int PoweredHouseCount();

  // Decodes LevelString into Diff, Size, LevelNumber, LevelScore and LevelMoney and returns the
  // level label ("7x7: 12"), or "Error" (with Size 5 and Diff Easy) when it names no set.
  static std::string GetLevelString();

  // Takes ownership of a new element; used by Node::Create.
  static Node* Adopt(Node node);

 private:
  static inline std::deque<Node> elements_;
};

}  // namespace sparkhollow
