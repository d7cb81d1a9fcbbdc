// sparkhollow-levels: the level designer's tool. Reads, solves, checks, makes and draws level
// files with the same rules the game plays by.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "board/board.h"
#include "board/level_id.h"
#include "board/power_map.h"
#include "board/puzzle.h"
#include "board/scramble.h"
#include "board/solver.h"
#include "fewest_prover.h"
#include "level_check.h"
#include "level_file.h"
#include "level_set_maker.h"
#include "level_stats.h"
#include "svg_render.h"

namespace {

using namespace sparkhollow;
using namespace sparkhollow::tools;

// Runs one command of the level tool for each launch. The main function takes the first word as
// the command, has ParseArgs sort the rest into an Args, adds the folder of shipped levels and
// passes the Args to that command's function, whose return value becomes the exit code.
// Single-level commands get their board and set through LoadFileArg, while folder commands ask
// LevelsDir where to look. The solving, making and proving happen in the included modules; the
// code here picks defaults, prints results and writes files. Argument and file errors go to
// standard error, so a solution or picture on standard output can be piped.
constexpr std::string_view kUsage =
    "usage: sparkhollow-levels COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  show FILE [--set NAME]          the kind and angle of every square\n"
    "  power FILE [--set NAME]         one power pass at the file's angles: what lights\n"
    "  solve FILE [--set NAME] [--max N]\n"
    "                                  count strict solutions (up to N, default 2) from the kinds\n"
    "                                  alone and print the first; exit 0 for one, 1 for none,\n"
    "                                  2 for several, 3 for a bad file\n"
    "  check [DIR]                     check every level set below DIR (default: the shipped\n"
    "                                  levels); one line per failing level and a summary\n"
    "  generate --set NAME|all [--count N] [--seed S] [--jobs N] --out DIR\n"
    "                                  make a set's levels (all sets: one folder each in DIR) on\n"
    "                                  N threads (default: every core); the files are the same\n"
    "                                  however many\n"
    "  fewest [DIR] [--jobs N]         prove the fewest turns of every level below DIR (default:\n"
    "                                  the shipped levels) from the position it first opens in,\n"
    "                                  on N threads, and write each set's fewest.txt\n"
    "  stats [DIR]                     what each set is made of and how its difficulty rises\n"
    "  render FILE [--set NAME] [--scrambled]\n"
    "                                  an SVG picture of the level, solved or as the game first\n"
    "                                  shows it\n"
    "\n"
    "options:\n"
    "  --version                       print the tool's version, and exit\n"
    "  --help                          print this help, and exit\n"
    "\n"
    "The set decides the board size and whether edges wrap; it is taken from --set, else from\n"
    "the name of FILE's folder, else Easy.\n";

// Kept apart from 0 to 3, which the commands return for their outcomes, so a script can tell a
// mistyped command line from a failing level.
constexpr int kBadArguments = 64;

// The options one command was given.
struct Args {
  // Words that do not start with "--", in the order given; commands read them as FILE or DIR.
  std::vector<std::string> positional;
  // An empty optional means the option was not given, which leaves each command free to choose its
  // own default.
  std::optional<std::string> set, out;
  std::optional<long long> count, seed, max, jobs;
  bool scrambled = false;
  std::filesystem::path shippedLevels;  // where check and stats look without a DIR
};

// Nothing is returned for text that is not purely digits, so a caller can tell a typing mistake
// from a real 0.
std::optional<long long> ParseNumber(std::string_view text) {
  // At most 18 digits: the largest such number, 999999999999999999, is below the
  // 9223372036854775807 a 64-bit long long holds, so the sum below cannot overflow. Leading zeros
  // count towards the 18.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (const char ch : text) {
    // A sign is refused like any other non-digit, so "-5" gives nothing and no parsed option is
    // ever negative.
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// Walks the words once, so options and positional words may be mixed in any order, and a repeated
// option keeps its last value. The first mistake prints a message and ends the parse with nothing.
// The rules are the same for every command, as the command's name is not passed in.
std::optional<Args> ParseArgs(const std::vector<std::string_view>& words) {
  Args args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Held separately from the index, so the messages below still name the option after value()
    // has moved i on to its argument.
    const std::string_view word = words[i];
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= words.size()) {
        std::cerr << "sparkhollow-levels: " << word << " needs a value\n";
        return std::nullopt;
      }
      // Advancing i here keeps the loop from reading the argument again as a word of its own. The
      // next word is taken whatever it looks like, even if it starts with "--".
      return words[++i];
    };
    const auto number = [&](std::optional<long long>& into) {
      const auto text = value();
      if (!text) return false;
      into = ParseNumber(*text);
      if (!into)
        std::cerr << "sparkhollow-levels: " << word << " takes a whole number, not '" << *text
                  << "'\n";
      return into.has_value();
    };
    if (word == "--set" || word == "--out") {
      const auto text = value();
      if (!text) return std::nullopt;
      (word == "--set" ? args.set : args.out) = std::string(*text);
    } else if (word == "--count" || word == "--seed" || word == "--max" || word == "--jobs") {
      if (!number(word == "--count"  ? args.count
                  : word == "--seed" ? args.seed
                  : word == "--max"  ? args.max
                                     : args.jobs))
        return std::nullopt;
    } else if (word == "--scrambled") {
      args.scrambled = true;
    } else if (word.starts_with("--")) {
      std::cerr << "sparkhollow-levels: unknown option '" << word << "'\n";
      return std::nullopt;
    } else {
      // A word with a single dash lands here too, since only "--" marks an option.
      args.positional.emplace_back(word);
    }
  }
  return args;
}

