#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace sparkhollow::platform {

// Handlers bound to the pointer events of the object's collider.
class EventTrigger : public ComponentOf<EventTrigger> {
 public:
  using Handler = std::function<void()>;

  std::vector<Handler> onPress;
  std::vector<Handler> onRelease;
  std::vector<Handler> onTap;

  void OnPress() override { Run(onPress); }
  void OnRelease() override { Run(onRelease); }
  void OnTap() override { Run(onTap); }

 private:
  static void Run(const std::vector<Handler>& handlers) {
    // A handler may add handlers or load a scene; run the ones present when the event came.
    const std::vector<Handler> copy = handlers;
    for (const Handler& handler : copy) handler();
  }
};

}  // namespace sparkhollow::platform
