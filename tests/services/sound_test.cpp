/*
 * Checks the sound, music and back key objects on a headless engine, through the settings they
 * store, their audio sources and the audio events the backend records. SetUp opens an empty store
 * for the test, and Start then builds a harness on it, creates the objects under the persistent
 * root, loads a scene and runs one frame. Settings a test wants in force go into the store before
 * Start, while the sound and music accessors work only after it, since they look the objects up in
 * the harness.
 */
#include "services/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/back_handler.h"
#include "platform/engine/dismissable.h"
#include "platform/headless/scene_harness.h"
#include "platform/random_source.h"
#include "platform/store/sqlite_preference_store.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"

namespace sparkhollow::services {
namespace {

using Audio = platform::HeadlessBackend::AudioEvent;

// Range gives its lower bound whatever the seed, so a choice drawn from it comes out the same on
// each run.
class FixedRandom final : public platform::RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  std::int32_t Range(std::int32_t minInclusive, std::int32_t) override { return minInclusive; }
};

// A screen controller that counts the back keys it is handed.
class CountingScreen final : public platform::ComponentOf<CountingScreen>,
                             public platform::BackHandler {
 public:
  // Static because the scene builder creates the screen and the tests hold no pointer to it. The
  // count outlives a scene, so it has to be zeroed before each use.
  static inline int backs = 0;
  void OnBackKey() override { ++backs; }
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("sound-" + test + ".sqlite3");
    // The file name depends only on the test's name, so a file left by an earlier run would bring
    // its settings back and the first-run test would not start empty.
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, storeLog);
    CountingScreen::backs = 0;
  }

  // Starts the app's sound and music objects on a screen named `scene`.
  void Start(const std::string& scene = "game") {
    harness = std::make_unique<platform::SceneHarness>(SPARKHOLLOW_ART_DIR, store.get(), &random);
    for (const char* name : {"game", "levels", "main"}) {
      harness->GetEngine().RegisterScene(
          name, [](platform::Scene& built) { built.Create("Controller").Add<CountingScreen>(); });
    }
    // A scene with no controller that answers the key, as the sprite gallery.
    harness->GetEngine().RegisterScene("gallery",
                                       [](platform::Scene& built) { built.Create("Sprites"); });
    Sound::Create(harness->GetEngine().PersistentRoot());
    ui::BackKey::Create(harness->GetEngine().PersistentRoot());
    Music::Create(harness->GetEngine().PersistentRoot());
    harness->Load(scene);
    harness->Step();
  }

  Sound& TheSound() { return *harness->Object("Sound").Get<Sound>(); }
  Music& TheMusic() { return *harness->Object("Music").Get<Music>(); }

  // Members are destroyed in reverse order, so the harness goes before the random source and the
  // store it was given pointers to. Keep it declared last.
  platform::MemoryLog storeLog;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  FixedRandom random;
  std::unique_ptr<platform::SceneHarness> harness;
};

TEST_F(SoundTest, AFirstRunSwitchesSoundAndMusicOnAndTheMusicLoops) {
  Start();
  EXPECT_EQ(store->GetInt(state::Keys::Sound.name), 1);
  EXPECT_EQ(store->GetInt(state::Keys::Music.name), 1);
  EXPECT_TRUE(TheSound().Enabled());
  EXPECT_TRUE(TheMusic().Enabled());
  EXPECT_FALSE(TheSound().Source()->Mute());
  EXPECT_FALSE(TheMusic().Source()->Mute());
  ASSERT_NE(TheMusic().Source()->Playing(), nullptr);
  EXPECT_EQ(TheMusic().Source()->Playing()->name, "music");
  // The source tells which clip is playing; whether it loops is read from the recorded Play event.
  bool looping = false;
  for (const Audio& event : harness->Backend().audio)
    looping = looping || (event.kind == Audio::Kind::Play && event.loop);
  EXPECT_TRUE(looping);
}

TEST_F(SoundTest, OnlyOneMeansOnAndOffMutesWithoutStopping) {
  // The value 2 tells a test for exactly 1 from a test for nonzero: sound must be off here.
  store->SetInt(state::Keys::Sound.name, 2);
  store->SetInt(state::Keys::Music.name, 0);
  Start();
  EXPECT_FALSE(TheSound().Enabled());
  EXPECT_TRUE(TheSound().Source()->Mute());
  EXPECT_TRUE(TheMusic().Source()->Mute());
  EXPECT_NE(TheMusic().Source()->Playing(), nullptr) << "muted music keeps running";
  TheSound().PlayButton();
  EXPECT_EQ(TheSound().Source()->Playing()->name, "button")
      << "a muted effect still plays, silently";
}

TEST_F(SoundTest, ANewEffectCutsTheOnePlaying) {
  Start();
  // Drops the events of Start, the music's own Play among them, so that only the two effects are
  // counted below.
  harness->Backend().audio.clear();
  TheSound().PlayEffect("turn");
  TheSound().PlayEffect("win");
  EXPECT_EQ(TheSound().Source()->Playing()->name, "win");
  int plays = 0;
  bool stoppedBeforeSecond = false;
  for (const Audio& event : harness->Backend().audio) {
    if (event.kind == Audio::Kind::Play) ++plays;
    // A Stop counts only after the first Play and before the second: Play, Stop, Play passes, but
    // a Stop after both does not.
    if (event.kind == Audio::Kind::Stop && plays == 1) stoppedBeforeSecond = true;
  }
  EXPECT_EQ(plays, 2);
  EXPECT_TRUE(stoppedBeforeSecond);
  TheSound().PlayEffect("no such effect");
  EXPECT_EQ(TheSound().Source()->Playing()->name, "win");
}

TEST_F(SoundTest, TheBackKeyGoesToTheScreensControllerWhereTheSceneHasOne) {
  struct Case {
    const char* scene;
    int backs;
  };
  for (const Case c : {Case{"game", 1}, Case{"levels", 1}, Case{"main", 1}, Case{"gallery", 0}}) {
    // Without this the second case would read 2 where it expects 1.
    CountingScreen::backs = 0;
    Start(c.scene);
    harness->Back();
    harness->Step();
    EXPECT_EQ(CountingScreen::backs, c.backs) << c.scene;
  }
}

TEST_F(SoundTest, AnOpenPanelTakesTheBackKeyBeforeTheScreen) {
  Start("levels");
  platform::SceneObject& panel = harness->GetEngine().CurrentScene().Create("Dialog");
  panel.Add<platform::Dismissable>([&panel] { panel.Hide(); });
  harness->Back();
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(CountingScreen::backs, 0);
  harness->Back();
  EXPECT_EQ(CountingScreen::backs, 1) << "with the panel closed the screen hears the key";
}

}  // namespace
}  // namespace sparkhollow::services
