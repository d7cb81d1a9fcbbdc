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
  harness->StepSeconds(0.1f);
  // What the file holds now, as the next start of the game would find it.
  const auto stored = [other](const char* column, const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT ") + column + " FROM prefs WHERE key = ?1";
    sqlite3_prepare_v2(other, sql.c_str(), -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string value = "(none)";
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      value = text != nullptr ? reinterpret_cast<const char*>(text) : "(null)";
    }
    sqlite3_finalize(statement);
    return value;
  };
  EXPECT_EQ(stored("int_value", std::string(state::Keys::Turns.name)), "3");
  EXPECT_EQ(stored("text_value", state::Keys::SetSave("Easy").name), save);
  sqlite3_close(other);
}

}  // namespace
}  // namespace sparkhollow::game
