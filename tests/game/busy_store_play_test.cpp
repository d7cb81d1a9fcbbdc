#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "game_scene_fixture.h"

namespace sparkhollow::game {
namespace {

// Turns played while another program holds the store's write lock are shown at once and reach
// the file once it is free: the player loses none of them.
TEST_F(GameSceneTest, TurnsPlayedOnALockedStoreAreAllKept) {
  store->SetInt(state::Keys::SetDone("Easy").name, 6);
  store->SetInt(state::Keys::Turns.name, 0);
  Open("1-7");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store->File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const std::string cell = FirstPieceCell();
  const int score = Level().LevelScore;
  for (int turn = 0; turn < 3; ++turn) {
    harness->Tap(cell);
    harness->StepSeconds(0.3f);
  }
  EXPECT_EQ(store->GetInt(state::Keys::Turns.name), 3);
  EXPECT_EQ(harness->Text("LevelScoreLabel"), std::to_string(score - 3 * Level().StepCost));
  const std::string save = store->GetString(state::Keys::SetSave("Easy").name);
  EXPECT_FALSE(harness->Log().Contains("exception")) << "no tap or frame was given up";

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  harness->StepSeconds(0.1f);
  // What a fresh start of the game finds in the file.
  platform::MemoryLog log;
  const auto reopened = platform::SqlitePreferenceStore::Open(store->File(), log);
  EXPECT_EQ(reopened->GetInt(state::Keys::Turns.name), 3);
  EXPECT_EQ(reopened->GetString(state::Keys::SetSave("Easy").name), save);
}

}  // namespace
}  // namespace sparkhollow::game
