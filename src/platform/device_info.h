#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace sparkhollow::platform {

// What the game runs on: the kernel, the distribution, and the video driver and renderer the
// window draws with. Written to the event log at start and shown on the gallery's last page.
struct DeviceInfo {
  // The kernel's name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
  std::string kernel;
  // The distribution's PRETTY_NAME ("Debian GNU/Linux 12 (bookworm)").
  std::string distribution;
  // The windowing system's video driver ("x11", "wayland", "offscreen").
  std::string videoDriver;
  // The renderer that draws the window ("opengl", "software").
  std::string renderer;

  // The kernel from uname and the distribution from the first os-release file that can be read
  // (the system's own, then the one its vendor ships); the video driver and renderer are left
  // for the window to fill in.
  static DeviceInfo FromSystem(const std::vector<std::filesystem::path>& osReleaseFiles = {
                                   "/etc/os-release", "/usr/lib/os-release"});

  // The PRETTY_NAME of an os-release file, unquoted and unescaped; "Linux" when the file does
  // not name one, as os-release says.
  static std::string PrettyName(std::istream& osRelease);

  // Every field as a key and its value, in the order above; a field nobody could learn reads
  // "unknown".
  std::vector<std::pair<std::string, std::string>> Fields() const;
};

}  // namespace sparkhollow::platform
