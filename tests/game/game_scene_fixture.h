#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/buttons.h"
#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "live_board.h"
#include "platform/headless/scene_harness.h"
#include "platform/store/sqlite_preference_store.h"
#include "state/preference_keys.h"
#include "test_services.h"

namespace sparkhollow::game {

// The scene "game" on the headless engine with a real store on a temporary file, past the
// tutorial, on the shipped levels.
class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpStore(true); }

  // A store past the tutorial (or, with `tutorialDone` false, a first launch's).
  void SetUpStore(bool tutorialDone) {
    app.reset();
    harness.reset();
    store.reset();
    // One file per test: CTest runs the tests side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("game-scene-" + test + ".sqlite3");
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, storeLog);
    if (tutorialDone) store->SetInt(state::Keys::Tut.name, 1);
    store->SetInt(state::Keys::AnimEnabled.name, 1);
    // The packs' one-time explanations were read long ago (one test shows them).
    store->SetInt(state::Keys::HardHelp.name, 1);
    store->SetInt(state::Keys::InvisHelp.name, 1);
    store->SetInt(state::Keys::GreedyHelp.name, 1);
    harness = std::make_unique<platform::SceneHarness>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
    app = std::make_unique<testing::TestServices>(harness->GetEngine());
    app->Register(harness->GetEngine(), "game", BuildGameScene);
  }
  void TearDown() override {
    app.reset();
    harness.reset();
  }

  void Open(const std::string& id) {
    app->services.journey.level = id;
    harness->Load("game");
  }

  // Taps an object that shares its name with others (the two hint offers' buttons).
  void TapObject(platform::SceneObject& object) {
    const platform::Vec2 point = harness->ScreenPoint(object);
    ASSERT_EQ(harness->GetEngine().HitTest(point), &object) << object.Name() << " is covered";
    harness->GetEngine().PointerDown(point);
    harness->Step();
    harness->GetEngine().PointerUp(point);
    harness->Step();
  }

  // The controller of the scene running, its level and its board.
  Game& TheGame() {
    Game* game = LiveGame(harness->GetEngine());
    EXPECT_NE(game, nullptr) << "no game scene is running";
    return *game;
  }
  ChosenLevel& Level() { return TheGame().session.level; }
  Board& LiveBoard() { return TheGame().session.board; }
  std::vector<Node*> BoardElements() { return game::BoardElements(LiveBoard()); }
  // True when a hint has opened the piece of the named cell.
  bool IsOpened(const std::string& cell) {
    return TheGame().session.IsOpened(harness->Object(cell).Get<Buttons>()->pos);
  }

  // Taps every cell as often as it takes to reach its solution angle.
  void Solve() {
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        for (int taps = 0; taps < 4 && !SolvedAt(r, c); ++taps) {
          harness->Tap(std::to_string(r + 1) + std::to_string(c + 1));
          harness->StepSeconds(0.15f);
        }
      }
    }
  }

  bool SolvedAt(int r, int c) {
    const Node* node = LiveBoard().At(r, c);
    if (node == nullptr) return true;
    if (node->Type == NodeType::Cross) {
      // Both pairings open every side: the angle within half a turn tells them apart.
      const auto half = [](int angle) { return ((angle % 180) + 180) % 180; };
      return half(node->Angle) == half(LiveBoard().GameFieldAngles(r, c));
    }
    Node copy = *node;
    copy.Angle = LiveBoard().GameFieldAngles(r, c);
    copy.SetOuts(LiveBoard());
    return copy.OpenSides(LiveBoard()) == node->OpenSides(LiveBoard());
  }

  // The first square of the board holding a piece that turns (not a house or station).
  std::string FirstPieceCell() {
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        const Node* node = LiveBoard().At(r, c);
        if (node != nullptr && node->Type != NodeType::Host && node->Type != NodeType::Source) {
          return std::to_string(r + 1) + std::to_string(c + 1);
        }
      }
    }
    return "";
  }

  platform::MemoryLog storeLog;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  PortableRandomSource random;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
};

}  // namespace sparkhollow::game
