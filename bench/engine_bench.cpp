// What the engine costs a player: the wait for the first frame of the game, the time to draw a full
// board, the processor an idle game keeps busy, how often it wakes, and the memory it holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/sdl/sdl_backend.h"

extern char** environ;

namespace {

using namespace sparkhollow::platform;
using Clock = std::chrono::steady_clock;

// The program's environment with one variable set.
std::vector<std::string> EnvironmentWith(const std::string& setting) {
  std::vector<std::string> env;
  const std::string name = setting.substr(0, setting.find('=') + 1);
  for (char** e = environ; *e != nullptr; ++e) {
    if (!name.empty() && std::strncmp(*e, name.c_str(), name.size()) == 0) continue;
    env.emplace_back(*e);
  }
  if (!setting.empty()) env.push_back(setting);
  return env;
}

// The game measured: the one built beside this benchmark, or SPARKHOLLOW_BENCH_PROGRAM's (another
// build, to compare two side by side).
const char* Program() {
  const char* other = std::getenv("SPARKHOLLOW_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : SPARKHOLLOW_PROGRAM;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct ChildRun {
  double firstFrameMs = -1;  // from spawning to the "first frame presented" line
  double reportedMs = -1;    // what the program itself measured
  double cpuSeconds = 0;
  double maxRssMb = 0;
  bool ok = false;
};

// Runs the game with the given arguments and environment setting and watches it to its end.
ChildRun RunGame(const std::vector<std::string>& args, const std::string& envSetting) {
  ChildRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> argStrings{Program()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = EnvironmentWith(envSetting);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, Program(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  std::string text;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
    if (run.firstFrameMs < 0 && text.find("first frame presented") != std::string::npos) {
      run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::sscanf(text.c_str() + text.find("presented") + 10, "%lf", &run.reportedMs);
    }
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// The game started as a player starts it (its splash screen), on a progress file of its own:
// the medians of the runs, and the peak memory.
void StartUp(benchmark::State& state, bool offscreen, bool software) {
  if (!offscreen && !HaveDisplay()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  const std::string store =
      (std::filesystem::temp_directory_path() / "sparkhollow-startup-bench.sqlite3").string();
  std::vector<std::string> args{"--frames", "1", "--store", store};
  if (software) args.emplace_back("--software");
  std::vector<double> spawnToFrame, reported, rss;
  for (auto _ : state) {
    const ChildRun run = RunGame(args, offscreen ? "SDL_VIDEODRIVER=offscreen" : "");
    if (!run.ok || run.firstFrameMs < 0) {
      state.SkipWithError("the game did not present a frame");
      return;
    }
    spawnToFrame.push_back(run.firstFrameMs);
    reported.push_back(run.reportedMs);
    rss.push_back(run.maxRssMb);
  }
  state.counters["ms_to_first_frame"] = Median(spawnToFrame);
  state.counters["ms_in_program"] = Median(reported);
  state.counters["peak_rss_mb"] = Median(rss);
}
BENCHMARK_CAPTURE(StartUp, offscreen, true, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StartUp, xvfb, false, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StartUp, xvfb_software, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The gallery left alone for three seconds: the share of a core it keeps busy and its memory.
void IdleGame(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  ChildRun run;
  for (auto _ : state) run = RunGame({"--gallery", "--quit-after", "3", "--software"}, "");
  state.counters["idle_core_share_percent"] = run.cpuSeconds / 3.0 * 100.0;
  state.counters["peak_rss_mb"] = run.maxRssMb;
}
BENCHMARK(IdleGame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The times the game's main thread went to sleep and woke again (its voluntary context
// switches, as /proc counts them).
long MainThreadWakeups(pid_t pid) {
  const std::string path =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return -1;
  long count = -1;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &count) == 1) break;
  }
  std::fclose(file);
  return count;
}

// The game left alone on a screen, from a few seconds after its start: how often its main thread
// wakes in a second, its loop and SDL under it (which looks for new gamepads every 3 s). Ended by
// SIGTERM, as --quit-after would wake it itself.
void IdleWakeups(benchmark::State& state, std::vector<std::string> screen) {
  if (!HaveDisplay()) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return;
  }
  const std::string store =
      (std::filesystem::temp_directory_path() / "sparkhollow-idle-bench.sqlite3").string();
  std::filesystem::remove(store);
  std::vector<std::string> argStrings{Program(), "--store", store};
  argStrings.insert(argStrings.end(), screen.begin(), screen.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  constexpr double kSettle = 4, kWatched = 10;
  double perSecond = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, Program(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
    const long before = MainThreadWakeups(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kWatched));
    const long after = MainThreadWakeups(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (before < 0 || after < 0) {
      state.SkipWithError("the game ended before it was watched");
      return;
    }
    perSecond = static_cast<double>(after - before) / kWatched;
  }
  state.counters["wakeups_per_second"] = perSecond;
}
BENCHMARK_CAPTURE(IdleWakeups, menu, std::vector<std::string>{})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(IdleWakeups, level, std::vector<std::string>{"--level", "1-5"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A board of 81 cells, each with a piece, four stubs and a label, drawn at 540 x 960.
void Frame81Cells(benchmark::State& state) {
  if (!HaveDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  StderrLog log;
  ArtCatalog art(SPARKHOLLOW_ART_DIR);
  SdlBackendOptions options;
  options.fontFile = SPARKHOLLOW_FONT_FILE;
  options.vsync = false;
  options.software = true;
  options.log = &log;
  SdlBackend backend(art, options);
  class NoRandom final : public RandomSource {
   public:
    void Seed(std::uint64_t) override {}
    std::int32_t Range(std::int32_t lo, std::int32_t) override { return lo; }
  } random;
  MemoryPreferenceStore store;
  Engine engine({&backend, &log, &store, &random, &art});
  engine.RegisterScene("board", [](Scene& scene) {
    scene.Create("Camera").Add<Camera>();
    SceneObject& field = scene.Create("GameField");
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        SceneObject& cell = field.CreateChild(std::to_string(r + 1) + std::to_string(c + 1));
        cell.localPosition = {(c - 4) * 50.0f, (4 - r) * 50.0f, 0};
        SceneObject& item = cell.CreateChild("Item");
        auto& piece =
            item.Add<Sprite>("board", (r + c) % 2 ? "5x5_angle_light@2x" : "5x5_triple@2x");
        piece.MakePixelPerfect();
        item.localScale = {0.7f, 0.7f, 1};
        item.SetLocalRotation({0, 0, 90.0f * ((r * 9 + c) % 4)});
        for (int k = 0; k < 4; ++k) {
          SceneObject& stub = cell.CreateChild("out" + std::to_string(k + 1));
          stub.Add<Sprite>("board", "halflinel").MakePixelPerfect();
          stub.localScale = {0.7f, 0.7f, 1};
          stub.SetLocalRotation({0, 0, 90.0f * k});
        }
        cell.CreateChild("Label").Add<Label>(std::to_string(r * 9 + c), 12);
      }
    }
  });
  engine.LoadScene("board");
  engine.Frame(1.0f / 60);
  engine.Render();
  for (auto _ : state) {
    engine.Frame(1.0f / 60);
    engine.Render();
  }
}
BENCHMARK(Frame81Cells)->Unit(benchmark::kMillisecond);

}  // namespace
