#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/difficulties.h"

namespace sparkhollow::tools {

// What the check found about one level file.
struct LevelReport {
  std::string file;  // path below the checked folder, for example "Easy/1-3.txt"
  std::vector<std::string> problems;
  bool deductionSolves = false;
};

// The whole check of a folder of level sets.
struct CheckReport {
  std::vector<LevelReport> levels;          // every level looked at, failing or not
  std::vector<std::string> folderProblems;  // missing or unexpected files and folders
  int failing = 0;

  bool Passed() const { return failing == 0 && folderProblems.empty(); }
};

// Checks every level below `levelsDir` (the folder holding one folder per set): the files and
// their counts are exact, every file reads strictly, holds a strict solution that is the only
// one, is solved by deduction alone, does not start solved, keeps its pack's rules and has its
// proven fewest turns in its set's fewest file; the tutorial board keeps its own rules.
class LevelCheck {
 public:
  static CheckReport CheckFolder(const std::filesystem::path& levelsDir);

  // The checks of one level file of a set.
  static LevelReport CheckLevel(const std::filesystem::path& file, Difficulties set);

  // The checks of the tutorial board.
  static LevelReport CheckTutorial(const std::filesystem::path& file);
};

}  // namespace sparkhollow::tools
