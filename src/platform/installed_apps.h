#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow::platform {

// Reads an environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The folders whose "applications" folder holds the desktop entries of installed programs, most
// personal first: XDG_DATA_HOME (or ~/.local/share), then each of XDG_DATA_DIRS (or
// /usr/local/share:/usr/share), then the exports of the flatpak installations of the user and
// of the system, unless they are among those already.
std::vector<std::filesystem::path> DesktopDataFolders(const EnvironmentReader& environment);

// True when a program with this application id (a reverse-domain name such as
// "org.example.Game") has its desktop entry in one of the folders. An empty id, or one that
// could leave the folder, is never installed.
bool IsAppInstalled(std::string_view appId, const std::vector<std::filesystem::path>& folders);

// The same, in the folders of this process's environment.
bool IsAppInstalled(std::string_view appId);

}  // namespace sparkhollow::platform
