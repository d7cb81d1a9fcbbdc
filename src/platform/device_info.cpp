/*
 * Gathers a description of the system from uname and an os-release file and lists it as key and
 * value pairs. FromSystem leaves a field empty when its source cannot be read, and Fields turns
 * that into "unknown" only when the list is made.
 */
#include "platform/device_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace sparkhollow::platform {
namespace {

// An os-release value as a shell would read it: quotes stripped, backslash escapes resolved.
std::string Unquoted(std::string_view value) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    // Inside single quotes a shell keeps backslashes as they are, so no escapes are resolved.
    if (quote == '\'') return std::string(value);
  }
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Skips the backslash and keeps what follows, so \" gives "; a backslash at the very end
    // stays.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

std::string OrUnknown(const std::string& value) { return value.empty() ? "unknown" : value; }

}  // namespace

std::string DeviceInfo::PrettyName(std::istream& osRelease) {
  constexpr std::string_view kKey = "PRETTY_NAME=";
  std::string line;
  std::string name;
  while (std::getline(osRelease, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A later assignment wins, as when the shell sources the file.
    if (line.rfind(kKey, 0) == 0) name = Unquoted(std::string_view(line).substr(kKey.size()));
  }
  return name.empty() ? "Linux" : name;
}

DeviceInfo DeviceInfo::FromSystem(const std::vector<std::filesystem::path>& osReleaseFiles) {
  DeviceInfo info;
  utsname system{};
  if (uname(&system) == 0) {
    info.kernel = std::string(system.sysname) + " " + system.release + " " + system.machine;
  }
  for (const std::filesystem::path& file : osReleaseFiles) {
    std::ifstream in(file);
    if (in) {
      info.distribution = PrettyName(in);
      // The first file that opens decides, even without a PRETTY_NAME, which then gives "Linux";
      // if none opens, the field stays empty.
      break;
    }
  }
  return info;
}

std::vector<std::pair<std::string, std::string>> DeviceInfo::Fields() const {
  return {{"kernel", OrUnknown(kernel)},
          {"distribution", OrUnknown(distribution)},
          {"videoDriver", OrUnknown(videoDriver)},
          {"renderer", OrUnknown(renderer)}};
}

}  // namespace sparkhollow::platform
