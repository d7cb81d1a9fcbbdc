/*
 * Checks level files in stages and gathers what is wrong as lines of text. CheckFolder compares
 * each set's folder with the names it should hold, runs CheckLevel or CheckTutorial on the levels
 * present and adds FewestProblems to each report. A file whose text fails or that does not load
 * ends its own checks early, since the later ones need a board. Levels of a set share nothing but
 * its fewest table, which is read once per set.
 */
#include "level_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include "board/fewest_turns.h"
#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/level_rules.h"
#include "board/level_validity.h"
#include "board/puzzle.h"
#include "board/scramble.h"
#include "board/shipped_fewest.h"
#include "board/solver.h"
#include "board/tutorial.h"
#include "level_file.h"

namespace sparkhollow::tools {

namespace {

// Problems with the file and its text: the game's own definition of a level, all of them.
std::vector<std::string> TextProblems(const std::filesystem::path& file, Difficulties set) {
  const LevelFileText read = LevelReader::ReadFileText(file);
  // A file that could not be read has no text to judge, so its read error is the only problem.
  if (read.status != LevelReadResult::Status::Loaded) return {read.error};
  return LevelValidity::Problems(read.text, LevelSetOf(set).boardSize);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

bool SameSolution(const Puzzle& a, const Puzzle& b) {
  for (int cell = 0; cell < a.CellCount(); ++cell) {
    const auto at = static_cast<std::size_t>(cell);
    if (a.sides[at] != b.sides[at]) return false;
    // Pairing is compared for crosses only; for other kinds equal sides are enough.
    if (a.kinds[at] == PieceKind::Cross && a.pairing[at] != b.pairing[at]) return false;
  }
  return true;
}

// The set's fewest file, read; an error when it is missing or refused.
FewestTableRead ReadFewestFile(const std::filesystem::path& folder) {
  // Binary mode hands the parser the file's bytes without line-end translation.
  std::ifstream file(folder / kFewestFileName, std::ios::binary);
  if (!file) return {{}, std::string(kFewestFileName) + " is missing"};
  std::ostringstream text;
  text << file.rdbuf();
  FewestTableRead read = ParseFewestTable(text.str());
  if (!read.Read()) read.error = std::string(kFewestFileName) + ", " + read.error;
  return read;
}

// A level needs its proven count, and a count above the turns its solution takes from the same
// position cannot be the fewest.
std::vector<std::string> FewestProblems(const std::filesystem::path& file, Difficulties set,
                                        int number, const FewestTableRead& fewest) {
  // An unreadable table is reported on every level of the set, since none of them has a proven
  // count then.
  if (!fewest.Read()) return {"no proven fewest turns: " + fewest.error};
  const auto found = fewest.table.find(number);
  if (found == fewest.table.end()) {
    return {"no proven fewest turns in " + std::string(kFewestFileName) +
            " (the level tool's fewest proves them)"};
  }
  LevelReadResult read = LoadLevelFile(file, set);
  if (!read.Loaded()) return {};  // the file's own checks say why
  // Sets up the board and its scramble with the same calls as ProveFewest, so both counts start
  // from the same position.
  if (number == 0) UseTutorialSolution(read.board);
  const int solution = TurnsToSolution(read.board, FirstScramble(read.board, number != 0));
  // Equal counts pass: with a solution of 12 turns, 12 in the table is accepted and 13 is a
  // problem.
  if (found->second <= solution) return {};
  return {"the fewest turns in " + std::string(kFewestFileName) + ", " +
          std::to_string(found->second) + ", are more than its solution's " +
          std::to_string(solution)};
}

}  // namespace

LevelReport LevelCheck::CheckLevel(const std::filesystem::path& file, Difficulties set) {
  LevelReport report;
  report.file = file.filename().string();
  report.problems = TextProblems(file, set);
  if (!report.problems.empty()) return report;
  LevelReadResult read = LoadLevelFile(file, set);
  if (!read.Loaded()) {
    report.problems.push_back(read.error);
    return report;
  }
  // Copied before the rule checks are handed read.board; the scramble check at the end starts from
  // this copy.
  const Board level = read.board;
  const Puzzle puzzle = Puzzle::FromBoard(level, set);
  Append(report.problems, LevelRules::StrictSolution(read.board));
  Append(report.problems, LevelRules::PackRules(puzzle));

  Solver solver(puzzle);
  // Two solutions already show that a level is not unique, so there is no need to ask for more.
  const Solver::Count count = solver.CountSolutions(2);
  if (count.solutions != 1) {
    report.problems.push_back(count.solutions == 0 ? "no strict solution"
                                                   : "more than one strict solution");
  } else if (!SameSolution(count.first, puzzle)) {
    report.problems.push_back("the file's angles are not its only solution");
  }
  report.deductionSolves = solver.Deduce().solved;
  if (!report.deductionSolves) report.problems.push_back("deduction alone does not solve it");

  Board scrambled = level;
  Append(report.problems, LevelRules::ScrambleLeavesItUnsolved(scrambled));
  return report;
}

// Works on one board throughout: the tap on cell 33 stays in place, the try on cell 32 is undone,
// and the loop then turns every element to the table's angles. The order matters, as each step
// judges the position the one before left behind.
LevelReport LevelCheck::CheckTutorial(const std::filesystem::path& file) {
  LevelReport report;
  report.file = file.filename().string();
  report.problems = TextProblems(file, Difficulties::Easy);
  if (!report.problems.empty()) return report;
  LevelReadResult read = LoadLevelFile(file, Difficulties::Easy);
  if (!read.Loaded()) {
    report.problems.push_back(read.error);
    return report;
  }
  Board& board = read.board;
  const auto at = [&board](int row, int column) { return board.At(row, column); };
  // Cell names count row and column from 1, so 33 is At(2, 2) and 32 is At(2, 1). Both are
  // dereferenced below and must exist.
  if (at(2, 2) == nullptr || at(2, 1) == nullptr) {
    report.problems.push_back("cells 33 and 32 must hold elements");
    return report;
  }
  // The file is the start position: neither solved, nor solved by the tap on 33 alone.
  if (board.LightsEveryHouse()) report.problems.push_back("the tutorial starts solved");

  // One counter-clockwise tap on 33 brings it to its solved angle and lights a house.
  const int powered = board.PoweredHouseCount();
  Node* center = at(2, 2);
  // A tap adds 90 degrees and wraps at a full turn: 270 becomes 0.
  const int tapped = (center->Angle + 90) % 360;
  if (tapped != kTutorialAngles[2][2] % 360)
    report.problems.push_back("cell 33 is not one tap from solved");
  center->Angle = tapped;
  // The outs must follow the new angle before power is spread, or the house count would still
  // describe the board before the tap.
  center->SetOuts(board);
  board.PropagatePower();
  if (board.PoweredHouseCount() <= powered)
    report.problems.push_back("the tap on 33 lights no house");
  if (board.PoweredHouseCount() == board.HostCount)
    report.problems.push_back("the tap on 33 alone solves it");

  // Cell 32 starts away from its solved angle, so the free hint has work to do.
  Node* hinted = at(2, 1);
  const Puzzle start = Puzzle::FromBoard(board, Difficulties::Easy);
  const int startAngle = hinted->Angle;
  hinted->Angle = kTutorialAngles[2][1];
  hinted->SetOuts(board);
  // Index 11 is cell 32 in row order, 2 * 5 + 1. Sides are compared instead of angles because a
  // piece can look the same at two angles.
  if (Puzzle::FromBoard(board, Difficulties::Easy).sides[11] == start.sides[11]) {
    report.problems.push_back("cell 32 starts at its solved angle");
  }
  // Put back so that the loop below still counts the taps this cell needs.
  hinted->Angle = startAngle;
  hinted->SetOuts(board);

  // At the table's angles the board is a strict solution.
  int taps = 0;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      Node* node = at(row, column);
      if (node == nullptr) continue;
      // Brings any angle into 0 to 359, negative ones too: -90 becomes 270.
      const int from = ((node->Angle % 360) + 360) % 360;
      const int to = kTutorialAngles[row][column];
      const Puzzle before = Puzzle::FromBoard(board, Difficulties::Easy);
      node->Angle = to;
      node->SetOuts(board);
      const Puzzle after = Puzzle::FromBoard(board, Difficulties::Easy);
      const auto cell = static_cast<std::size_t>(row * 5 + column);
      // A turn that changes neither sides nor pairing makes no difference on the board and costs
      // no taps.
      if (before.sides[cell] != after.sides[cell] || before.pairing[cell] != after.pairing[cell]) {
        // Quarter turns in the direction of a tap: from 270 to 0 gives -3 + 4 = 1, from 0 to 270
        // gives 3.
        taps += ((to - from) / 90 + 4) % 4;
      }
    }
  }
  Append(report.problems, LevelRules::StrictSolution(board));
  const Puzzle solution = Puzzle::FromBoard(board, Difficulties::Easy);
  Append(report.problems, LevelRules::PackRules(solution));
  if (Solver(solution).CountSolutions(2).solutions != 1)
    report.problems.push_back("more than one strict solution");
  if (taps > 8)
    report.problems.push_back("the tutorial needs " + std::to_string(taps) +
                              " taps, too many for a first level");
  // Deduction is not run on this board, so true here is no result of the solver.
  report.deductionSolves = true;
  return report;
}

