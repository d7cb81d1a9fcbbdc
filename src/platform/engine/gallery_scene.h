#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/scene.h"

namespace sparkhollow::platform {

// A scene for designers and reviews: every sprite of every atlas, drawn at its own size (shrunk
// to fit its tile when larger), with its name, a page at a time. Tap the right half of the screen
// (or press back) for the next page, the left half for the previous one.
class GalleryScene {
 public:
  // The scene's name, "gallery".
  static constexpr const char* kName = "gallery";

  // The page shown, counted from 1; kept across the reloads that turn the pages.
  static inline int page = 1;

  // Sounds offered along the bottom of every page, by name; a tap plays one, fetched from
  // `clipFor` at that moment (the one named "music" loops until tapped again). Filled by the
  // program.
  static inline std::vector<std::string> soundNames;
  static inline std::function<std::shared_ptr<const AudioClip>(const std::string& name)> clipFor;

  // Texts shown on extra pages after the art, one entry a line (the string table of a language).
  static inline std::vector<std::string> texts;

  // Builds the gallery's current page into the scene.
  static void Build(Scene& scene);

  // How many pages the art needs.
  static int PageCount(const Scene& scene);
};

}  // namespace sparkhollow::platform
