#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/headless/scene_harness.h"

namespace sparkhollow::testing {

// Steps the harness's frames until `done` holds or ten seconds of wall time pass (work from
// other threads, such as a web answer, arrives in a frame); true when it holds.
inline bool StepUntil(platform::SceneHarness& harness, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    harness.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace sparkhollow::testing
