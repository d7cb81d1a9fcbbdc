#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace sparkhollow::platform {

// The sprites the game can draw: every "<atlas>/<sprite>.svg" below the art folder, with the
// pixel size each drawing declares.
class ArtCatalog {
 public:
  // Scans the art folder (assets/art).
  explicit ArtCatalog(std::filesystem::path artFolder);

  // The file of a sprite, if the atlas has it.
  std::optional<std::filesystem::path> File(const std::string& atlas,
                                            const std::string& sprite) const;

  // The declared pixel size of a sprite (its svg width and height); 0 x 0 when it is missing.
  Vec2 ImageSize(const std::string& atlas, const std::string& sprite) const;

  // Every atlas and its sprite names, in name order.
  const std::map<std::string, std::vector<std::string>>& Atlases() const { return atlases_; }

  // The width and height attributes of an SVG text, in pixels.
  static Vec2 SvgSize(const std::string& svg);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::vector<std::string>> atlases_;
  // Hashes a sprite's name as a string_view, so a look-up makes no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  // The sizes read so far, by atlas and sprite.
  mutable std::map<std::string, std::unordered_map<std::string, Vec2, NameHash, std::equal_to<>>,
                   std::less<>>
      sizes_;
};

}  // namespace sparkhollow::platform
