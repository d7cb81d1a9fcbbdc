/*
 * Checks the names, first values and typed access of the preference keys, and what a first start
 * writes. The fixture tests run against a real SQLite file: StartMenu performs the writing steps
 * in order, and its list of written keys and the stored values are held against
 * ExpectedFirstStart. The remaining tests need no store and look at the key definitions
 * themselves, from the families built out of a set or level name to collisions across the whole
 * range.
 */
#include "state/preference_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "state/first_run_defaults.h"

namespace sparkhollow::state {
namespace {

using Value = std::variant<std::int32_t, std::string>;

// The alternative held by value states the type as well as the content, so a number and a text are
// stored and checked differently.
struct StoredValue {
  std::string key;
  Value value;
};

// Each case gets its own database in a fresh temporary folder.
class FirstRunDefaultsTest : public ::testing::Test {
 protected:
  ~FirstRunDefaultsTest() override {
    // Closes the database before its folder is deleted. From here on store_ refers to nothing, so
    // the destructor must not use it.
    opened_.reset();
    std::filesystem::remove_all(folder_);
  }

  // LastVisit takes this plain date, while the two ad dates take the date with a time below.
  static constexpr std::string_view Today = "2024-03-05";
  static constexpr std::string_view ThreeDaysAgo = "2024-03-02T09:15:00";

  // A whole first menu start: the defaults, the sound and music objects, the promotion dates.
  std::vector<std::string> StartMenu(std::string_view today = Today,
                                     std::string_view threeDaysAgo = ThreeDaysAgo) {
    // The three steps add to one list in the order they run, which lets a test check the order of
    // writing as well as the keys.
    std::vector<std::string> written = WriteFirstRunDefaults(store_, today);
    for (const IntKey& key : {Keys::Sound, Keys::Music}) {
      // The result tells whether the key was written, so one that was already there stays off the
      // list.
      if (WriteFirstValueIfAbsent(store_, key)) written.emplace_back(key.name);
    }
    for (std::string& key : WritePromotionDateDefaults(store_, threeDaysAgo)) {
      written.push_back(std::move(key));
    }
    return written;
  }

  void Put(const StoredValue& stored) {
    // Picks the setter by the type held, which lets a test store a text under a key that normally
    // holds a number.
    if (const auto* number = std::get_if<std::int32_t>(&stored.value)) {
      store_.SetInt(stored.key, *number);
    } else {
      store_.SetString(stored.key, std::get<std::string>(stored.value));
    }
  }

  // Reads the key with both getters, as the one for the other type must give its default: the text
  // "12345" has to read as 0 through GetInt. The ASSERT leaves only this function, so a caller
  // goes on to its next key.
  void ExpectStored(const StoredValue& stored) {
    SCOPED_TRACE(stored.key);
    ASSERT_TRUE(store_.HasKey(stored.key));
    if (const auto* number = std::get_if<std::int32_t>(&stored.value)) {
      EXPECT_EQ(store_.GetInt(stored.key), *number);
      EXPECT_EQ(store_.GetString(stored.key), "");
    } else {
      EXPECT_EQ(store_.GetString(stored.key), std::get<std::string>(stored.value));
      EXPECT_EQ(store_.GetInt(stored.key), 0);
    }
  }

  // What a fresh install holds after StartMenu, in the order it is written.
  static std::vector<StoredValue> ExpectedFirstStart() {
    return {{"EasyDone", 0},
            {"NormalDone", 0},
            {"HardDone", 0},
            {"VeryHardDone", 0},
            {"EasyHardDone", 0},
            {"NormalHardDone", 0},
            {"EasyInvisDone", 0},
            {"NormalInvisDone", 0},
            {"HardInvisDone", 0},
            {"EasyGreedyDone", 0},
            {"NormalGreedyDone", 0},
            {"HardGreedyDone", 0},
            {"KidsDone", 0},
            {"Score", 0},
            {"Money", 0},
            {"Turns", 0},
            {"TipsUsed", 0},
            {"LastVisit", std::string(Today)},
            {"LastVisitCount", 1},
            {"Clockwise", 0},
            {"CurrentHouse", std::string("house0")},
            {"house0", 1},
            {"CurrentTheme", std::string("theme1")},
            {"theme1", 1},
            {"animEnabled", 1},
            {"Sound", 1},
            {"Music", 1},
            {"AdDate", std::string(ThreeDaysAgo)},
            {"AdDrDate", std::string(ThreeDaysAgo)}};
  }