CheckReport LevelCheck::CheckFolder(const std::filesystem::path& levelsDir) {
  CheckReport report;
  // With an error code, is_directory returns false for a path it cannot examine instead of
  // throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(levelsDir, error)) {
    report.folderProblems.push_back(levelsDir.generic_string() + ": no such folder");
    return report;
  }
  std::set<std::string> setNames;
  for (const LevelSet& set : AllLevelSets()) {
    setNames.insert(std::string(set.name));
    const std::filesystem::path folder = levelsDir / set.name;
    std::set<std::string> expected;
    for (int n = 1; n <= set.levelCount; ++n)
      expected.insert(LevelId{set.value, n}.ToString() + ".txt");
    const bool isTutorialSet = set.value == Difficulties::Easy;
    if (isTutorialSet) expected.insert("1-0.txt");
    expected.insert(std::string(kFewestFileName));
    const FewestTableRead fewest = ReadFewestFile(folder);
    for (const auto& [number, turns] : fewest.table) {
      // Number 0 is the tutorial board, which only the Easy set has. A table that could not be
      // read is empty and adds nothing here.
      if (number > set.levelCount || (number == 0 && !isTutorialSet)) {
        report.folderProblems.push_back(std::string(set.name) + "/" + std::string(kFewestFileName) +
                                        ": level " + std::to_string(number) + " is not in the set");
      }
    }
    std::set<std::string> present;
    // directory_iterator throws on a missing folder. Skipping it leaves `present` empty, so every
    // expected file is reported as missing.
    if (std::filesystem::is_directory(folder, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        present.insert(entry.path().filename().string());
      }
    }
    for (const std::string& name : expected) {
      if (!present.count(name))
        report.folderProblems.push_back(std::string(set.name) + "/" + name + ": missing");
    }
    for (const std::string& name : present) {
      if (!expected.count(name))
        report.folderProblems.push_back(std::string(set.name) + "/" + name + ": unexpected file");
    }
    for (int n = 1; n <= set.levelCount; ++n) {
      const std::string name = LevelId{set.value, n}.ToString() + ".txt";
      // Already listed as missing above; it gets no level report and does not count as failing,
      // but the folder problem keeps Passed() false.
      if (!present.count(name)) continue;
      LevelReport level = CheckLevel(folder / name, set.value);
      // Added before the count below, so a level whose only problem is its fewest turns fails too.
      Append(level.problems, FewestProblems(folder / name, set.value, n, fewest));
      level.file = std::string(set.name) + "/" + name;
      // Counts levels, not problems: a level with three problems adds one.
      if (!level.problems.empty()) ++report.failing;
      report.levels.push_back(std::move(level));
    }
    if (isTutorialSet && present.count("1-0.txt")) {
      LevelReport tutorial = CheckTutorial(folder / "1-0.txt");
      Append(tutorial.problems, FewestProblems(folder / "1-0.txt", set.value, 0, fewest));
      tutorial.file = "Easy/1-0.txt";
      if (!tutorial.problems.empty()) ++report.failing;
      report.levels.push_back(std::move(tutorial));
    }
  }
  // Looks at everything directly below the folder, so a stray file is reported just like an
  // unknown folder.
  for (const auto& entry : std::filesystem::directory_iterator(levelsDir)) {
    if (!setNames.count(entry.path().filename().string())) {
      report.folderProblems.push_back(entry.path().filename().string() + ": not a level set");
    }
  }
  return report;
}

}  // namespace sparkhollow::tools
