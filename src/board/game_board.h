#pragma once

#include <string>

#include "board/difficulties.h"

namespace sparkhollow {

// The level chosen to play and the per-level values around it, which cross scenes: the level grid
// sets them, the game scene reads them and moves them on to the next level. The board itself is
// not here: the level session of the game scene owns it.
struct GameBoard {
  // ---- Level being played -------------------------------------------------
  static inline std::string LevelString = "1-1";  // identifier of the level to play
  static inline std::string LevelStringPrev;      // identifier the current scene started with
  static inline Difficulties Diff = Difficulties::Easy;
  static inline int Size = 5;  // the board size of the chosen level's set
  static inline int LevelNumber = 0;
  static inline int LevelScore = 0;
  static inline int StartLevelScore = 0;
  static inline int LevelMoney = 0;
  static inline int LevelCount = 0;
  static inline int StepCost = 5;

  // ---- Tutorial and drawing switches the game scene sets ---------------------
  static inline bool Tutorialed = false;  // false while the tutorial runs
  static inline bool Mixed = true;        // the board is scrambled when drawn

  // Decodes LevelString into Diff, Size, LevelNumber, LevelScore and LevelMoney and returns the
  // level label ("7x7: 12"), or "Error" (with Size 5 and Diff Easy) when it names no set.
  static std::string GetLevelString();
};

}  // namespace sparkhollow
