// The game closed by the desktop (SIGTERM) or by Ctrl+C in its terminal (SIGINT) right after a
// turn ends as closing its window does: cleanly, with the turn kept for the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/store/sqlite_preference_store.h"
#include "window_driver.h"

namespace sparkhollow::window {
namespace {

TEST(WindowTest, ATurnMadeJustBeforeTheGameIsStoppedIsKept) {
  struct Case {
    const char* what;
    int signal;
  };
  for (const Case& c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}}) {
    SCOPED_TRACE(c.what);
    GameWindow game(FreshFolder(std::string("window-quit-") + c.what));
    game.Start({"--level", "2-1"});
    game.WaitForScene("game");
    // The straight piece in the middle of the 7 x 7 board (row 3, column 3).
    game.Click(kWidth / 2, 457);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(game.Stop(c.signal)) << game.Log();

    platform::MemoryLog storeLog;
    const auto saved = platform::SqlitePreferenceStore::Open(game.Store(), storeLog);
    EXPECT_EQ(saved->GetInt("Turns"), 1);
    EXPECT_FALSE(saved->GetString("NormalHistory").empty()) << "the turn can still be undone";
  }
}

}  // namespace
}  // namespace sparkhollow::window