// The set named by --set, if any; false after printing the error when the name is unknown.
bool NamedSet(const Args& args, std::optional<Difficulties>& set) {
  // Without --set this succeeds and leaves the set empty, so a caller that needs one must check
  // args.set first.
  if (!args.set) return true;
  set = DifficultiesFromName(*args.set);
  if (!set) std::cerr << "sparkhollow-levels: unknown set '" << *args.set << "'\n";
  return set.has_value();
}

// Loads the one FILE argument onto the board; prints why when it cannot.
bool LoadFileArg(const Args& args, Difficulties& set, Board& board) {
  if (args.positional.size() != 1) {
    std::cerr << "sparkhollow-levels: give exactly one level FILE\n";
    return false;
  }
  std::optional<Difficulties> named;
  if (!NamedSet(args, named)) return false;
  // The set must be settled before loading, because it decides the board size and wrapping the
  // file is read with.
  set = SetForFile(args.positional[0], named);
  LevelReadResult result = LoadLevelFile(args.positional[0], set);
  if (!result.Loaded()) {
    std::cerr << "sparkhollow-levels: " << result.error << "\n";
    return false;
  }
  // The caller's board is replaced only after a successful load, though its set may already have
  // been assigned when this function fails.
  board = std::move(result.board);
  return true;
}

// Shared by check, fewest and stats: the first positional word wins, and the shipped levels are
// the fallback.
std::filesystem::path LevelsDir(const Args& args) {
  if (!args.positional.empty()) return args.positional[0];
  return args.shippedLevels;
}

// The levels the game ships: an installed game's, beside the tool (<prefix>/share/sparkhollow
// from <prefix>/bin), else, in a build, the source tree's.
std::filesystem::path ShippedLevels(const char* argv0) {
  std::error_code error;
  // Its own file: started by name from the PATH, argv[0] does not say where it is.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Where the link cannot be read, the path is worked out from argv[0] instead, which is enough
  // when the tool was started by its path.
  if (error) program = std::filesystem::weakly_canonical(argv0, error);
  // The program's file name is dropped first, then the relative step to the data folder is
  // applied; normalising folds away any ".." in it without touching the disk.
  const std::filesystem::path installed =
      (program.parent_path() / SPARKHOLLOW_DATA_FROM_BIN / "Levels").lexically_normal();
#ifdef SPARKHOLLOW_SHIPPED_LEVELS
  // The build's own path is compiled in only when the macro is defined, and an installed folder
  // still takes precedence over it.
  if (!std::filesystem::is_directory(installed, error)) return SPARKHOLLOW_SHIPPED_LEVELS;
#endif
  return installed;
}

// The steady clock never jumps when the system time is changed, so a duration cannot come out
// negative.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

int Show(const Args& args) {
  Difficulties set;
  Board board;
  if (!LoadFileArg(args, set, board)) return 1;
  std::cout << DescribeBoard(board, set);
  return 0;
}

int Power(const Args& args) {
  Difficulties set;
  Board board;
  if (!LoadFileArg(args, set, board)) return 1;
  // Lighting is worked out here, after loading, because the map shows where power stands on the
  // board.
  board.PropagatePower();
  std::cout << PowerMap(board);
  return 0;
}

