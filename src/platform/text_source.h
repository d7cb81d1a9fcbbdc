#pragma once

#include <string>
#include <string_view>

namespace sparkhollow::platform {

// The game's texts in the player's language, by key. The string table of the services fills it;
// layers below the services ask through this view.
class TextSource {
 public:
  virtual ~TextSource() = default;

  // The text of `key`; a key nobody knows comes back as the key itself, so a missing text shows
  // up on screen instead of an empty label.
  virtual std::string Text(std::string_view key) const = 0;
};

}  // namespace sparkhollow::platform
