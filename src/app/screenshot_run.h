#pragma once

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace sparkhollow::app {

// Draws `frames` frames at a steady pace (a sixtieth of a second of game time each) and saves the
// last as a PNG at `file`. A quit (SIGTERM, SIGINT, --quit-after, the game's own) ends the run
// early: the frame it came in is the one saved. True when the picture was written; the backend
// has said why when it was not.
bool RunScreenshot(platform::Engine& engine, platform::SdlBackend& backend,
                   const std::filesystem::path& file, int frames);

}  // namespace sparkhollow::app
