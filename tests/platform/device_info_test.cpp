/*
 * Checks how a distribution name is read from os-release text, and how the device description is
 * put together from uname and a list of candidate files. The parsing cases feed string streams to
 * PrettyName, while the system case runs FromSystem on files in a temporary folder.
 */
#include "platform/device_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Pair;

// The ways distributions write the name, and the files that give none.
TEST(DeviceInfoTest, TheDistributionIsThePrettyNameOfOsRelease) {
  struct Case {
    const char* file;
    const char* name;
  };
  // The last PRETTY_NAME wins, a carriage return at the end is dropped, and backslash escapes
  // inside double quotes are undone. The key must match whole, so XPRETTY_NAME does not count and
  // the name falls back to "Linux".
  for (const Case& c : {
           Case{"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                "Debian GNU/Linux 12 (bookworm)"},
           Case{"# comment\nPRETTY_NAME='Single Quoted 1.0'\nID=x\n", "Single Quoted 1.0"},
           Case{"PRETTY_NAME=Bare\r\n", "Bare"},
           Case{"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"\n", "Say \"hi\" $HOME"},
           Case{"PRETTY_NAME=\"First\"\nPRETTY_NAME=\"Second\"\n", "Second"},
           Case{"NAME=Nameless\nXPRETTY_NAME=no\n", "Linux"},
           Case{"", "Linux"},
       }) {
    std::istringstream in(c.file);
    EXPECT_EQ(DeviceInfo::PrettyName(in), c.name) << c.file;
  }
}

TEST(DeviceInfoTest, TheSystemGivesTheKernelAndTheFirstReadableOsRelease) {
  const fs::path folder = fs::path(::testing::TempDir()) / "device-info-os-release";
  fs::create_directories(folder);
  std::ofstream(folder / "os-release") << "ID=fixture\nPRETTY_NAME=\"Fixture OS 3\"\n";

  // The missing path comes first on purpose: it has to be passed over for the next one to be read.
  const DeviceInfo info = DeviceInfo::FromSystem({folder / "missing", folder / "os-release"});
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  EXPECT_EQ(info.kernel, std::string(system.sysname) + " " + system.release + " " + system.machine);
  EXPECT_EQ(info.distribution, "Fixture OS 3");
  // The window fills in the rest; until then they read "unknown", never an empty line.
  EXPECT_THAT(info.Fields(),
              ElementsAre(Pair("kernel", info.kernel), Pair("distribution", "Fixture OS 3"),
                          Pair("videoDriver", "unknown"), Pair("renderer", "unknown")));

  // With no readable file the field is "unknown", unlike the "Linux" that PrettyName gives for a
  // file without the key.
  EXPECT_EQ(DeviceInfo::FromSystem({folder / "missing"}).Fields()[1],
            std::make_pair(std::string("distribution"), std::string("unknown")));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace sparkhollow::platform
