#pragma once

#include <string>
#include <vector>

#include "platform/device_info.h"
#include "platform/engine/scene.h"
#include "services/services.h"

namespace sparkhollow::screens {

// A scene for designers and reviews: every sprite of every atlas, drawn at its own size (shrunk
// to fit its tile when larger), with its name, a page at a time, and every sound effect and the
// music along the bottom (a tap plays one; the music loops until tapped again). Tap the right half
// of the screen (or press back) for the next page, the left half for the previous one.
class GalleryScene {
 public:
  // The scene's name, "gallery".
  static constexpr const char* kName = "gallery";

  // Builds the gallery's current page into the scene: the page is the journey's `galleryPage`,
  // counted from 1 and kept across the reloads that turn the pages; `texts` are shown on extra
  // pages after the art, one entry a line (the string table of a language), and the last page
  // tells what the game runs on: one label per field of `device`, named by its key.
  static void Build(platform::Scene& scene, services::Services& services,
                    const std::vector<std::string>& texts, const platform::DeviceInfo& device = {});

  // How many pages the art, `texts` and the device need.
  static int PageCount(const platform::Scene& scene, const std::vector<std::string>& texts);
};

}  // namespace sparkhollow::screens
