// Which renderer the window starts with: where GL could only draw on the processor, SDL's own
// software renderer, which starts sooner and holds less, and no GL is loaded for the window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

TEST(RendererChoiceTest, SoftwareGlMeansTheSoftwareRendererAndItDraws) {
  struct Case {
    const char* what;
    bool softwareOption;
    const char* glAlwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE, or null for unset
  };
  const Case cases[] = {
      {"asked for with --software", true, nullptr},
      {"a GL that can only be a software rasteriser", false, "1"},
  };
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Left to the backend to choose, as a player's start does.
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  const fs::path shot =
      fs::temp_directory_path() / ("renderer-choice-" + std::to_string(getpid()) + ".png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.glAlwaysSoftware != nullptr) {
      setenv("LIBGL_ALWAYS_SOFTWARE", c.glAlwaysSoftware, 1);
    } else {
      unsetenv("LIBGL_ALWAYS_SOFTWARE");
    }
    MemoryLog log;
    ArtCatalog art(SPARKHOLLOW_ART_DIR);
    SdlBackendOptions options;
    options.width = 120;
    options.height = 160;
    options.fontFile = SPARKHOLLOW_FONT_FILE;
    options.hidden = true;
    options.software = c.softwareOption;
    options.log = &log;
    {
      SdlBackend backend(art, options);
      SDL_RendererInfo info{};
      ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(backend.Window()), &info), 0);
      EXPECT_STREQ(info.name, "software");
      EXPECT_EQ(SDL_GetWindowFlags(backend.Window()) & SDL_WINDOW_OPENGL, 0u)
          << "a window made for GL loads the GL driver";
      // The window shows what is drawn: a frame cleared to green.
      backend.BeginFrame({0, 1, 0, 1}, {});
      backend.RequestScreenshot(shot.string());
      backend.EndFrame();
      ASSERT_TRUE(backend.LastScreenshotSaved());
    }
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(pixels, nullptr);
    const auto* middle = static_cast<const Uint8*>(pixels->pixels) +
                         (pixels->h / 2) * pixels->pitch + (pixels->w / 2) * 4;
    EXPECT_LT(middle[0], 16);
    EXPECT_GT(middle[1], 240);
    EXPECT_LT(middle[2], 16);
    SDL_FreeSurface(pixels);
  }
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  std::error_code ignored;
  fs::remove(shot, ignored);
}

}  // namespace
}  // namespace sparkhollow::platform