int Solve(const Args& args) {
  Difficulties set;
  Board board;
  // Returns 3 rather than the 1 other file commands use, since 1 here already means no solution.
  if (!LoadFileArg(args, set, board)) return 3;
  // The default of 2 is the smallest limit that tells a unique solution from several. A --max of 0
  // is raised to 1, so the solver is always asked for at least one.
  const int limit = static_cast<int>(std::max(1LL, args.max.value_or(2)));
  Solver solver(Puzzle::FromBoard(board, set));
  const Solver::Count count = solver.CountSolutions(limit);
  // Reaching the limit means counting stopped there, so with the default a puzzle with five
  // solutions prints "2 (or more)" and exits with 2, while a unique one prints "1" and exits with
  // 0.
  std::cout << "solutions: " << count.solutions << (count.solutions >= limit ? " (or more)" : "")
            << "\n";
  if (count.solutions > 0) std::cout << count.first.LevelText();
  return count.solutions == 1 ? 0 : count.solutions == 0 ? 1 : 2;
}

int Check(const Args& args) {
  const auto start = std::chrono::steady_clock::now();
  const CheckReport report = LevelCheck::CheckFolder(LevelsDir(args));
  for (const std::string& problem : report.folderProblems) std::cout << problem << "\n";
  int deduced = 0;
  for (const LevelReport& level : report.levels) {
    // Counted before the skip below, so levels without problems are included in the summary's
    // deduction figure.
    deduced += level.deductionSolves ? 1 : 0;
    if (level.problems.empty()) continue;
    // Only the first problem is printed to keep one line per level; with three problems the line
    // ends in "(and 2 more)".
    std::cout << level.file << ": " << level.problems.front();
    if (level.problems.size() > 1) std::cout << " (and " << level.problems.size() - 1 << " more)";
    std::cout << "\n";
  }
  std::printf(
      "checked %zu levels: %d failing, %zu folder problems; deduction alone solves %d of %zu; %.0f "
      "ms\n",
      report.levels.size(), report.failing, report.folderProblems.size(), deduced,
      report.levels.size(), MillisecondsSince(start));
  return report.Passed() ? 0 : 1;
}

bool WriteSet(Difficulties set, int count, std::uint64_t seed, int jobs,
              const std::filesystem::path& out) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<MadeLevel> levels;
  try {
    // The whole set is made before the folder is touched, so an exception from the maker leaves
    // nothing half written.
    levels = LevelSetMaker::Make(set, count, seed, jobs);
  } catch (const std::exception& error) {
    std::cerr << "sparkhollow-levels: " << error.what() << "\n";
    return false;
  }
  std::error_code error;
  // An error here is not reported by itself: without the folder the first file fails to open, and
  // the stream test below names that file.
  std::filesystem::create_directories(out, error);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Level numbers start at 1, so levels[0] goes into the file for level 1.
    const std::filesystem::path file =
        out / (LevelId{set, static_cast<int>(i) + 1}.ToString() + ".txt");
    std::ofstream stream(file, std::ios::binary);
    stream << levels[i].puzzle.LevelText();
    if (!stream) {
      std::cerr << "sparkhollow-levels: cannot write " << file.generic_string() << "\n";
      return false;
    }
  }
  std::printf("%-12s %4d levels in %7.1f ms (%.2f ms a level) -> %s\n",
              std::string(DifficultiesName(set)).c_str(), count, MillisecondsSince(start),
              MillisecondsSince(start) / count, out.generic_string().c_str());
  return true;
}

int Generate(const Args& args) {
  if (!args.set || !args.out || !args.positional.empty()) {
    std::cerr << "sparkhollow-levels: generate needs --set NAME (or all) and --out DIR\n";
    return kBadArguments;
  }
  const std::uint64_t seed = static_cast<std::uint64_t>(args.seed.value_or(1));
  // The cap is applied while the value is still a long long, so the cast to int cannot lose
  // digits.
  const int jobs = static_cast<int>(std::min(args.jobs.value_or(0), 1024LL));  // 0: every core
  if (*args.set == "all") {
    for (const LevelSet& set : AllLevelSets()) {
      const int count = static_cast<int>(args.count.value_or(set.levelCount));
      // Each set gets its own folder under DIR and the same seed; the first set that fails ends
      // the run, and sets already written stay. A single named set is written straight into DIR
      // instead.
      if (!WriteSet(set.value, count, seed, jobs, std::filesystem::path(*args.out) / set.name))
        return 1;
    }
    return 0;
  }
  std::optional<Difficulties> set;
  // The check at the top guarantees that args.set is present, so success here means the set holds
  // a value and can be dereferenced below.
  if (!NamedSet(args, set)) return kBadArguments;
  const int count = static_cast<int>(args.count.value_or(LevelSetOf(*set).levelCount));
  if (count < 1) {
    std::cerr << "sparkhollow-levels: --count must be at least 1\n";
    return kBadArguments;
  }
  return WriteSet(*set, count, seed, jobs, *args.out) ? 0 : 1;
}

