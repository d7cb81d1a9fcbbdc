// How long the run loop asks the backend to wait between frames: not at all while something
// moves, until the next delayed call when one is waiting, and with nothing scheduled until an
// event comes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/tween.h"
#include "platform/headless/scene_harness.h"

namespace sparkhollow::platform {
namespace {

constexpr double kForever = Backend::kWaitForever;

// Asks for a frame every frame, as a count-up does.
class Ticker : public ComponentOf<Ticker> {
 public:
  void Update(float) override { GetEngine().RequestFrame(); }
};

std::string Describe(const std::vector<double>& waits) {
  std::string text;
  for (const double wait : waits) text += (text.empty() ? "" : ", ") + std::to_string(wait);
  return "{" + text + "}";
}

TEST(IdleWaitTest, TheLoopWaitsForWhatIsScheduledAndNoLonger) {
  struct Case {
    const char* what;
    std::function<void(Engine&, Scene&)> arrange;  // on the loaded, started scene
    std::vector<double> waits;                     // the first three frames' waits
  };
  const Case cases[] = {
      {"nothing scheduled", [](Engine&, Scene&) {}, {0, kForever, kForever}},
      {"a delayed call in 2.5 s",
       [](Engine& engine, Scene&) { engine.Invoke(2.5f, [] {}); },
       {0, 2.5, 2.5}},
      {"the nearer of two delayed calls",
       [](Engine& engine, Scene&) {
         engine.Invoke(7.0f, [] {});
         engine.Invoke(0.4f, [] {});
       },
       {0, 0.4, 0.4}},
      {"a delayed call far off",
       [](Engine& engine, Scene&) { engine.Invoke(90.0f, [] {}); },
       {0, 90, 90}},
      {"a running tween",
       [](Engine&, Scene& scene) {
         auto& tween = scene.Create("Panel").Add<ScaleTween>();
         tween.to = {2, 2, 1};
         tween.PlayForward();
       },
       {0, 0, 0}},
      {"a posted call", [](Engine& engine, Scene&) { engine.Post([] {}); }, {0, 0, kForever}},
      {"a component asking for every frame",
       [](Engine&, Scene& scene) { scene.Create("Count").Add<Ticker>(); },
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneHarness harness(SPARKHOLLOW_ART_DIR, nullptr);
    Engine& engine = harness.GetEngine();
    engine.RegisterScene("idle", [](Scene&) {});
    harness.Load("idle");
    c.arrange(engine, engine.CurrentScene());
    harness.Backend().waits.clear();
    // The headless clock stands still, so a delayed call stays as far off as it was.
    engine.Run(3);
    const std::vector<double>& got = harness.Backend().waits;
    ASSERT_EQ(got.size(), c.waits.size()) << Describe(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (std::isinf(c.waits[i])) {
        EXPECT_TRUE(std::isinf(got[i])) << "frame " << i << ": " << Describe(got);
      } else {
        EXPECT_NEAR(got[i], c.waits[i], 1e-6) << "frame " << i << ": " << Describe(got);
      }
    }
  }
}

}  // namespace
}  // namespace sparkhollow::platform
