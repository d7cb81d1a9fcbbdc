#include "platform/engine/art_catalog.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace sparkhollow::platform {

ArtCatalog::ArtCatalog(std::filesystem::path artFolder) : folder_(std::move(artFolder)) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) return;
  for (const auto& atlas : std::filesystem::directory_iterator(folder_)) {
    if (!atlas.is_directory()) continue;
    std::vector<std::string>& names = atlases_[atlas.path().filename().string()];
    for (const auto& file : std::filesystem::directory_iterator(atlas.path())) {
      if (file.path().extension() == ".svg") names.push_back(file.path().stem().string());
    }
    std::sort(names.begin(), names.end());
  }
}

std::optional<std::filesystem::path> ArtCatalog::File(const std::string& atlas,
                                                      const std::string& sprite) const {
  const auto it = atlases_.find(atlas);
  if (it == atlases_.end() || !std::binary_search(it->second.begin(), it->second.end(), sprite)) {
    return std::nullopt;
  }
  return folder_ / atlas / (sprite + ".svg");
}

Vec2 ArtCatalog::SvgSize(const std::string& svg) {
  // The root element's width and height attributes, in pixels ("64" or "64px").
  static const std::regex width(R"(<svg[^>]*\swidth\s*=\s*"([0-9.]+))");
  static const std::regex height(R"(<svg[^>]*\sheight\s*=\s*"([0-9.]+))");
  std::smatch w, h;
  if (!std::regex_search(svg, w, width) || !std::regex_search(svg, h, height)) return {};
  return {std::stof(w[1].str()), std::stof(h[1].str())};
}

Vec2 ArtCatalog::ImageSize(const std::string& atlas, const std::string& sprite) const {
  const std::string key = atlas + "/" + sprite;
  if (const auto it = sizes_.find(key); it != sizes_.end()) return it->second;
  Vec2 size;
  if (const auto file = File(atlas, sprite)) {
    std::ifstream in(*file);
    std::ostringstream text;
    text << in.rdbuf();
    // The size sits in the opening tag; the first few hundred bytes are plenty.
    size = SvgSize(text.str().substr(0, 2048));
  }
  sizes_[key] = size;
  return size;
}

}  // namespace sparkhollow::platform
