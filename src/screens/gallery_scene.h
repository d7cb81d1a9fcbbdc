#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene.h"

namespace sparkhollow::screens {

// A scene for designers and reviews: every sprite of every atlas, drawn at its own size (shrunk
// to fit its tile when larger), with its name, a page at a time, and every sound effect and the
// music along the bottom (a tap plays one; the music loops until tapped again). Tap the right half
// of the screen (or press back) for the next page, the left half for the previous one.
class GalleryScene {
 public:
  // The scene's name, "gallery".
  static constexpr const char* kName = "gallery";

  // The page shown, counted from 1; kept across the reloads that turn the pages.
  static inline int page = 1;

  // Texts shown on extra pages after the art, one entry a line (the string table of a language).
  static inline std::vector<std::string> texts;

  // Builds the gallery's current page into the scene.
  static void Build(platform::Scene& scene);

  // How many pages the art needs.
  static int PageCount(const platform::Scene& scene);
};

}  // namespace sparkhollow::screens
