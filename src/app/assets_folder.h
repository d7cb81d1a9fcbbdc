// Where the program finds the game's shipped data: the folder SPARKHOLLOW_ASSETS names, the
// installed data folder beside the program, or, for a build, the source tree.
#pragma once

#include <filesystem>
#include <optional>

namespace sparkhollow::app {

// The folder holding art/, Levels/, lang/ and settings.json: the one SPARKHOLLOW_ASSETS names,
// else the data folder of an installed game (<prefix>/share/sparkhollow beside <prefix>/bin), else
// the nearest "assets" folder above the program, else (in a build that may look there) the source
// tree the build came from. Nothing, with the reason on standard error, when none holds them.
std::optional<std::filesystem::path> FindAssets(const char* argv0);

// The font the game draws its texts with: the one in the assets' fonts/ folder where an install
// put it, else the build's own copy.
std::filesystem::path FontFile(const std::filesystem::path& assets);

}  // namespace sparkhollow::app
