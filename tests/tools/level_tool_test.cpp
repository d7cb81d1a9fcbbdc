/*
 * Tests the level tools together with the game's own level reader: the solver, the level maker,
 * the checks of files and folders, the proof of fewest turns and the statistics. Most tests write
 * level text into a scratch folder, run a check on it and search the reported problems for a
 * fragment of the expected message. Several pass the same file to the game's reader as well, so
 * that the tool and the game agree on what a level is. The shipped assets are read or copied, and
 * edited variants are written only to scratch folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/level_validity.h"
#include "board/puzzle.h"
#include "board/shipped_fewest.h"
#include "board/solver.h"
#include "board_fixture.h"
#include "ends_within.h"
#include "fewest_prover.h"
#include "level_check.h"
#include "level_file.h"
#include "level_set_maker.h"
#include "level_stats.h"

namespace sparkhollow::tools {
namespace {

using sparkhollow::testing::kWorkedExample;
using sparkhollow::testing::LoadBoard;

// A fresh folder below the test's temporary directory.
std::filesystem::path Scratch(const std::string& name) {
  // Each call empties the folder first, so two tests must not share a name: the second would
  // delete the files of the first.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("levels-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps each byte as given, which the tests of odd bytes rely on. The stream is a
  // temporary that closes at the end of this statement, so the text is in the file before a check
  // opens it, and writing to the same path again replaces the old content.
  std::ofstream(file, std::ios::binary) << text;
}

// A level text filled out to a whole board with empty squares, as a level file must be.
std::string WholeBoard(const std::string& text, Difficulties set) {
  // Lines are copied as they stand, so a fault placed in one, such as a doubled space, survives
  // the filling. On a board of size 5, "sr hl" becomes "sr hl 0 0 0" followed by four rows of "0 0
  // 0 0 0".
  const int size = LevelSetOf(set).boardSize;
  std::string whole;
  int rows = 0;
  for (const LevelTextLine& line : LevelReader::SplitLines(text)) {
    whole += line.text;
    // Starts at the number of tokens already there, so a row that is full or too long gets nothing
    // added and is not cut.
    for (auto n = LevelReader::SplitTokens(line.text).size(); n < static_cast<std::size_t>(size);
         ++n) {
      whole += " 0";
    }
    whole += "\n";
    ++rows;
  }
  for (; rows < size; ++rows) {
    for (int column = 0; column < size; ++column) whole += column == 0 ? "0" : " 0";
    whole += "\n";
  }
  return whole;
}

// One match anywhere is enough, so a level may have other problems too. An empty list gives false.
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
  // The angles in the text do not limit the solver. In the last case the station in column 3 feeds
  // the straight piece in column 4, and the line goes on over the edge to the house in column 0;
  // that house is written facing right, yet the one solution has it facing left.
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
    // Without a solution there is no board in count.first to light.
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
  // Squares are numbered row by row, so on this board of 5 columns row 1 column 1 is 1 * 5 + 1 =
  // 6. Both pairings of the cross work, so deduction can neither settle it nor find a
  // contradiction.
  EXPECT_EQ(deduction.unresolved, std::vector<int>{6});  // the cross, row 1 column 1

  board = LoadBoard(kWorkedExample);
  EXPECT_TRUE(Solver(Puzzle::FromBoard(board, Difficulties::Easy)).Deduce().solved);
}

TEST(LevelSetMaker, SameSeedSameLevelsAndEveryOneKeepsTheRules) {
  const std::filesystem::path dir = Scratch("made");
  for (const LevelSet& set : AllLevelSets()) {
    // Two calls with the same set, count and seed must agree level by level; the text is compared
    // because it is also what gets written to the file.
    const std::vector<MadeLevel> first = LevelSetMaker::Make(set.value, 3, 11);
    const std::vector<MadeLevel> again = LevelSetMaker::Make(set.value, 3, 11);
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < first.size(); ++i) {
      const std::string text = first[i].puzzle.LevelText();
      EXPECT_EQ(text, again[i].puzzle.LevelText()) << set.name;
      const std::filesystem::path file = dir / set.name / ("made-" + std::to_string(i) + ".txt");
      Write(file, text);
      const LevelReport report = LevelCheck::CheckLevel(file, set.value);
      // The message after the check is evaluated only when the check fails, so front() is reached
      // only when there is a problem to show.
      EXPECT_TRUE(report.problems.empty()) << set.name << ": " << report.problems.front();
      EXPECT_TRUE(report.deductionSolves) << set.name;
      // The game plays what the tool writes.
      const LevelReadResult played = LevelReader::ReadFile(file, Board::ForSet(set.value));
      EXPECT_TRUE(played.Loaded()) << set.name << ": " << played.error;
    }
    EXPECT_LE(first.front().difficulty, first.back().difficulty) << set.name;
  }
  // A maker that ignored its seed would pass all the checks above; seeds 11 and 12 must give
  // different levels.
  EXPECT_NE(LevelSetMaker::Make(Difficulties::Hard, 1, 11)[0].puzzle.LevelText(),
            LevelSetMaker::Make(Difficulties::Hard, 1, 12)[0].puzzle.LevelText());
}

TEST(LevelSetMaker, ThreadsMakeTheSameSetAsOne) {
  for (const Difficulties set : {Difficulties::Kids, Difficulties::Hard, Difficulties::VeryHard,
                                 Difficulties::HardInvis, Difficulties::HardGreedy}) {
    // The set made on one thread is the reference. Every other thread count must give the same
    // levels in the same order, so the result may not depend on which thread finishes first.
    const std::vector<MadeLevel> alone = LevelSetMaker::Make(set, 12, 5, 1);
    for (const int threads : {4, 0}) {
      int heard = 0;
      const std::vector<MadeLevel> shared = LevelSetMaker::Make(
          set, 12, 5, threads, [&](int done) { heard = std::max(heard, done); });
      ASSERT_EQ(shared.size(), alone.size());
      EXPECT_EQ(heard, 12);
      for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(shared[i].puzzle.LevelText(), alone[i].puzzle.LevelText())
            << DifficultiesName(set) << " level " << i + 1 << " on " << threads << " threads";
      }
    }
  }
}

TEST(LevelCheck, EachBrokenRuleIsReported) {
  struct Case {
    std::string name;
    Difficulties set;
    std::string level;
    std::string problem;
  };
  // Each text breaks the rule its case names and may break others. In "sr hr" both pieces face
  // right, so the station's opening meets a house that does not open back. In "sr hrl sl" the one
  // house has two ports, but a Greedy board needs at least two such houses.
  const std::vector<Case> cases = {
      {"a doubled space", Difficulties::Easy, "sr  hl", "empty token"},
      {"an unknown token", Difficulties::Easy, "sr hl lu", "unknown token 'lu'"},
      {"angles that leave a house dark", Difficulties::Easy, "sr hr", "does not open back"},
      {"two solutions", Difficulties::Easy, "0 sd 0\nhr urdl hl\n0 su 0", "more than one"},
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
    // Filling the board up keeps a short text from being refused for its shape before the rule
    // under test is reached.
    Write(file, WholeBoard(c.level, c.set));
    const LevelReport report = LevelCheck::CheckLevel(file, c.set);
    EXPECT_TRUE(Mentions(report.problems, c.problem))
        << c.name << ": " << (report.problems.empty() ? "no problem" : report.problems.front());
  }
  Board board = LoadBoard(kWorkedExample);
}

TEST(LevelValidity, WhatTheToolRefusesTheGameRefusesToo) {
  const std::string example(kWorkedExample);
  // Replaces only the first occurrence, in a fresh copy of the example. The fragment must occur
  // there: otherwise find gives npos and replace throws.
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = example;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string name;
    std::string level;
    std::string problem;
  };
  // Positions in the messages count from 1: turning "sr " into "sr\t" puts the tab at character 3.
  // The NUL case passes a length of 3, since a string built from the bare literal would end at the
  // NUL. The last case removes both houses; the place of "hl" found in the unchanged example still
  // fits after the first edit because "hu" and "ud" are equally long.
  const std::vector<Case> cases = {
      {"an unknown token", changed("rl", "lu"), "line 1: unknown token 'lu'"},
      {"a house of unknown sides", changed("hl", "hzzzz"), "line 2: unknown token 'hzzzz'"},
      {"a tab between tokens", changed("sr ", "sr\t"), "line 1: character 3 is a tab"},
      {"a NUL byte", changed("urd", std::string("u\0d", 3)), "line 2: character 8 is a NUL byte"},
      {"a byte that is not UTF-8", changed("hu", "h\xff"), "character 8 is the byte 0xFF"},
      {"a letter beyond ASCII", changed("hu", "h\xc3\xa9"), "byte 0xC3"},
      {"a form feed", changed("dl", "d\fl"), "control byte 0x0C"},
      {"too few rows", example.substr(0, example.find("0 0 0 0 0")), "3 rows, but the board has 5"},
      {"a short row", changed("dl 0", "dl"), "line 1: 4 tokens, but a row of this board holds 5"},
      {"no station", changed("sr", "rl"), "no power station"},
      {"no house", changed("hu", "ud").replace(example.find("hl"), 2, "rl"), "no house to light"},
  };
  const std::filesystem::path dir = Scratch("invalid");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / "1-1.txt";
    Write(file, c.level);
    const LevelReport checked = LevelCheck::CheckLevel(file, Difficulties::Easy);
    EXPECT_TRUE(Mentions(checked.problems, c.problem))
        << (checked.problems.empty() ? "no problem" : checked.problems.front());
    // Kept to compare with afterwards: a refused file must hand back the board exactly as it was
    // given, with no rows read so far left on it.
    Board before = Board::ForSet(Difficulties::Easy);
    const LevelReadResult played = LevelReader::ReadFile(file, before);
    EXPECT_EQ(played.status, LevelReadResult::Status::Malformed);
    EXPECT_NE(played.error.find(c.problem), std::string::npos) << played.error;
    EXPECT_NE(played.error.find(file.generic_string()), std::string::npos) << played.error;
    EXPECT_EQ(played.board, before) << "nothing of a refused file is put on the board";
  }
}

TEST(LevelValidity, EveryShippedLevelIsALevel) {
  const std::filesystem::path assets(SPARKHOLLOW_ASSETS_DIR);
  int read = 0;
  for (const LevelSet& set : AllLevelSets()) {
    // Only Easy has a level 0, its tutorial board, so its numbering starts one lower than in the
    // other sets.
    for (int n = set.value == Difficulties::Easy ? 0 : 1; n <= set.levelCount; ++n) {
      const LevelReadResult level =
          LevelReader::FillField(assets, LevelId{set.value, n}, Board::ForSet(set.value));
      EXPECT_TRUE(level.Loaded()) << level.error;
      read += level.Loaded() ? 1 : 0;
    }
  }
  // The loop takes its bounds from the set table, so a set or a level dropped from that table
  // would go unnoticed without this fixed total.
  EXPECT_EQ(read, 1651);
}

TEST(LevelValidity, AFileThatIsNoLevelIsRefusedWithoutWaitingOnIt) {
  using sparkhollow::testing::EndsWithin;
  const std::filesystem::path dir = Scratch("not-levels");
  const std::filesystem::path fifo = dir / "pipe" / "1-1.txt";
  // The pipe's folder has to exist first, as mkfifo does not create parent folders.
  std::filesystem::create_directories(fifo.parent_path());
  ASSERT_TRUE(sparkhollow::testing::MakeFifo(fifo));
  const std::filesystem::path folder = dir / "folder" / "1-1.txt";
  std::filesystem::create_directories(folder);
  const std::filesystem::path big = dir / "big" / "1-1.txt";
  // Rows of 10 bytes are added until the text is just over the limit. The worked example goes in
  // front, so the file begins like a proper level and is still refused for its size.
  std::string huge;
  while (huge.size() <= LevelValidity::MaxFileBytes) huge += "0 0 0 0 0\n";
  Write(big, std::string(kWorkedExample) + huge);
  struct Case {
    std::filesystem::path file;
    std::string problem;
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {folder, "not a regular file"},
      {big, "larger than any level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.generic_string());
    // In a child first: on a pipe nobody writes to, a reader that opens it waits for ever.
    const bool ended = EndsWithin(10, [&] {
      // This runs in a forked child, where a failed expectation would not reach the parent's
      // results. The answers are therefore joined into the exit code: 0 only if the game and all
      // three entry points of the tool refuse the file.
      const bool game = LevelReader::ReadFile(c.file, Board::ForSet(Difficulties::Easy)).status ==
                        LevelReadResult::Status::Malformed;
      const bool tool = !LevelCheck::CheckLevel(c.file, Difficulties::Easy).problems.empty() &&
                        !LevelCheck::CheckTutorial(c.file).problems.empty() &&
                        !LoadLevelFile(c.file, Difficulties::Easy).Loaded();
      return game && tool ? 0 : 1;
    });
    // Has to be an ASSERT: the reads below run in the test process itself, and on a pipe that a
    // reader waits on they would hang the whole run.
    ASSERT_TRUE(ended) << "the file was waited on, or read as a level";
    const LevelReadResult played = LevelReader::ReadFile(c.file, Board::ForSet(Difficulties::Easy));
    EXPECT_NE(played.error.find(c.file.generic_string() + ": " + c.problem), std::string::npos)
        << played.error;
    EXPECT_TRUE(Mentions(LevelCheck::CheckLevel(c.file, Difficulties::Easy).problems, c.problem));
  }
}

TEST(LevelCheck, TutorialBoardKeepsItsOwnRules) {
  const std::filesystem::path shipped =
      std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "Levels" / "Easy" / "1-0.txt";
  EXPECT_TRUE(LevelCheck::CheckTutorial(shipped).problems.empty());

  std::ifstream in(shipped);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  // The variants index into these rows, so the count is settled before any of them is used.
  ASSERT_EQ(rows.size(), 5u);
  struct Variant {
    int row;
    std::string from, to, problem;
  };
  // Each variant turns one piece of the same row: "rd" to "ur" is reported as 33, and "rl" to "ud"
  // as 32.
  const Variant variants[] = {
      {2, "0 rl rd", "0 rl ur", "33 is not one tap from solved"},
      {2, "0 rl rd", "0 ud rd", "32 starts at its solved angle"},
  };
  const std::filesystem::path dir = Scratch("tutorial");
  for (const Variant& v : variants) {
    // Starts from the shipped rows each time, so that the second variant does not carry the first
    // one's edit.
    std::vector<std::string> changed = rows;
    const std::size_t at = changed[static_cast<std::size_t>(v.row)].find(v.from);
    ASSERT_NE(at, std::string::npos) << v.from;
    changed[static_cast<std::size_t>(v.row)].replace(at, v.from.size(), v.to);
    std::string text;
    // getline dropped the line ends, so they are put back here.
    for (const std::string& row : changed) text += row + "\n";
    Write(dir / "1-0.txt", text);
    EXPECT_TRUE(Mentions(LevelCheck::CheckTutorial(dir / "1-0.txt").problems, v.problem)) << v.to;
  }
}

TEST(LevelCheck, FolderNeedsExactlyTheSetsFiles) {
  const std::filesystem::path dir = Scratch("folder");
  // Kids gets its first level only, so 13-2 is the first one missing, and Easy has no folder at
  // all, so even its tutorial 1-0 is missed. Paths in the problems are relative to the checked
  // folder.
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

// The Kids set as shipped, in a folder of its own, with its fewest file as given.
std::filesystem::path KidsWithFewest(const std::string& name, const std::string& fewest) {
  const std::filesystem::path dir = Scratch(name);
  // The copy comes before the write: by default copy fails on a file that already exists, while
  // Write replaces the shipped fewest file.
  std::filesystem::copy(std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "Levels" / "Kids",
                        dir / "Kids");
  Write(dir / "Kids" / std::string(kFewestFileName), fewest);
  return dir;
}

// The pointer leads into the report's own list, so the report must outlive it; a temporary will
// not do. A file that is not listed gives null.
const LevelReport* ReportOf(const CheckReport& report, const std::string& file) {
  for (const LevelReport& level : report.levels) {
    if (level.file == file) return &level;
  }
  return nullptr;
}

TEST(LevelCheck, EveryLevelNeedsItsProvenFewestTurns) {
  FewestTableRead shipped = ParseFewestTable("");
  {
    std::ifstream file(std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "Levels" / "Kids" /
                       std::string(kFewestFileName));
    std::ostringstream text;
    text << file.rdbuf();
    shipped = ParseFewestTable(text.str());
  }
  ASSERT_TRUE(shipped.Read()) << shipped.error;
  // The edits go into a copy, because the shipped table is needed unchanged for the comparison at
  // the end.
  FewestTable table = shipped.table;
  // The table is keyed by level number, and level n of Kids is the file 13-n, so these three edits
  // show up at 13-2, at 13-3 and as a problem of the folder. Level 4 is left alone and must stay
  // without problems.
  table.erase(2);   // a level with no count
  table[3] = 99;    // more than the solution takes
  table[1000] = 4;  // a level the set does not have
  const CheckReport report =
      LevelCheck::CheckFolder(KidsWithFewest("fewest", FewestTableText(table)));
  ASSERT_NE(ReportOf(report, "Kids/13-2.txt"), nullptr);
  EXPECT_TRUE(Mentions(ReportOf(report, "Kids/13-2.txt")->problems, "no proven fewest turns"));
  EXPECT_TRUE(Mentions(ReportOf(report, "Kids/13-3.txt")->problems, "99, are more than"));
  EXPECT_TRUE(Mentions(report.folderProblems, "Kids/fewest.txt: level 1000 is not in the set"));
  EXPECT_TRUE(ReportOf(report, "Kids/13-4.txt")->problems.empty());
  // A file the reader refuses leaves every level without its count.
  const CheckReport refused = LevelCheck::CheckFolder(KidsWithFewest("refused", "1 5\n1 6\n"));
  // The second line repeats level 1, which refuses the whole table. Level 4 is not mentioned in it
  // and still reports the error, because its count is gone too.
  EXPECT_TRUE(Mentions(ReportOf(refused, "Kids/13-4.txt")->problems, "line 2: level 1 is listed"));
  // What the tool proves for the set is what ships.
  const std::filesystem::path proved = KidsWithFewest("proved", "");
  // The fewest file was written empty, so the table cannot have been taken from there. The folder
  // holds only Kids, so the results of other sets are passed over.
  for (const ProvenSet& set : ProveFewest(proved, 2)) {
    if (set.set != Difficulties::Kids) continue;
    EXPECT_TRUE(set.problems.empty());
    EXPECT_EQ(set.table, shipped.table);
  }
}

TEST(LevelStats, CorrelationOfSeries) {
  // The deviations are -1, 0, 1 and -2, 0, 2: their products add up to 4, and 4 / sqrt(2 * 8) is
  // 1.
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {2, 4, 6}), 1.0);
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {3, 2, 1}), -1.0);
  // A constant series has no spread, so the usual formula would divide zero by zero; the result is
  // set at 0 instead.
  EXPECT_DOUBLE_EQ(Correlation({1, 2, 3}, {5, 5, 5}), 0.0);
}

}  // namespace
}  // namespace sparkhollow::tools
