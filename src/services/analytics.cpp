/*
 * Turns launches and returns from pause into activations of the event client, initialising it
 * first when it is not ready.
 */
#include "services/analytics.h"

#include "platform/engine/scene_object.h"

namespace sparkhollow::services {

Analytics::Analytics(platform::AppEvents& events)
    : events_(&events),
      onCreated_([&events] { events.ActivateApp(); }),
      onResumed_([&events] { events.ActivateApp(); }) {}

Analytics& Analytics::Create(platform::Engine& engine, platform::AppEvents& events) {
  return engine.PersistentRoot().CreateChild("Analytics").Add<Analytics>(events);
}

void Analytics::OnPause(bool paused) {
  if (paused) {
    events_->Flush();
  } else {
    Activate();
  }
}

void Analytics::Activate() {
  if (events_->IsInitialized()) {
    events_->ActivateApp();
  } else {
    // The activation is left to the completion here, so it is not recorded twice.
    events_->Initialize(Started() ? onResumed_ : onCreated_);
  }
}

}  // namespace sparkhollow::services
