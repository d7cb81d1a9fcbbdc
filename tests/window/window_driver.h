#pragma once

// Drives the real program in an X window as a player would: xdotool clicks and keys, F12
// screenshots, and the program's own log.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "spawn_signals.h"

extern char** environ;

namespace sparkhollow::window {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window the program opens, in points (one pixel per point under Xvfb).
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

inline std::string Shell(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
  return output;
}

// Whether `file` is a whole PNG picture: it ends with the picture's end chunk. The game writes its
// screenshots in place, and a busy machine can leave one half written for a while.
inline bool WholePicture(const fs::path& file) {
  static constexpr std::array<unsigned char, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                                      'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() < static_cast<std::streamoff>(kEnd.size())) return false;
  in.seekg(-static_cast<std::streamoff>(kEnd.size()), std::ios::end);
  std::array<char, kEnd.size()> tail{};
  in.read(tail.data(), tail.size());
  return in && std::equal(tail.begin(), tail.end(), kEnd.begin(), [](char a, unsigned char b) {
           return static_cast<unsigned char>(a) == b;
         });
}

inline bool WaitForPicture(const fs::path& file, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (WholePicture(file)) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A box of picture pixels: left and top inside, right and bottom just outside.
struct Box {
  int left = 0;
  int top = 0;
  int right = 1 << 30;
  int bottom = 1 << 30;
};

// The share of a picture's pixels (within `box`, clipped to the picture) that pass `test` (red,
// green, blue); -1 when the picture cannot be read or the box holds none of it.
template <typename Test>
double PixelShare(const fs::path& png, Test test, Box box = {}) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (loaded == nullptr) return -1;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  const int left = std::max(box.left, 0), right = std::min(box.right, rgb->w);
  const int top = std::max(box.top, 0), bottom = std::min(box.bottom, rgb->h);
  long passing = 0;
  const auto* pixels = static_cast<const Uint8*>(rgb->pixels);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Uint8* p = pixels + y * rgb->pitch + x * 3;
      if (test(p[0], p[1], p[2])) ++passing;
    }
  }
  const long area = static_cast<long>(std::max(0, right - left)) * std::max(0, bottom - top);
  SDL_FreeSurface(rgb);
  return area > 0 ? static_cast<double>(passing) / static_cast<double>(area) : -1;
}

// A picture's width and height in pixels; zero when it cannot be read.
inline std::pair<int, int> PictureSize(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (loaded == nullptr) return {0, 0};
  const std::pair<int, int> size{loaded->w, loaded->h};
  SDL_FreeSurface(loaded);
  return size;
}

// The share of pixels in the warm yellow of lit lines and houses.
inline double LitShare(const fs::path& png) {
  return PixelShare(png, [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; });
}

// The share of pixels that differ from the picture's darkest background: near 0 for a blank one.
inline double DrawnShare(const fs::path& png) {
  return PixelShare(png, [](int r, int g, int b) { return r + g + b > 120; });
}

// The program in its window, with its progress in `folder`.
class GameWindow {
 public:
  explicit GameWindow(fs::path folder) : folder_(std::move(folder)) {}
  ~GameWindow() {
    if (pid_ > 0) Stop();
  }

  const fs::path& Folder() const { return folder_; }
  fs::path Store() const { return folder_ / "progress.sqlite3"; }

  // Starts the program with `args` besides the store, screenshots, the window's size (in points)
  // and software drawing, and waits for its window. A window that does not come within 20 s is
  // a failure, reported with the program's log and where its threads and child processes wait.
  void Start(std::vector<std::string> args, int width = kWidth, int height = kHeight) {
    Spawn(args, std::to_string(width) + "x" + std::to_string(height));
    if (pid_ <= 0) return;
    window_ = Shell("timeout 20 xdotool search --sync --onlyvisible --name '^Sparkhollow$'");
    window_ = window_.substr(0, window_.find('\n'));
    if (window_.empty()) {
      ADD_FAILURE() << "the game's window did not appear within 20 s; its log:\n"
                    << Log() << "its threads and child processes wait in:\n"
                    << WaitChannels(pid_);
      Stop();
      return;
    }
    std::this_thread::sleep_for(500ms);
  }