  // The test's name and the process id keep tests and parallel runs out of each other's files. The
  // folder is only named and cleared here, not created.
  static std::filesystem::path FreshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::path(::testing::TempDir()) /
                  ("state-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
  }

  // Members are initialised in the order they are declared, and the order matters: opened_ needs
  // log_ and folder_, and store_ needs opened_.
  platform::MemoryLog log_;
  std::filesystem::path folder_ = FreshFolder();
  std::unique_ptr<platform::SqlitePreferenceStore> opened_ =
      platform::SqlitePreferenceStore::Open(folder_ / "prefs.db", log_);
  platform::PreferenceStore& store_ = *opened_;
};

TEST_F(FirstRunDefaultsTest, FreshStoreGetsEveryDefaultInMenuOrder) {
  const std::vector<std::string> written = StartMenu();

  std::vector<std::string> expectedKeys;
  for (const StoredValue& stored : ExpectedFirstStart()) {
    expectedKeys.push_back(stored.key);
    ExpectStored(stored);
  }
  // Comparing whole lists also catches a key that is extra, repeated or out of place.
  EXPECT_EQ(written, expectedKeys);
}

TEST_F(FirstRunDefaultsTest, FirstStageStopsAtAnimEnabled) {
  const std::vector<std::string> written = WriteFirstRunDefaults(store_, Today);

  // Calling back() on an empty list is undefined, so the test stops here if nothing was written.
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), "animEnabled");
  // The first four belong to the later steps of StartMenu; FromEEA has no first value and is
  // written by none of them.
  for (std::string_view later : {"Sound", "Music", "AdDate", "AdDrDate", "FromEEA"}) {
    EXPECT_FALSE(store_.HasKey(later)) << later;
  }
}

TEST_F(FirstRunDefaultsTest, ExistingKeysKeepTheirTypeAndValue) {
  // Many of these have an unusual value or the wrong type, such as a text for Score, a number for
  // CurrentHouse and an empty text for KidsDone. Being present is enough to keep a key from being
  // written.
  const std::vector<StoredValue> existing = {{"Score", std::string("12345")},
                                             {"Money", -7},
                                             {"EasyDone", 150},
                                             {"KidsDone", std::string()},
                                             {"LastVisit", std::string("2001-01-01")},
                                             {"LastVisitCount", 0},
                                             {"CurrentHouse", 3},
                                             {"house0", 0},
                                             {"theme1", 2},
                                             {"animEnabled", 0},
                                             {"Sound", 2},
                                             {"AdDate", 5}};
  for (const StoredValue& stored : existing) Put(stored);

  const std::vector<std::string> written = StartMenu();

  std::vector<std::string> expectedKeys;
  // Leaves out what was already stored and keeps the order of the rest: 29 defaults less 12
  // existing keys make 17 to write.
  for (const StoredValue& stored : ExpectedFirstStart()) {
    bool present = false;
    for (const StoredValue& old : existing) present = present || old.key == stored.key;
    if (!present) expectedKeys.push_back(stored.key);
  }
  EXPECT_EQ(written, expectedKeys);
  for (const StoredValue& stored : existing) ExpectStored(stored);
}

TEST_F(FirstRunDefaultsTest, LaterStartsWriteNothing) {
  StartMenu();

  // Other dates are passed this time, so a date written again would show up in the check against
  // the first ones.
  EXPECT_TRUE(StartMenu("2024-03-09", "2024-03-06T10:00:00").empty());
  for (const StoredValue& stored : ExpectedFirstStart()) ExpectStored(stored);
}

