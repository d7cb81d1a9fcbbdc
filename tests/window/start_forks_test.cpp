// The game starting on a desktop without a D-Bus session bus: SDL forks a helper to launch one,
// and a fork while a second thread runs can leave the child stuck on a lock that thread held,
// and the start with it (one start in several, in the sanitizer build). A probe preloaded into
// the game notes the thread count at every fork: at each one the game runs a single thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "window_driver.h"

namespace sparkhollow::window {
namespace {

TEST(WindowTest, TheGameForksNothingWhileASecondThreadRuns) {
  GameWindow game(FreshFolder("window-start-forks"));
  const fs::path notes = game.Folder() / "forks.txt";
  game.SetEnvironment("LD_PRELOAD", SPARKHOLLOW_FORK_PROBE_LIBRARY);
  game.SetEnvironment("SPARKHOLLOW_FORK_PROBE", notes.string());
  game.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  // The sanitizers' runtime wants to be the first library loaded; the probe comes before it.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  game.SetEnvironment("ASAN_OPTIONS", (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") +
                                          "verify_asan_link_order=0");
  game.Start({});
  game.WaitForScene("splash");
  game.WaitForScene("main");
  EXPECT_TRUE(game.Stop());

  std::ifstream in(notes);
  std::vector<std::string> forks;
  for (std::string line; std::getline(in, line);) forks.push_back(line);
  for (const std::string& fork : forks) EXPECT_EQ(fork, "fork with 1 threads");
  if (forks.empty()) std::cout << "note: the game forked nothing while it started\n";
}

}  // namespace
}  // namespace sparkhollow::window