int Fewest(const Args& args) {
  if (args.positional.size() > 1) {
    std::cerr << "sparkhollow-levels: fewest takes at most one folder\n";
    return kBadArguments;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path levels = LevelsDir(args);
  const int jobs = static_cast<int>(std::min(args.jobs.value_or(0), 1024LL));  // 0: every core
  int failing = 0;
  for (const ProvenSet& proven : ProveFewest(levels, jobs)) {
    for (const std::string& problem : proven.problems) std::cout << problem << "\n";
    // Problems are added up across sets and decide the exit code at the end, but they do not stop
    // the set's table from being written.
    failing += static_cast<int>(proven.problems.size());
    const std::filesystem::path file =
        levels / DifficultiesName(proven.set) / std::string(kFewestFileName);
    std::ofstream stream(file, std::ios::binary);
    stream << FewestTableText(proven.table);
    if (!stream) {
      std::cerr << "sparkhollow-levels: cannot write " << file.generic_string() << "\n";
      // An unwritable table ends the run at once, leaving the tables of later sets as they were.
      return 1;
    }
  }
  std::printf("proved the fewest turns of the levels below %s: %d not proven; %.0f ms\n",
              levels.generic_string().c_str(), failing, MillisecondsSince(start));
  return failing == 0 ? 0 : 1;
}

int Stats(const Args& args) {
  const std::vector<SetStats> stats = MeasureSets(LevelsDir(args));
  if (stats.empty()) {
    std::cerr << "sparkhollow-levels: no levels found below " << LevelsDir(args).generic_string()
              << "\n";
    return 1;
  }
  std::cout << FormatStats(stats);
  return 0;
}

int Render(const Args& args) {
  Difficulties set;
  Board board;
  if (!LoadFileArg(args, set, board)) return 1;
  std::string title = std::filesystem::path(args.positional[0]).filename().string();
  if (args.scrambled) {
    // As the game first draws an unsolved level.
    const Grid<int> first = FirstScramble(board);
    for (int row = 0; row < board.Size; ++row) {
      for (int column = 0; column < board.Size; ++column) {
        // Empty squares have no node and are skipped.
        if (Node* node = board.At(row, column)) node->Angle = first(row, column);
      }
    }
    // The picture follows each element's outs, so they must be brought in line with the new angles
    // before power is passed and the board drawn.
    board.SetAllOuts();
    title += " (first scramble)";
  }
  board.PropagatePower();
  std::cout << RenderBoardSvg(board, set, title);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The views point into argv, which lives as long as the program, so no text is copied here.
  std::vector<std::string_view> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    std::cout << kUsage;
    return words.empty() ? kBadArguments : 0;
  }
  if (words[0] == "--version") {
    std::cout << "sparkhollow-levels " SPARKHOLLOW_VERSION "\n";
    return 0;
  }
  const std::string_view command = words[0];
  words.erase(words.begin());
  // Options are parsed before the command is looked up, so a bad option is reported first even
  // when the command is unknown too.
  std::optional<Args> args = ParseArgs(words);
  if (!args) return kBadArguments;
  args->shippedLevels = ShippedLevels(argv[0]);
  if (command == "show") return Show(*args);
  if (command == "power") return Power(*args);
  if (command == "solve") return Solve(*args);
  if (command == "check") return Check(*args);
  if (command == "generate") return Generate(*args);
  if (command == "fewest") return Fewest(*args);
  if (command == "stats") return Stats(*args);
  if (command == "render") return Render(*args);
  std::cerr << "sparkhollow-levels: unknown command '" << command << "'\n\n" << kUsage;
  return kBadArguments;
}
