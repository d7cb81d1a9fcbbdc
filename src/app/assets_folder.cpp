#include "assets_folder.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace sparkhollow::app {
namespace {

bool HoldsAssets(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "art", error) &&
         std::filesystem::is_directory(folder / "Levels", error);
}

}  // namespace

std::optional<std::filesystem::path> FindAssets(const char* argv0) {
  if (const char* env = std::getenv("SPARKHOLLOW_ASSETS")) {
    if (HoldsAssets(env)) return std::filesystem::path(env);
    std::cerr << "sparkhollow: SPARKHOLLOW_ASSETS names \"" << env
              << "\", but the game's assets (the art/ and Levels/ folders) are not there; point "
                 "it at the folder that holds them\n";
    return std::nullopt;
  }
  std::vector<std::filesystem::path> candidates;
  std::error_code error;
  // The program's own file, not a link to it: a desktop starts the game by its name alone, found
  // on the PATH, so argv[0] does not say where it is.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program = std::filesystem::weakly_canonical(argv0, error);
  // Relative, so a game installed under any prefix (or unpacked into any folder) finds its data.
  candidates.push_back((program.parent_path() / SPARKHOLLOW_DATA_FROM_BIN).lexically_normal());
  for (std::filesystem::path dir = program.parent_path(); !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path()) {
    candidates.push_back(dir / "assets");
  }
#ifdef SPARKHOLLOW_SOURCE_ASSETS
  candidates.emplace_back(SPARKHOLLOW_SOURCE_ASSETS);
#endif
  for (const auto& candidate : candidates) {
    if (HoldsAssets(candidate)) return candidate;
  }
  std::cerr << "sparkhollow: the assets folder (art/ and Levels/) is missing: it is not at \""
            << candidates.front().string() << "\""
#ifdef SPARKHOLLOW_SOURCE_ASSETS
            << " nor at \"" SPARKHOLLOW_SOURCE_ASSETS "\""
#endif
            << " nor in an \"assets\" folder above the program; set SPARKHOLLOW_ASSETS to the "
               "folder\n";
  return std::nullopt;
}

std::filesystem::path FontFile(const std::filesystem::path& assets) {
  const std::filesystem::path installed = assets / "fonts" / SPARKHOLLOW_FONT_NAME;
  std::error_code error;
  if (std::filesystem::exists(installed, error)) return installed;
  return SPARKHOLLOW_FONT_FILE;
}

}  // namespace sparkhollow::app
