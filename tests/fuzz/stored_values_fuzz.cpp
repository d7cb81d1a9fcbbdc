// libFuzzer target for the stored values every screen reads: a store filled from the input, then
// each screen opened on it in turn, headless, for a few frames, with a few pieces of the
// level turned. A damaged or tampered store must never crash a screen.
//
// The input is text, one stored value a line: `Key=123` stores an integer (anything that reads
// whole as a 32-bit integer), `Key="text` or `Key=text` a text. `#N=...` stores under the Nth key
// of the game's key index (the fixed keys, then each set's), so that the fuzzer reaches every key
// by changing a number. `@level=3-5` picks the level the game screen opens (the level grid's
// choice, not a stored value; the default is 1-1).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/level_id.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/headless/scene_harness.h"
#include "platform/memory_preference_store.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/scene_table.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "screens/splash.h"
#include "state/preference_keys.h"
#include "test_services.h"

namespace {

using namespace sparkhollow;

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Every key of the key index that is not formed from a level: the fixed keys, then each set's.
const std::vector<std::string>& IndexedKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (std::string_view name : state::Keys::FixedKeyNames()) all.emplace_back(name);
    for (std::string_view set : state::Keys::SetNames()) {
      all.push_back(state::Keys::SetDone(set).name);
      all.push_back(state::Keys::SetSave(set).name);
      all.push_back(state::Keys::SetMixedAnglesSave(set).name);
      all.push_back(state::Keys::SetHistory(set).name);
      all.push_back(state::Keys::SetLocks(set).name);
      all.push_back(state::Keys::SetRate(set).name);
    }
    return all;
  }();
  return keys;
}

// A level that the set table has (the tutorial too); the grid offers no other.
bool LevelExists(const LevelId& id) {
  const LevelSet& set = LevelSetOf(id.set);
  return (id.number >= 1 && id.number <= set.levelCount) ||
         (id.set == Difficulties::Easy && id.number == 0);
}

// Fills the store from the input's lines; returns the level for the game screen.
std::string Fill(std::string_view input, platform::PreferenceStore& store) {
  std::string level = "1-1";
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key.size() > 1 && key.front() == '#') {
      const std::optional<std::int32_t> index = WholeNumber(key.substr(1));
      if (!index || *index < 0) continue;
      key = IndexedKeys()[static_cast<std::size_t>(*index) % IndexedKeys().size()];
    }
    if (key == "@level") {
      const std::optional<LevelId> id = LevelId::Parse(value);
      if (id && LevelExists(*id)) level = std::string(value);
    } else if (const std::optional<std::int32_t> number = WholeNumber(value)) {
      store.SetInt(key, *number);
    } else {
      store.SetString(key, !value.empty() && value.front() == '"' ? value.substr(1) : value);
    }
  }
  return level;
}

// Opens the screen and runs it for half a second in a few long frames: enough for its panels to
// start and its first delayed calls to run, few enough for the fuzzer to try many stores.
void Play(platform::SceneHarness& harness, const std::string& scene) {
  harness.Load(scene);
  harness.Step(3, 0.2f);
}

// Taps the object when the player could: it is there and nothing covers it.
void TapIfFree(platform::SceneHarness& harness, const std::string& name) {
  platform::SceneObject* object = harness.Find(name);
  if (object == nullptr || !object->ActiveInHierarchy()) return;
  if (harness.GetEngine().HitTest(harness.ScreenPoint(*object)) != object) return;
  harness.Tap(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPreferenceStore store;
  const std::string level =
      Fill(std::string_view(reinterpret_cast<const char*>(data), size), store);

  game::PortableRandomSource random;
  platform::SceneHarness harness(std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", &store,
                                 &random);
  testing::TestServices app(harness.GetEngine());
  app.services.journey.level = level;
  if (const std::optional<LevelId> id = LevelId::Parse(level)) {
    app.services.journey.levelGridSet = id->set;
  }
  for (const screens::SceneEntry& scene : screens::AllScenes())
    app.Register(harness.GetEngine(), std::string(scene.name), scene.build);

  for (const char* scene : {"splash", "main", "map", "levels", "shop", "settings"}) {
    Play(harness, scene);
  }
  // The level itself, with a few turns: each one counts turns and score and saves the game.
  Play(harness, "game");
  for (const char* cell : {"11", "12", "21", "22"}) TapIfFree(harness, cell);
  harness.Step(3, 0.2f);
  return 0;
}
