#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/store/sqlite_preference_store.h"
#include "test_services.h"

namespace sparkhollow::screens {

// Noon on 1 December 2026, local time, `days` days on: the days the menu's tests play on.
inline std::chrono::system_clock::time_point Day(int days) {
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 1 + days;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&noon));
}

// A screen on the headless engine with a real store on a temporary file (one per test, since
// CTest runs tests side by side), the shipped art and levels, and the game scene registered.
// A test registers the screens it needs with Register and opens one with Load.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string suite =
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    storeFile = std::filesystem::path(::testing::TempDir()) /
                ("screens-" + suite + "-" + test + ".sqlite3");
    std::filesystem::remove(storeFile);
    store = platform::SqlitePreferenceStore::Open(storeFile, storeLog);
    harness = std::make_unique<platform::SceneHarness>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
    app = std::make_unique<testing::TestServices>(harness->GetEngine());
    Register("game", game::BuildGameScene);
  }
  void TearDown() override {
    app.reset();
    harness.reset();
  }

  void Register(const std::string& name, std::function<void(platform::Scene&)> builder) {
    harness->GetEngine().RegisterScene(name, std::move(builder));
  }
  void Register(const std::string& name, void (*build)(platform::Scene&, services::Services&)) {
    app->Register(harness->GetEngine(), name, build);
  }

  // Loads a scene and steps until its objects have started.
  void Load(const std::string& name) { harness->Load(name); }

  // True when the object exists and is active in the hierarchy.
  bool Shown(std::string_view name) {
    platform::SceneObject* object = harness->Find(name);
    return object != nullptr && object->ActiveInHierarchy();
  }

  std::filesystem::path storeFile;
  platform::MemoryLog storeLog;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  game::PortableRandomSource random;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
};

}  // namespace sparkhollow::screens
