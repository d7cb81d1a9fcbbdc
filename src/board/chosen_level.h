#pragma once

#include <string>

#include "board/difficulties.h"

namespace sparkhollow {

// The level one game scene plays and the values around it: made from the level the player chose
// when the scene starts, moved on to the next level when it is solved. The board itself is not
// here: the level session owns it.
struct ChosenLevel {
  // ---- Level being played -------------------------------------------------
  std::string LevelString = "1-1";  // identifier of the level to play
  std::string LevelStringPrev;      // identifier the scene started with
  Difficulties Diff = Difficulties::Easy;
  int Size = 5;  // the board size of the level's set
  int LevelNumber = 0;
  int LevelScore = 0;       // the points the level is still worth
  int StartLevelScore = 0;  // the points it was worth when it opened
  int LevelMoney = 0;
  int LevelCount = 0;
  int StepCost = 5;

  // ---- Tutorial and drawing switches the scene sets ------------------------
  bool Tutorialed = false;  // false while the tutorial runs
  bool Mixed = true;        // the board is scrambled when drawn

  // Decodes LevelString into Diff, Size, LevelNumber, LevelScore and LevelMoney and returns the
  // level label ("7x7: 12"), or "Error" (with Size 5 and Diff Easy) when it names no set.
  std::string GetLevelString();
};

}  // namespace sparkhollow
