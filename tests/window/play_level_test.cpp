// Plays a level in the real program's window under X, as a player would: xdotool moves the mouse
// and clicks each piece until the board is solved, F12 takes screenshots, and the test reads the
// pictures and the saved progress afterwards.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/game_board.h"
#include "board/level_reader.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"

extern char** environ;

namespace sparkhollow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window the program opens, in points (one pixel per point under Xvfb).
constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::string Shell(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
  return output;
}

// One click: where, and which square it turns.
struct Click {
  int x, y;
};

// The clicks that turn every piece of level `id` from its opening scramble to its solution: the
// level file, the scramble every unsolved level opens with (seed 1) and the turn direction of a
// fresh store (a quarter turn counter-clockwise per click). A cell is placed as the game lays out
// a 7 x 7 board: 38 units apart, the field scaled by 1.47 and lowered by 8, 500 units across the
// window.
std::vector<Click> SolvingClicks(const std::string& id) {
  GameBoard::LevelString = id;
  GameBoard::Tutorialed = true;
  GameBoard::GetLevelString();
  GameBoard::Allocate(GameBoard::Size);
  EXPECT_TRUE(LevelReader::FillField(SPARKHOLLOW_ASSETS_DIR).Loaded());
  PortableRandom random;
  random.Seed(1);
  ScrambleUntilDark(random);
  const int size = GameBoard::Size;
  const float h = 19.0f * static_cast<float>(size - 1);
  const float pixelsPerUnit = static_cast<float>(kWidth) / 500;
  std::vector<Click> clicks;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      Node* node = GameBoard::GameField(r, c);
      if (node == nullptr) continue;
      Node solved = *node;
      solved.Angle = GameBoard::GameFieldAngles(r, c);
      solved.SetOuts();
      Node turned = *node;
      int taps = 0;
      while (taps < 4 && turned.OpenSides() != solved.OpenSides()) {
        turned.Angle = (turned.Angle + 90) % 360;
        turned.SetOuts();
        ++taps;
      }
      // Crosses open every side: the angle within half a turn tells their pairings apart.
      if (node->Type == NodeType::Cross) taps = ((solved.Angle - node->Angle) / 90 % 2 + 2) % 2;
      const float worldX = 1.47f * (38.0f * static_cast<float>(c) - h);
      const float worldY = -8 + 1.47f * (h - 38.0f * static_cast<float>(r) + 20);
      const Click click{static_cast<int>(kWidth / 2.0f + worldX * pixelsPerUnit),
                        static_cast<int>(kHeight / 2.0f - worldY * pixelsPerUnit)};
      for (int tap = 0; tap < taps; ++tap) clicks.push_back(click);
    }
  }
  return clicks;
}

// The share of a picture's pixels in the warm yellow of lit lines and houses.
double LitShare(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (loaded == nullptr) return -1;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  long lit = 0;
  const auto* pixels = static_cast<const Uint8*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y) {
    for (int x = 0; x < rgb->w; ++x) {
      const Uint8* p = pixels + y * rgb->pitch + x * 3;
      if (p[0] > 200 && p[1] > 150 && p[2] < 110) ++lit;
    }
  }
  const double share = static_cast<double>(lit) / (rgb->w * rgb->h);
  SDL_FreeSurface(rgb);
  return share;
}

bool WaitFor(const fs::path& file, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (fs::exists(file) && fs::file_size(file) > 0) {
      std::this_thread::sleep_for(100ms);  // let the writer finish
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(WindowTest, APlayerSolvesASevenBySevenLevelWithTheMouse) {
  const fs::path folder = fs::path(::testing::TempDir()) / "window-play-level";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::vector<Click> clicks = SolvingClicks("2-1");
  ASSERT_FALSE(clicks.empty());

  const std::string store = (folder / "progress.sqlite3").string();
  const std::string shots = folder.string();
  const std::string log = (folder / "game.log").string();
  std::vector<std::string> words{SPARKHOLLOW_PROGRAM, "--level", "2-1",    "--store", store,
                                 "--screenshot-dir",  shots,     "--size", "540x960", "--software"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_t game = 0;
  ASSERT_EQ(posix_spawn(&game, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::string window =
      Shell("timeout 15 xdotool search --sync --onlyvisible --name '^Sparkhollow$'");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << "the game's window never appeared";
  std::this_thread::sleep_for(500ms);
  const auto key = [&](const char* name) { Shell("xdotool key --window " + window + " " + name); };
  key("F12");
  ASSERT_TRUE(WaitFor(folder / "sparkhollow-1.png", 5s));

  for (const Click& click : clicks) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(click.x) + " " +
          std::to_string(click.y) + " click 1");
    std::this_thread::sleep_for(40ms);
  }
  std::this_thread::sleep_for(1500ms);  // the evaluation, and the completion panel sliding in
  key("F12");
  ASSERT_TRUE(WaitFor(folder / "sparkhollow-2.png", 5s));

  kill(game, SIGTERM);
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ends cleanly";

  // The pictures: some lines lit at the start, many more once every house has power.
  const double before = LitShare(folder / "sparkhollow-1.png");
  const double after = LitShare(folder / "sparkhollow-2.png");
  EXPECT_GT(before, 0.0);
  EXPECT_GT(after, 2 * before) << "start " << before << ", solved " << after;
  // Copies beside the build, to look at.
  fs::copy_file(folder / "sparkhollow-1.png", fs::path(SPARKHOLLOW_OUTPUT_DIR) / "level-start.png",
                fs::copy_options::overwrite_existing);
  fs::copy_file(folder / "sparkhollow-2.png", fs::path(SPARKHOLLOW_OUTPUT_DIR) / "level-solved.png",
                fs::copy_options::overwrite_existing);

  // The progress the game stored.
  platform::MemoryLog storeLog;
  const auto saved = platform::SqlitePreferenceStore::Open(store, storeLog);
  EXPECT_EQ(saved->GetInt("NormalDone"), 1);
  EXPECT_GT(saved->GetInt("2-1"), 0) << "the level's best score";
  std::ifstream logFile(log);
  std::stringstream text;
  text << logFile.rdbuf();
  EXPECT_NE(text.str().find("Scene \"game\" loaded"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace sparkhollow