TEST_F(FirstRunDefaultsTest, KeyWithoutFirstValueIsNeverWritten) {
  // These keys have no first value, so the call reports false and the key stays absent, which is
  // not the same as holding 0.
  for (const IntKey& key : {Keys::FromEEA, Keys::NPA, Keys::AchVisits}) {
    EXPECT_FALSE(WriteFirstValueIfAbsent(store_, key)) << key.name;
    EXPECT_FALSE(store_.HasKey(key.name)) << key.name;
  }
}

TEST_F(FirstRunDefaultsTest, TypedAccessReachesTheKeysTheirTextsName) {
  // Writes through typed keys and reads most of them back by plain text, so an error in how a key
  // is spelled cannot cancel itself out.
  Set(store_, Keys::LevelBest("1-1"), 240);
  Set(store_, Keys::SetDone("Easy"), 1);
  Set(store_, Keys::SetSave("Easy"), "0,1,2");
  // Without a value, Set stores 1.
  Set(store_, Keys::BonusVideo("1-1"));
  Set(store_, Keys::CurrentTheme, "theme2");

  EXPECT_EQ(store_.GetInt("1-1"), 240);
  EXPECT_EQ(store_.GetInt("EasyDone"), 1);
  EXPECT_EQ(Get(store_, Keys::SetSave("Easy")), "0,1,2");
  EXPECT_EQ(store_.GetInt("1-1v"), 1);
  EXPECT_EQ(store_.GetString("CurrentTheme"), "theme2");

  Delete(store_, Keys::SetSave("Easy"));
  EXPECT_FALSE(store_.HasKey("EasySave"));
  // Deleting one key leaves the others alone.
  EXPECT_EQ(Get(store_, Keys::LevelBest("1-1")), 240);
}

