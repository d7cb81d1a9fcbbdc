// A second copy of the game started on the progress a first copy plays on: it must say so in its
// own window, end by itself with a failure, and leave the first copy playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
// most `limit`; a copy still running then is killed. `environment` replaces the test's own
// variables when given.
Ending RunToEnd(std::vector<std::string> args, const fs::path& log, std::chrono::milliseconds limit,
                const std::vector<std::string>* environment = nullptr) {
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
  std::vector<std::string> variables;
  std::vector<char*> envp;
  if (environment != nullptr) {
    variables = *environment;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
  }
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                                  environment != nullptr ? envp.data() : environ);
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

// The test's own environment without the variables named in `dropped`, with those in `added`.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& dropped,
                                         const std::vector<std::string>& added) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    const std::string name = text.substr(0, text.find('='));
    if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) {
      variables.push_back(text);
    }
  }
  variables.insert(variables.end(), added.begin(), added.end());
  return variables;
}

struct NoticeCase {
  const char* name;
  // Prepares the folder; returns the arguments besides the picture's.
  std::function<std::vector<std::string>(const fs::path& folder)> prepare;
  std::vector<std::string> environment;
  // A part of a log line that tells the same as the notice; empty for none.
  std::string logged;
};

// The card of the notice stands at the top of the first screen, over its picture.
TEST(ProgressNoticeTest, APlayerWhoseProgressIsNotKeptOrWasDamagedIsToldOverTheFirstScreen) {
  const Box card{20, 40, kWidth - 20, 280};
  const auto withStore = [](const fs::path& folder) {
    return std::vector<std::string>{"--store", (folder / "progress.sqlite3").string()};
  };
  const std::vector<NoticeCase> cases = {
      {"sound progress", withStore, {}, ""},
      {"a damaged progress file",
       [&](const fs::path& folder) {
         std::ofstream(folder / "progress.sqlite3") << "these bytes are no database";
         return withStore(folder);
       },
       {},
       "could not be read"},
      {"no data folder", [](const fs::path&) { return std::vector<std::string>{}; },
       EnvironmentWith({"HOME", "XDG_DATA_HOME"}, {}), "nothing will be kept"},
      {"a relative data folder and no home",
       [](const fs::path&) { return std::vector<std::string>{}; },
       EnvironmentWith({"HOME", "XDG_DATA_HOME"}, {"XDG_DATA_HOME=relative/data"}),
       "nothing will be kept"},
  };
  double soundShare = -1;
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshFolder("progress-notice");
    std::ofstream(folder / "settings.json") << R"({"connectivity": {"probeUrl": ""}})";
    std::vector<std::string> args = c.prepare(folder);
    const fs::path shot = folder / "first-screen.png";
    args.insert(args.end(), {"--settings", (folder / "settings.json").string(), "--software",
                             "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                             "--screenshot", shot.string(), "--frames", "30"});
    const std::vector<std::string>* environment = c.environment.empty() ? nullptr : &c.environment;
    const Ending ended = RunToEnd(args, folder / "game.log", 30s, environment);
    const std::string log = ReadText(folder / "game.log");
    EXPECT_EQ(ended.status, 0) << log;
    const double share = WordsShare(shot, card);
    if (c.logged.empty()) {
      soundShare = share;
      continue;
    }
    KeepCopy(shot, std::string("notice-") + c.name + ".png");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // The notice's words, on top of what the first screen draws there anyway.
    EXPECT_GT(share, soundShare + 0.02) << "sound progress: " << soundShare;
  }
}

}  // namespace
}  // namespace sparkhollow::window
