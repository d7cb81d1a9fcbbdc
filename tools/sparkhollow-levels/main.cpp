// sparkhollow-levels: the level designer's tool. Reads, checks and shows level files with the
// same rules the game plays by.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_board.h"
#include "board/power_map.h"
#include "level_file.h"

namespace {

using namespace sparkhollow;

constexpr std::string_view kUsage =
    "usage: sparkhollow-levels COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  show FILE [--set NAME]    print the kind and angle of every square\n"
    "  power FILE [--set NAME]   run one power pass at the file's angles and print what lights\n"
    "\n"
    "The set decides the board size and whether edges wrap; it is taken from --set, else from\n"
    "the name of FILE's folder, else Easy.\n";

struct FileArgs {
  std::string file;
  std::optional<Difficulties> set;
};

// Reads "FILE [--set NAME]"; prints what is wrong and gives nothing on bad arguments.
std::optional<FileArgs> ParseFileArgs(const std::vector<std::string_view>& args) {
  FileArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set") {
      if (i + 1 >= args.size()) {
        std::cerr << "sparkhollow-levels: --set needs a set name\n";
        return std::nullopt;
      }
      parsed.set = DifficultiesFromName(args[++i]);
      if (!parsed.set) {
        std::cerr << "sparkhollow-levels: unknown set '" << args[i] << "'\n";
        return std::nullopt;
      }
    } else if (parsed.file.empty() && !args[i].starts_with("--")) {
      parsed.file = std::string(args[i]);
    } else {
      std::cerr << "sparkhollow-levels: unexpected argument '" << args[i] << "'\n";
      return std::nullopt;
    }
  }
  if (parsed.file.empty()) {
    std::cerr << "sparkhollow-levels: a level FILE is needed\n";
    return std::nullopt;
  }
  return parsed;
}

// Loads FILE for show and power; prints the reader's error and gives false when it fails.
bool Load(const FileArgs& args) {
  const Difficulties set = tools::SetForFile(args.file, args.set);
  const LevelReadResult result = tools::LoadLevelFile(args.file, set);
  if (!result.Loaded()) {
    std::cerr << "sparkhollow-levels: " << result.error << "\n";
    return false;
  }
  return true;
}

int Show(const std::vector<std::string_view>& args) {
  const std::optional<FileArgs> parsed = ParseFileArgs(args);
  if (!parsed) return 2;
  if (!Load(*parsed)) return 1;
  std::cout << tools::DescribeBoard();
  return 0;
}

int Power(const std::vector<std::string_view>& args) {
  const std::optional<FileArgs> parsed = ParseFileArgs(args);
  if (!parsed) return 2;
  if (!Load(*parsed)) return 1;
  GameBoard::PropagatePower();
  std::cout << PowerMap();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  const std::string_view command = args[0];
  args.erase(args.begin());
  if (command == "show") return Show(args);
  if (command == "power") return Power(args);
  std::cerr << "sparkhollow-levels: unknown command '" << command << "'\n\n" << kUsage;
  return 2;
}
