// The window tests' own X server and D-Bus session bus. Every run of the executable (each case
// is a test entry of its own) starts a fresh Xvfb on a display the server picks itself, so runs
// side by side share no screen and no window names, and never open on a developer's desktop.
//
// A private session bus beside it gives the game what a desktop gives it, without reaching the
// developer's own bus (whose screensaver the game would hold off) or a bus another run shares.
// The start without any bus, where the system forks a helper to launch one, is a case of its
// own: the start-forks test removes the address for its game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A server started for this run. It writes one line to a descriptor once it serves (the display
// number, the bus address); it ends with the run, and with the test process if that is killed.
class Server {
 public:
  // Starts `words`, where "{fd}" stands for the descriptor the server writes its line to, and
  // waits up to 30 s for that line.
  explicit Server(std::vector<std::string> words) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      fcntl(ends[1], F_SETFD, 0);
      const int quiet = open("/dev/null", O_WRONLY);  // warnings about keymaps and the like
      dup2(quiet, 1);
      dup2(quiet, 2);
      std::vector<char*> argv;
      for (std::string& word : words) {
        if (const auto at = word.find("{fd}"); at != std::string::npos)
          word.replace(at, 4, std::to_string(ends[1]));
        argv.push_back(word.data());
      }
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(ends[1]);
    std::string text;
    pollfd ready{ends[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&ready, 1, 30'000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') {
      text += c;
    }
    close(ends[0]);
    if (c == '\n' && !text.empty()) line_ = text;
  }
  ~Server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The line the server wrote once it served; empty when it never did.
  const std::optional<std::string>& Line() const { return line_; }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> line_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  const Server display(
      {SPARKHOLLOW_XVFB, "-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
  if (!display.Line()) {
    std::cerr << "window tests: " << SPARKHOLLOW_XVFB << " did not start an X server\n";
    return 1;
  }
  const Server bus(
      {SPARKHOLLOW_DBUS_DAEMON, "--session", "--nofork", "--nopidfile", "--print-address={fd}"});
  if (!bus.Line()) {
    std::cerr << "window tests: " << SPARKHOLLOW_DBUS_DAEMON << " did not start a session bus\n";
    return 1;
  }
  setenv("DISPLAY", (":" + *display.Line()).c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.Line()->c_str(), 1);
  // The software renderer draws the same on every machine.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  return RUN_ALL_TESTS();
}
