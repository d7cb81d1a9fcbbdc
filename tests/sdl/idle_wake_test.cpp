// An idle game sleeps in SDL without a timeout; what a player or another thread does must still
// wake it at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/sdl/sdl_backend.h"

namespace sparkhollow::platform {
namespace {

class NoRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  std::int32_t Range(std::int32_t lo, std::int32_t) override { return lo; }
};

// Ends the game when Space goes down.
class QuitOnSpace : public ComponentOf<QuitOnSpace> {
 public:
  bool OnKey(const KeyEvent& key) override {
    if (key.key != Key::Space) return false;
    GetEngine().Quit();
    return true;
  }
};

SDL_Event SpaceDown() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_SPACE;
  return event;
}

TEST(IdleWakeTest, AnIdleGameWakesForAPostedTaskAndForAKey) {
  struct Case {
    const char* what;
    // Done from another thread once the game has gone idle.
    std::function<void(Engine&)> nudge;
  };
  const Case cases[] = {
      {"a task posted from another thread",
       [](Engine& engine) { engine.Post([&engine] { engine.Quit(); }); }},
      {"a key",
       [](Engine&) {
         SDL_Event key = SpaceDown();
         SDL_PushEvent(&key);
       }},
  };
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryLog log;
    ArtCatalog art(SPARKHOLLOW_ART_DIR);
    SdlBackendOptions options;
    options.width = 240;
    options.height = 320;
    options.fontFile = SPARKHOLLOW_FONT_FILE;
    options.hidden = true;
    options.log = &log;
    SdlBackend backend(art, options);
    MemoryPreferenceStore store;
    NoRandom random;
    Engine engine({&backend, &log, &store, &random, &art});
    engine.RegisterScene("idle", [](Scene& scene) { scene.Create("Keys").Add<QuitOnSpace>(); });
    engine.LoadScene("idle");
    // Nothing is scheduled, so the loop sleeps until the nudge; should it sleep through it, the
    // watchdog ends the game much later and the case fails.
    std::atomic<bool> nudged = false, watchdogFired = false, done = false;
    std::thread helper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      c.nudge(engine);
      nudged = true;
      for (int i = 0; i < 200 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!done) {
        watchdogFired = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    });
    engine.Run();
    done = true;
    helper.join();
    EXPECT_TRUE(nudged) << "the game ended before anything woke it";
    EXPECT_FALSE(watchdogFired) << "the game slept through it";
  }
}

}  // namespace
}  // namespace sparkhollow::platform
