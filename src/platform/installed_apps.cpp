/*
 * Tells whether a program is installed by looking for its desktop entry on disk.
 * DesktopDataFolders builds the search list from environment variables, and IsAppInstalled tries
 * the folders in that order and stops at the first match. The environment comes in through a
 * function, so the list can be built from made-up values.
 */
#include "platform/installed_apps.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace sparkhollow::platform {
namespace {

// The absolute folders of a colon-separated list; relative ones are ignored, as the desktop
// entry rules ask.
void AppendList(std::vector<std::filesystem::path>& folders, const std::string& list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    // With no colon left, find gives npos and min turns it into the list's end; start then passes
    // the size and the loop stops. "/a::/b" gives /a and /b, as the empty piece between is not
    // absolute.
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::filesystem::path folder(list.substr(start, end - start));
    if (folder.is_absolute()) folders.push_back(folder.lexically_normal());
    start = end + 1;
  }
}

}  // namespace

std::vector<std::filesystem::path> DesktopDataFolders(const EnvironmentReader& environment) {
  const auto read = [&environment](const char* name) -> std::string {
    const char* value = environment(name);
    // An unset variable reads as empty, so both cases get the same defaults.
    return value != nullptr ? value : "";
  };
  std::vector<std::filesystem::path> folders;
  const std::string home = read("HOME");
  const std::string dataHome = read("XDG_DATA_HOME");
  if (!dataHome.empty()) {
    AppendList(folders, dataHome);
  } else if (!home.empty()) {
    folders.push_back(std::filesystem::path(home) / ".local" / "share");
  }
  const std::string dataDirs = read("XDG_DATA_DIRS");
  AppendList(folders, dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs);
  // A session started without flatpak's profile script still has flatpak's programs.
  std::vector<std::filesystem::path> flatpak;
  // The first folder is the personal one when there is one, giving for example
  // ~/.local/share/flatpak/exports/share.
  if (!folders.empty()) flatpak.push_back(folders.front() / "flatpak" / "exports" / "share");
  flatpak.emplace_back("/var/lib/flatpak/exports/share");
  for (const std::filesystem::path& folder : flatpak) {
    // A folder the environment already lists keeps its earlier place and is not searched twice.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return folders;
}

bool IsAppInstalled(std::string_view appId, const std::vector<std::filesystem::path>& folders) {
  // Emptiness is tested first, since front() on an empty view is undefined.
  if (appId.empty() || appId.find('/') != std::string_view::npos || appId.front() == '.')
    return false;
  const std::string file = std::string(appId) + ".desktop";
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    // The error_code form makes a missing or unreadable folder count as no match instead of
    // throwing. Symbolic links are followed, so a linked entry counts.
    if (std::filesystem::is_regular_file(folder / "applications" / file, error)) return true;
  }
  return false;
}

bool IsAppInstalled(std::string_view appId) {
  return IsAppInstalled(appId,
                        DesktopDataFolders([](const char* name) { return std::getenv(name); }));
}

}  // namespace sparkhollow::platform
