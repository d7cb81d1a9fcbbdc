#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "level_check.h"
#include "level_file.h"
#include "level_set_maker.h"
#include "level_stats.h"
#include "puzzle.h"
#include "solver.h"

namespace sparkhollow::tools {
namespace {

using sparkhollow::testing::kWorkedExample;
using sparkhollow::testing::LoadBoard;

// A fresh folder below the test's temporary directory.
std::filesystem::path Scratch(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("levels-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
  for (const std::string& problem : problems) {
    if (problem.find(fragment) != std::string::npos) return true;
  }
  return false;
}

struct SolveCase {
  std::string name;
  Difficulties set;
  std::string level;
  int solutions;
};

TEST(Solver, CountsStrictSolutionsFromTheKindsAlone) {
  const std::vector<SolveCase> cases = {
      {"the worked example", Difficulties::Easy, std::string(kWorkedExample), 1},
      {"a piece that cannot open both ways", Difficulties::Easy, "sr rl", 0},
      {"a loop of pieces with no station", Difficulties::Easy, "ur ul\nur ul\n0 0\nsr hl", 0},
      {"two houses facing only each other", Difficulties::Easy, "sd\nhr hl", 0},
      {"a cross whose both pairings light everything", Difficulties::Easy,
       "0 sd 0\nsr urdl sl\n0 su 0", 2},
      {"a line that only closes across the edge, without wrapping", Difficulties::Easy,
       "0 0 0 0 0\n0 0 0 0 0\nhr 0 0 0 rl", 0},
      {"the same line on a board that wraps", Difficulties::EasyHard,
       "0 0 0 0 0\n0 0 0 0 0\nhr 0 0 sr rl", 1},
  };
  for (const SolveCase& c : cases) {
    Board board = LoadBoard(c.level, c.set);
    Solver solver(Puzzle::FromBoard(board, c.set));
    const Solver::Count count = solver.CountSolutions(5);
    EXPECT_EQ(count.solutions, c.solutions) << c.name;
    if (count.solutions == 0) continue;
    // Every solution the solver finds is one the game lights.
    board = count.first.ToBoard();
    board.PropagatePower();
    EXPECT_EQ(board.PoweredHouseCount(), board.HostCount) << c.name;
  }
}

TEST(Solver, DeductionStopsWhereOnlyGuessingWouldGoOn) {
  Board board = LoadBoard("0 sd 0\nsr urdl sl\n0 su 0");
  const Solver::Deduction deduction = Solver(Puzzle::FromBoard(board, Difficulties::Easy)).Deduce();
  EXPECT_FALSE(deduction.solved);
  EXPECT_FALSE(deduction.contradiction);
  EXPECT_EQ(deduction.unresolved, std::vector<int>{6});  // the cross, row 1 column 1

  board = LoadBoard(kWorkedExample);
  EXPECT_TRUE(Solver(Puzzle::FromBoard(board, Difficulties::Easy)).Deduce().solved);
}

TEST(LevelSetMaker, SameSeedSameLevelsAndEveryOneKeepsTheRules) {
  const std::filesystem::path dir = Scratch("made");
  for (const LevelSet& set : AllLevelSets()) {
    const std::vector<MadeLevel> first = LevelSetMaker::Make(set.value, 3, 11);
    const std::vector<MadeLevel> again = LevelSetMaker::Make(set.value, 3, 11);
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
      const std::string text = first[i].puzzle.LevelText();
      EXPECT_EQ(text, again[i].puzzle.LevelText()) << set.name;
      const std::filesystem::path file = dir / set.name / ("made-" + std::to_string(i) + ".txt");
      Write(file, text);
      const LevelReport report = LevelCheck::CheckLevel(file, set.value);
      EXPECT_TRUE(report.problems.empty()) << set.name << ": " << report.problems.front();
      EXPECT_TRUE(report.deductionSolves) << set.name;
    }
    EXPECT_LE(first.front().difficulty, first.back().difficulty) << set.name;
  }
  EXPECT_NE(LevelSetMaker::Make(Difficulties::Hard, 1, 11)[0].puzzle.LevelText(),
            LevelSetMaker::Make(Difficulties::Hard, 1, 12)[0].puzzle.LevelText());
}

TEST(LevelCheck, EachBrokenRuleIsReported) {
  struct Case {
    std::string name;
    Difficulties set;
    std::string level;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"a doubled space", Difficulties::Easy, "sr  hl", "empty token"},
      {"an unknown token", Difficulties::Easy, "sr hl lu", "unknown token 'lu'"},
      {"angles that leave a house dark", Difficulties::Easy, "sr hr", "does not open back"},
      {"two solutions", Difficulties::Easy, "0 sd 0\nsr urdl sl\n0 su 0", "more than one"},
      {"a board the first scramble solves", Difficulties::Easy,
       "0 surdl 0\nsurdl hurdl surdl\n0 surdl 0", "first scramble already lights"},
      {"an empty square on an Invisible board", Difficulties::EasyInvis,
       std::string(kWorkedExample), "empty square on an Invisible board"},
      {"no connection across the edge on a No-borders board", Difficulties::EasyHard,
       std::string(kWorkedExample), "no connection across an edge"},
      {"a single multi-port house on a Greedy board", Difficulties::EasyGreedy, "sr hrl sl",
       "fewer than two houses with several ports"},
  };
  const std::filesystem::path dir = Scratch("broken");
  for (const Case& c : cases) {
    const std::filesystem::path file = dir / "level.txt";
    Write(file, c.level);
    const LevelReport report = LevelCheck::CheckLevel(file, c.set);
    EXPECT_TRUE(Mentions(report.problems, c.problem))
        << c.name << ": " << (report.problems.empty() ? "no problem" : report.problems.front());
  }
  Board board = LoadBoard(kWorkedExample);
}

TEST(LevelCheck, TutorialBoardKeepsItsOwnRules) {
  const std::filesystem::path shipped =
      std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "Levels" / "Easy" / "1-0.txt";
  EXPECT_TRUE(LevelCheck::CheckTutorial(shipped).problems.empty());

  std::ifstream in(shipped);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 5u);
  struct Variant {
    int row;
    std::string from, to, problem;
  };
  const Variant variants[] = {
      {2, "0 rl rd", "0 rl ur", "33 is not one tap from solved"},
      {2, "0 rl rd", "0 ud rd", "32 starts at its solved angle"},
  };
  const std::filesystem::path dir = Scratch("tutorial");
  for (const Variant& v : variants) {
    std::vector<std::string> changed = rows;
    const std::size_t at = changed[static_cast<std::size_t>(v.row)].find(v.from);
    ASSERT_NE(at, std::string::npos) << v.from;
    changed[static_cast<std::size_t>(v.row)].replace(at, v.from.size(), v.to);
    std::string text;
    for (const std::string& row : changed) text += row + "\n";
    Write(dir / "1-0.txt", text);
    EXPECT_TRUE(Mentions(LevelCheck::CheckTutorial(dir / "1-0.txt").problems, v.problem)) << v.to;
  }
}

TEST(LevelCheck, FolderNeedsExactlyTheSetsFiles) {
  const std::filesystem::path dir = Scratch("folder");
  Write(dir / "Kids" / "13-1.txt", "sr hl");
  Write(dir / "Kids" / "notes.txt", "x");
  Write(dir / "Extra" / "1-1.txt", "sr hl");
  const CheckReport report = LevelCheck::CheckFolder(dir);
  EXPECT_FALSE(report.Passed());
  EXPECT_TRUE(Mentions(report.folderProblems, "Kids/13-2.txt: missing"));
  EXPECT_TRUE(Mentions(report.folderProblems, "Kids/notes.txt: unexpected file"));
  EXPECT_TRUE(Mentions(report.folderProblems, "Extra: not a level set"));
  EXPECT_TRUE(Mentions(report.folderProblems, "Easy/1-0.txt: missing"));
}

TEST(LevelStats, CorrelationOfSeries) {
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {2, 4, 6}), 1.0);
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {3, 2, 1}), -1.0);
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {5, 5, 5}), 0.0);
}

}  // namespace
}  // namespace sparkhollow::tools
