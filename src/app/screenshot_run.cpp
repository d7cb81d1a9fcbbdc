/*
 * Steps the engine by a fixed time per frame and asks the backend for a picture just before the
 * final Render.
 */
#include "screenshot_run.h"

namespace sparkhollow::app {

bool RunScreenshot(platform::Engine& engine, platform::SdlBackend& backend,
                   const std::filesystem::path& file, int frames) {
  for (int frame = 1; frame <= frames; ++frame) {
    for (const platform::InputEvent& event : backend.PollEvents(0)) engine.HandleEvent(event);
    engine.Frame(1.0f / 60);
    // A quit still goes through the Render below, so the picture is requested before the loop
    // ends.
    const bool last = frame == frames || engine.QuitRequested();
    if (last) backend.RequestScreenshot(file.string());
    engine.Render();
    if (last) break;
  }
  return backend.LastScreenshotSaved();
}

}  // namespace sparkhollow::app