TEST(KeyFamiliesTest, KeysAreFormedFromTheirNames) {
  // A level's best score sits under the bare id, and its other keys add an ending to it, so "8-42"
  // and "8-42v" are separate entries.
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      {Keys::SetDone("EasyInvis").name, "EasyInvisDone"},
      {Keys::SetDone("VeryHard").name, "VeryHardDone"},
      {Keys::LevelBest("4-3").name, "4-3"},
      {Keys::BonusVideo("8-42").name, "8-42v"},
      {Keys::BestTurns("8-42").name, "8-42BestTurns"},
      {Keys::BestTime("8-42").name, "8-42BestTime"},
      {Keys::InPar("8-42").name, "8-42InPar"},
      {Keys::SetRate("Normal").name, "NormalRate"},
      {Keys::SetSave("Easy").name, "EasySave"},
      {Keys::SetMixedAnglesSave("Easy").name, "EasyMixedAnglesSave"},
      {Keys::SetHistory("NormalGreedy").name, "NormalGreedyHistory"},
      {Keys::SetLocks("Kids").name, "KidsLocks"},
      {Keys::SetPlay("HardGreedy").name, "HardGreedyPlay"},
      {Keys::HouseEntry(0).name, "house0"},
      {Keys::HouseEntry(8).name, "house8"},
      {Keys::ShopEntry("theme2").name, "theme2"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(KeyFamiliesTest, OnlyTheFirstHouseAndThemeComeWithAFreshInstall) {
  // A first value of 0 is not the same as none: a set's count starts at 0, while a level has no
  // best until one is stored.
  EXPECT_EQ(Keys::SetDone("Kids").first, 0);
  EXPECT_FALSE(Keys::LevelBest("13-150").first.has_value());
  for (std::string_view entry : Keys::ShopEntryNames) {
    // Compares an optional number with a bool, which counts as 1 or 0. The two entries must start
    // at 1 and the others at 0; a missing first value would match neither.
    EXPECT_EQ(Keys::ShopEntry(entry).first, entry == "house0" || entry == "theme1") << entry;
  }
  // The entry built by index or by name must agree with the constant for the same key.
  EXPECT_EQ(Keys::HouseEntry(0).first, Keys::House0.first);
  EXPECT_EQ(Keys::ShopEntry("theme1").first, Keys::Theme1.first);
}

TEST(KeyIndexTest, TheSetPlayedLastIsOneOfTheSetsNames) {
  const std::vector<std::string_view> names = Keys::SetNames();
  // The list of names exists in several places. Order counts in both comparisons, so a set added
  // to or moved in only one of them fails here.
  EXPECT_EQ(std::vector<std::string_view>(Keys::SetNameChoices.begin(), Keys::SetNameChoices.end()),
            names);
  EXPECT_EQ(std::vector<std::string_view>(Keys::LastPlayedSet.choices.begin(),
                                          Keys::LastPlayedSet.choices.end()),
            names);
}

TEST(KeyIndexTest, NoTwoKeysCollide) {
  std::vector<std::string> all;
  for (std::string_view fixed : Keys::FixedKeyNames()) all.emplace_back(fixed);
  // Sets are numbered from 1 in level ids but from 0 in the list, so value 1 takes the name at
  // index 0 and gives the ids "1-1" to "1-150".
  for (std::size_t value = 1; value <= Keys::SetNames().size(); ++value) {
    const std::string_view set = Keys::SetNames()[value - 1];
    all.push_back(Keys::SetDone(set).name);
    all.push_back(Keys::SetSave(set).name);
    all.push_back(Keys::SetMixedAnglesSave(set).name);
    all.push_back(Keys::SetHistory(set).name);
    all.push_back(Keys::SetLocks(set).name);
    all.push_back(Keys::SetRate(set).name);
    all.push_back(Keys::SetPlay(set).name);
    for (int level = 1; level <= 150; ++level) {
      const std::string id = std::to_string(value) + "-" + std::to_string(level);
      all.push_back(Keys::LevelBest(id).name);
      all.push_back(Keys::BonusVideo(id).name);
      all.push_back(Keys::BestTurns(id).name);
      all.push_back(Keys::BestTime(id).name);
      all.push_back(Keys::InPar(id).name);
    }
  }
  for (int house = 0; house < Keys::HouseCount; ++house) {
    all.push_back(Keys::HouseEntry(house).name);
  }

  // A set drops repeats, so the gap between the two sizes is the number of surplus names.
  const std::set<std::string> distinct(all.begin(), all.end());
  // The house entries are listed twice on purpose: as fixed names and as built by index.
  EXPECT_EQ(distinct.size(), all.size() - Keys::HouseCount);
  for (int house = 0; house < Keys::HouseCount; ++house) {
    EXPECT_TRUE(distinct.count(Keys::HouseEntry(house).name));
  }
}

// A stored value is found only under its exact name, so tidying an odd spelling would leave values
// already saved unread.
TEST(KeyIndexTest, StoredNamesKeepTheirSpelling) {
  const std::vector<std::string_view> achievements = {
      "AchScore1000",  "AchScore5000", "AchScore",    "AchScore20000", "AchScore50000",
      "Ach5x5",        "Ach7x7",       "Ach9x9",      "Ach5x5h",       "Ach7x7h",
      "Ach9x9h",       "Ach5x5Invis",  "Ach7x7Invis", "Ach9x9Invis",   "Ach5x5Greedy",
      "Ach7x7Greedy",  "Ach9x9Greedy", "Ach4x4Kids",  "AchMoney",      "AchTurns",
      "AchTurns15000", "AchTips",      "AchHouses",   "AchVisits"};
  // The loop indexes both lists by the same i, so their lengths must match first. The order is
  // checked too, with AchScore standing between AchScore5000 and AchScore20000.
  ASSERT_EQ(Keys::AchievementKeys.size(), achievements.size());
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    EXPECT_EQ(Keys::AchievementKeys[i].name, achievements[i]);
  }

  const std::vector<std::pair<std::string_view, std::string_view>> quirks = {
      {Keys::SharedUnpaudesed.name, "SharedUnpaudesed"},
      {Keys::EAAConsented.name, "EAAConsented"},
      {Keys::FromEEA.name, "FromEEA"},
      {Keys::AnimEnabled.name, "animEnabled"},
      {Keys::RateSug.name, "RateSug"},
      {Keys::AdDrDate.name, "AdDrDate"},
  };
  for (const auto& [name, expected] : quirks) EXPECT_EQ(name, expected);
}

}  // namespace
}  // namespace sparkhollow::state
