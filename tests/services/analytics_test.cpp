/*
 * Checks the order in which Analytics drives its client by comparing the fake client's recorded
 * calls with exact lists. The tests hold initialisation open until they call
 * CompleteInitialization, so a return to the foreground can be placed before or after the client
 * is ready. Pausing the harness stands for leaving the app and unpausing for coming back.
 */
#include "services/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/headless/fake_app_events.h"
#include "platform/headless/scene_harness.h"

namespace sparkhollow::services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The activation rules of launch and return, on the headless engine with the scripted client.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The window losing and regaining the focus.
  void Background() { harness_.Pause(true); }
  void Foreground() { harness_.Pause(false); }

  platform::SceneHarness harness_{SPARKHOLLOW_ART_DIR, nullptr};
  platform::FakeAppEvents events_;
};

TEST_F(AnalyticsTest, TheLaunchInitialisesTheClientAndActivatesWhenItIsReady) {
  Analytics::Create(harness_.GetEngine(), events_);
  EXPECT_THAT(events_.Calls(), ElementsAre("Initialize"));
  events_.CompleteInitialization();
  EXPECT_THAT(events_.Calls(), ElementsAre("Initialize", "ActivateApp"));
}

TEST_F(AnalyticsTest, AReturnAfterTheClientIsReadyActivatesAtOnceWithNoSecondInitialisation) {
  Analytics::Create(harness_.GetEngine(), events_);
  events_.CompleteInitialization();
  harness_.Step();
  // Drops the launch's Initialize and ActivateApp, so the list below holds only what leaving and
  // returning caused.
  events_.ClearCalls();
  Background();
  Foreground();
  EXPECT_THAT(events_.Calls(), ElementsAre("Flush", "ActivateApp"));
}

TEST_F(AnalyticsTest, AReturnBeforeTheClientIsReadyStartsAnotherInitialisation) {
  Analytics::Create(harness_.GetEngine(), events_);
  harness_.Step();
  Background();
  Foreground();
  // Flush comes from going to the background and the second Initialize from the return, since the
  // first is still pending.
  EXPECT_THAT(events_.Calls(), ElementsAre("Initialize", "Flush", "Initialize"));
  // One call finishes both pending initialisations, hence two activations.
  events_.CompleteInitialization();
  // Each initialisation's completion activates: the launch and the return.
  EXPECT_THAT(events_.Calls(),
              ElementsAre("Initialize", "Flush", "Initialize", "ActivateApp", "ActivateApp"));
}

TEST_F(AnalyticsTest, GoingToTheBackgroundActivatesNothingAndTheRuleHoldsOnEveryScene) {
  Analytics::Create(harness_.GetEngine(), events_);
  events_.CompleteInitialization();
  harness_.GetEngine().RegisterScene("other", [](platform::Scene& scene) { scene.Create("X"); });
  // Analytics was created before this load, so the calls below show that it still reacts after the
  // scene has changed.
  harness_.Load("other");
  events_.ClearCalls();
  Background();
  EXPECT_THAT(events_.Calls(), ElementsAre("Flush"));
  Foreground();
  EXPECT_THAT(events_.Calls(), ElementsAre("Flush", "ActivateApp"));
}

}  // namespace
}  // namespace sparkhollow::services
