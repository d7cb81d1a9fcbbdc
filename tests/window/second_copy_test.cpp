// A second copy of the game started on the progress a first copy plays on: it must say so in its
// own window, end by itself with a failure, and leave the first copy playing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window_driver.h"

namespace sparkhollow::window {
namespace {

// The copy's way of ending: its exit status, or -1 when it did not end within the limit.
struct Ending {
  int status = -1;
  std::chrono::milliseconds took{0};
};

// Runs the program with `args` (its standard error into `log`) until it ends by itself, for at
// most `limit`; a copy still running then is killed.
Ending RunToEnd(std::vector<std::string> args, const fs::path& log,
                std::chrono::milliseconds limit) {
  args.insert(args.begin(), SPARKHOLLOW_PROGRAM);
  std::vector<char*> argv;
  for (std::string& word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string logName = log.string();
  posix_spawn_file_actions_addopen(&actions, 2, logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Ending ending;
  if (spawned != 0) return ending;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return ending;
    }
    std::this_thread::sleep_for(20ms);
  }
  ending.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ending;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The share of near-white pixels: the notice's words.
double WordsShare(const fs::path& png, Box box) {
  return PixelShare(
      png, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }, box);
}

TEST(SecondCopyTest, ASecondCopyOnTheSameProgressSaysTheGameIsRunningAndEndsWithAFailure) {
  const fs::path folder = FreshFolder("second-copy");
  GameWindow first(folder);
  first.Start({});
  first.WaitForScene("splash");
  const std::vector<std::string> sameProgress = {
      "--store",
      first.Store().string(),
      "--settings",
      (folder / "no-probe-settings.json").string(),
      "--software",
      "--size",
      std::to_string(kWidth) + "x" + std::to_string(kHeight)};

  // In a window of its own, it closes by itself after a few seconds.
  std::vector<std::string> windowed = sameProgress;
  const Ending closed = RunToEnd(windowed, folder / "second.log", 20s);
  EXPECT_EQ(closed.status, 1) << ReadText(folder / "second.log");
  EXPECT_GE(closed.took, 2s);
  EXPECT_NE(ReadText(folder / "second.log").find("already running"), std::string::npos)
      << ReadText(folder / "second.log");

  // Its one picture shows the message in the middle of an otherwise empty window.
  std::vector<std::string> pictured = sameProgress;
  const fs::path shot = folder / "second.png";
  pictured.insert(pictured.end(), {"--screenshot", shot.string(), "--frames", "10"});
  const Ending pictureTaken = RunToEnd(pictured, folder / "second-shot.log", 20s);
  EXPECT_EQ(pictureTaken.status, 1) << ReadText(folder / "second-shot.log");
  KeepCopy(shot, "second-copy.png");
  EXPECT_GT(WordsShare(shot, {0, kHeight / 2 - 60, kWidth, kHeight / 2 + 60}), 0.02);
  EXPECT_EQ(WordsShare(shot, {0, 0, kWidth, kHeight / 2 - 160}), 0);
  EXPECT_EQ(WordsShare(shot, {0, kHeight / 2 + 160, kWidth, kHeight}), 0);

  // The first copy never noticed.
  EXPECT_EQ(first.Log().find("already running"), std::string::npos);
  EXPECT_TRUE(first.Stop()) << first.Log();
}

}  // namespace
}  // namespace sparkhollow::window
