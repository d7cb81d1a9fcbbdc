#pragma once

#include "platform/app_events.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace sparkhollow::services {

// Reports each launch and each return to the foreground to the app-events client. It lives on
// an object kept across scene loads, so a return counts on every screen; going to the
// background only hands the recorded events on.
class Analytics : public platform::ComponentOf<Analytics> {
 public:
  // Reports to `events`, which must outlive the component.
  explicit Analytics(platform::AppEvents& events);

  // Creates the object "Analytics" under the engine's kept objects; the launch is reported at
  // once.
  static Analytics& Create(platform::Engine& engine, platform::AppEvents& events);

  // The launch.
  void Created() override { Activate(); }
  // Back from the background: another activation; to the background: a safe point.
  void OnPause(bool paused) override;

 private:
  // Activates at once when the client is ready, else initialises it and activates when it is.
  void Activate();

  platform::AppEvents* events_;
  // The completions of the initialisation at launch and of one on a return, made once.
  platform::AppEvents::Completion onCreated_;
  platform::AppEvents::Completion onResumed_;
};

}  // namespace sparkhollow::services
