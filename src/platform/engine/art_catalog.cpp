/*
 * Indexes the .svg files one folder below the art folder once, at construction, and answers
 * look-ups from that index. ImageSize finds the drawing through File, reads the start of it and
 * passes that to SvgSize, then keeps the result, so a later change on disk is not noticed.
 */
#include "platform/engine/art_catalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sparkhollow::platform {

ArtCatalog::ArtCatalog(std::filesystem::path artFolder) : folder_(std::move(artFolder)) {
  std::error_code error;
  // With the error code overload a missing folder does not throw; the catalogue just stays empty.
  if (!std::filesystem::is_directory(folder_, error)) return;
  for (const auto& atlas : std::filesystem::directory_iterator(folder_)) {
    if (!atlas.is_directory()) continue;
    // The entry is made before any file is seen, so a folder without drawings is still listed,
    // with no names.
    std::vector<std::string>& names = atlases_[atlas.path().filename().string()];
    for (const auto& file : std::filesystem::directory_iterator(atlas.path())) {
      if (file.path().extension() == ".svg") names.push_back(file.path().stem().string());
    }
    // Directory order is unspecified, and the binary search in File needs sorted names.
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

namespace {

// The number at the start of an attribute's value in the root <svg> tag ("64" or "64px").
float RootAttribute(const std::string& svg, const std::string& name) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string::npos) return 0;
  const std::size_t close = svg.find('>', open);
  const std::string tag =
      svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
  for (std::size_t at = tag.find(name + "="); at != std::string::npos;
       at = tag.find(name + "=", at + 1)) {
    // A whole attribute name, not the end of another ("stroke-width").
    const char before = at > 0 ? tag[at - 1] : ' ';
    if (before != ' ' && before != '\n' && before != '\t' && before != '\r') continue;
    // Steps over the name, the equals sign and the opening quote: for width="64" at 0, the value
    // starts at 0 + 5 + 2 = 7.
    const std::size_t value = at + name.size() + 2;
    if (value > tag.size() || (tag[value - 1] != '"' && tag[value - 1] != '\'')) continue;
    try {
      // Reads the leading number and ignores the unit after it; text with no number throws, which
      // gives 0.
      return std::stof(tag.substr(value));
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

Vec2 ArtCatalog::SvgSize(const std::string& svg) {
  return {RootAttribute(svg, "width"), RootAttribute(svg, "height")};
}

Vec2 ArtCatalog::ImageSize(const std::string& atlas, const std::string& sprite) const {
  auto& ofAtlas = sizes_[atlas];
  if (const auto it = ofAtlas.find(sprite); it != ofAtlas.end()) return it->second;
  Vec2 size;
  if (const auto file = File(atlas, sprite)) {
    std::ifstream in(*file);
    std::ostringstream text;
    text << in.rdbuf();
    // The size sits in the opening tag; the first few hundred bytes are plenty.
    size = SvgSize(text.str().substr(0, 2048));
  }
  // A missing sprite's size is stored too, so asking again does not search or read again.
  ofAtlas.emplace(sprite, size);
  return size;
}

}  // namespace sparkhollow::platform
