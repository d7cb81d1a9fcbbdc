// The program ends on SIGTERM and SIGINT in every mode that runs until told, and at --quit-after,
// as it does when the player closes the window: exit code 0, the progress written and closed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/store/local_game_services.h"
#include "platform/store/sqlite_preference_store.h"
#include "spawn_signals.h"

extern char** environ;

namespace sparkhollow {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program drawing with SDL's memory driver, its standard output and error in one file. SIGINT
// and SIGTERM reach it as they reach a game started from a terminal, whatever the test runner
// ignores or blocks.
class RunningProgram {
 public:
  RunningProgram(const fs::path& output, std::vector<std::string> args,
                 const std::vector<std::string>& variables = {})
      : output_(output) {
    args.insert(args.begin(), SPARKHOLLOW_PROGRAM);
    std::vector<char*> argv;
    for (std::string& word : args) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    environment.insert(environment.end(), variables.begin(), variables.end());
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view text = *variable;
      if (!text.starts_with("SDL_VIDEODRIVER=") && !text.starts_with("SDL_AUDIODRIVER=")) {
        environment.emplace_back(text);
      }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string file = output_.string();
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes = testing::DefaultQuitSignals();
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string Output() const {
    std::ifstream in(output_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits until the output holds `text`; false when it never comes, or the program ends first.
  bool WaitForOutput(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      if (Output().find(text) != std::string::npos) return true;
      if (Status(false)) return false;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // Sends `signal` (none for 0) and waits for the end: "exit N", "killed by signal N", or, when
  // the program is still running after `limit`, "still running" (and it is killed).
  std::string End(int signal, std::chrono::seconds limit) {
    if (pid_ <= 0) return "not started";
    if (signal != 0) kill(pid_, signal);
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (const std::optional<std::string> status = Status(false)) return *status;
      std::this_thread::sleep_for(20ms);
    }
    kill(pid_, SIGKILL);
    Status(true);
    return "still running";
  }

 private:
  // How the program ended, once it has; nothing while it runs.
  std::optional<std::string> Status(bool wait) {
    if (pid_ <= 0) return "gone";
    int status = 0;
    if (waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "killed by signal " + std::to_string(WTERMSIG(status));
  }

  fs::path output_;
  pid_t pid_ = -1;
};

// A web server on this machine that takes connections and never answers them.
class SilentServer {
 public:
  SilentServer() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
    listen(socket_, 8);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  ~SilentServer() { close(socket_); }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_;
  int port_ = 0;
};

// A restore run waits for the management interface: it needs a best score of the local player
// it would hide, and an interface to ask.
void PrepareRestore(const fs::path& store, const fs::path& settings, const SilentServer& server) {
  platform::MemoryLog log;
  const auto services = platform::LocalGameServices::Open(
      platform::LocalGameServices::FileBeside(store), "Tester", log, [] { return std::tm{}; });
  services->SignIn({});
  services->ReportScore("leaderboard_energy", 300000, {});
  std::ofstream(settings) << R"({"connectivity": {"probeUrl": ""}, "gameServices": {)"
                          << R"("webApiHost": ")" << server.Address()
                          << R"(", "applicationId": "sparkhollow-test"}})";
}

TEST(QuitTest, EveryModeEndsOnSigtermSigintAndQuitAfterKeepingItsProgress) {
  const fs::path folder = fs::path(::testing::TempDir()) / "program-quit";
  const std::string shot = (folder / "shot.png").string();
  // Far more frames than a run could draw before the test gives up on it.
  const std::vector<std::string> manyFrames{"--screenshot", shot, "--frames", "1000000000"};
  struct Mode {
    const char* what;
    std::vector<std::string> args;
    const char* running;   // the output once it runs
    const char* kept;      // a value the run stores (none for the gallery, which stores nothing)
    bool picture = false;  // a screenshot run: the frame drawn last is saved
    bool restore = false;  // a restore run, which exits with 1 when stopped before the answer
  };
  const auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Mode modes[] = {
      {"a window at the main menu", {}, "Scene \"main\" loaded", "LastVisitCount"},
      {"a level", {"--level", "2-1"}, "Scene \"game\" loaded", "Tut"},
      {"the gallery", {"--gallery"}, "Scene \"gallery\" loaded", nullptr},
      {"a screenshot of the menu", manyFrames, "Scene \"main\" loaded", "LastVisitCount", true},
      {"a screenshot of a level", with({"--level", "2-1"}, manyFrames), "Scene \"game\" loaded",
       "Tut", true},
      {"a restore waiting for its answer",
       {"--restore-progress", "--settings", (folder / "settings.json").string()},
       "info: Restore",
       nullptr,
       false,
       true},
  };
  struct Ending {
    const char* what;
    int signal;  // 0: --quit-after 1
  };
  const Ending endings[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"--quit-after", 0}};
  for (const Mode& mode : modes) {
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(mode.what) + ", ended by " + ending.what);
      fs::remove_all(folder);
      fs::create_directories(folder);
      const fs::path store = folder / "progress.db";
      std::vector<std::string> args{"--software", "--store", store.string()};
      args.insert(args.end(), mode.args.begin(), mode.args.end());
      if (ending.signal == 0) args.insert(args.end(), {"--quit-after", "1"});
      const SilentServer server;
      if (mode.restore) PrepareRestore(store, folder / "settings.json", server);
      RunningProgram program(folder / "output.txt", args, {"SPARKHOLLOW_LEADERBOARD_TOKEN=test"});
      ASSERT_TRUE(program.WaitForOutput(mode.running)) << program.Output();
      // Ends it; a program that quits by itself has 30 s (a sanitizer build starts slowly).
      const std::string end = program.End(ending.signal, ending.signal != 0 ? 10s : 30s);
      if (mode.restore) {
        // Not what the web client's own time limit would give: an answer that failed, exit 0.
        EXPECT_EQ(end, "exit 1") << program.Output();
        EXPECT_NE(program.Output().find("stopped before the management interface answered"),
                  std::string::npos)
            << program.Output();
      } else {
        EXPECT_EQ(end, "exit 0") << program.Output();
      }
      EXPECT_FALSE(fs::exists(store.string() + "-wal"))
          << "the store's log is merged and removed as the game closes it";
      if (mode.kept != nullptr) {
        platform::MemoryLog log;
        const auto saved = platform::SqlitePreferenceStore::Open(store, log);
        EXPECT_TRUE(saved->HasKey(mode.kept)) << mode.kept;
      }
      if (mode.picture) {
        EXPECT_TRUE(fs::exists(shot)) << "the frame drawn last is saved";
      }
    }
  }
}

TEST(QuitTest, ASecondCopysScreenshotRunEndsOnSigterm) {
  const fs::path folder = fs::path(::testing::TempDir()) / "program-quit-second-copy";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string store = (folder / "progress.db").string();
  const fs::path shot = folder / "shot.png";
  RunningProgram first(folder / "first.txt", {"--software", "--store", store});
  ASSERT_TRUE(first.WaitForOutput("Scene \"main\" loaded")) << first.Output();
  RunningProgram second(folder / "second.txt", {"--software", "--store", store, "--screenshot",
                                                shot.string(), "--frames", "1000000000"});
  ASSERT_TRUE(second.WaitForOutput("already running")) << second.Output();
  EXPECT_EQ(second.End(SIGTERM, 10s), "exit 1") << "a second copy fails\n" << second.Output();
  EXPECT_TRUE(fs::exists(shot)) << "the frame drawn last is saved";
  EXPECT_EQ(first.End(SIGTERM, 10s), "exit 0") << first.Output();
}

}  // namespace
}  // namespace sparkhollow