  // Waits until the engine's log says the next scene loaded (after those already waited for) is
  // `scene`, then lets it draw. A busy machine, or the sanitizers, can take much longer than a
  // player would notice.
  void WaitForScene(const std::string& scene) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
      const std::string log = Log();
      std::vector<std::string> loaded;
      for (std::size_t at = log.find("Scene \""); at != std::string::npos;
           at = log.find("Scene \"", at + 1)) {
        const std::size_t end = log.find('"', at + 7);
        loaded.push_back(log.substr(at + 7, end - at - 7));
      }
      if (loaded.size() > scenesSeen_) {
        EXPECT_EQ(loaded[scenesSeen_], scene) << "after " << scenesSeen_ << " scenes";
        ++scenesSeen_;
        // Drawn by the time the player could look (the next load, if any, is already logged).
        if (loaded.size() == scenesSeen_) std::this_thread::sleep_for(300ms);
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the scene \"" << scene << "\" never loaded; the log:\n" << Log();
  }

  // Resizes the window as a player dragging its corner would, and lets the game draw it.
  void Resize(int width, int height) {
    if (window_.empty()) return;
    Shell("xdotool windowsize --sync " + window_ + " " + std::to_string(width) + " " +
          std::to_string(height));
    std::this_thread::sleep_for(500ms);
  }

  void Key(const std::string& name) {
    if (!window_.empty()) Shell("xdotool key --window " + window_ + " " + name);
  }

  void Click(int x, int y) {
    if (window_.empty()) return;
    Shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
          std::to_string(y) + " click 1");
  }

  // Takes the next numbered screenshot with F12 and returns its file (empty when none came).
  fs::path Screenshot() {
    const fs::path file = folder_ / ("sparkhollow-" + std::to_string(++shots_) + ".png");
    Key("F12");
    return WaitForPicture(file, 5s) ? file : fs::path();
  }

  // Ends the program as the window manager would (SIGTERM), or as Ctrl+C in its terminal would
  // (SIGINT), and returns whether it ended cleanly.
  bool Stop(int signal = SIGTERM) {
    kill(pid_, signal);
    int status = 0;
    // A program stuck before it handles the request gets five seconds, then is killed.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Sets an environment variable for the program's next start, or with nothing removes it.
  void SetEnvironment(const std::string& name, std::optional<std::string> value) {
    environment_[name] = std::move(value);
  }

  fs::path LogFile() const { return folder_ / "game.log"; }

  // The kernel's wait channel of each thread of process `pid`, with the thread's name, and then
  // of its child processes'.
  static std::string WaitChannels(pid_t pid, const std::string& indent = "  ") {
    std::string channels;
    std::error_code error;
    const fs::path process = "/proc/" + std::to_string(pid);
    std::vector<pid_t> children;
    for (const auto& task : fs::directory_iterator(process / "task", error)) {
      std::ifstream comm(task.path() / "comm");
      std::ifstream wchan(task.path() / "wchan");
      std::string name, channel;
      std::getline(comm, name);
      std::getline(wchan, channel);
      channels += indent + name + ": " + channel + "\n";
      std::ifstream childList(task.path() / "children");
      for (pid_t child = 0; childList >> child;) children.push_back(child);
    }
    for (const pid_t child : children) {
      channels += indent + "child process " + std::to_string(child) + ":\n" +
                  WaitChannels(child, indent + "  ");
    }
    return channels;
  }
  std::string Log() const {
    std::ifstream file(LogFile());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  void Spawn(const std::vector<std::string>& args, const std::string& size) {
    // The connectivity probe stays off: a test reaches nothing beyond this machine.
    const fs::path settings = folder_ / "no-probe-settings.json";
    std::ofstream(settings) << R"({"connectivity": {"probeUrl": ""}})";
    std::vector<std::string> words{
        SPARKHOLLOW_PROGRAM, "--settings",     settings.string(), "--store", Store().string(),
        "--screenshot-dir",  folder_.string(), "--size",          size,      "--software"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = LogFile().string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes = testing::DefaultQuitSignals();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (!environment_.contains(text.substr(0, text.find('=')))) variables.push_back(text);
    }
    for (const auto& [name, value] : environment_) {
      if (value) variables.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }

  fs::path folder_;
  std::map<std::string, std::optional<std::string>> environment_;
  pid_t pid_ = -1;
  std::string window_;
  int shots_ = 0;
  std::size_t scenesSeen_ = 0;
};

// The running case's full name, fit for a file name.
inline std::string CaseName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

// A fresh folder for one test's files. The cases run side by side, each in a process of its own,
// so a folder's name is one case's own (a helper that serves several cases names its folder
// with CaseName()). The names stay short: some screens show the player a path.
inline fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(::testing::TempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Keeps a copy of a screenshot beside the build, to look at.
inline void KeepCopy(const fs::path& shot, const std::string& name) {
  if (!shot.empty())
    fs::copy_file(shot, fs::path(SPARKHOLLOW_OUTPUT_DIR) / name,
                  fs::copy_options::overwrite_existing);
}

}  // namespace sparkhollow::window
