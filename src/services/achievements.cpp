/*
 * Turns stored counters such as the score, the money and the turns into achievements and reports
 * them to the platform's game services. A fixed table ties an achievement's key to a counter, a
 * threshold and an id name. The table checks look up the row, resolve the id name through the
 * settings and call CheckAchievement, which goes on to Earn only when the key is absent and the
 * value suffices. The preference store holds the shared state, so a counter must be updated before
 * its check runs. The overloads taking Services unpack it and forward.
 */
#include "services/achievements.h"

#include <exception>
#include <string>
#include <utility>

#include "board/difficulties.h"
#include "state/int_key.h"

namespace sparkhollow::services {

namespace {

using platform::ProductSettings;
using state::Keys;

// ---- Game-services ids ----

struct IdField {
  std::string_view name;
  // A pointer to member instead of a value: the table can be constexpr and holds no ids itself,
  // and one row reads from whichever GPGSIds object is passed in.
  std::string ProductSettings::GPGSIds::*field;
};

using Ids = ProductSettings::GPGSIds;

// The names must match the id names in BuildTable letter for letter, since a name not found here
// resolves to an empty id. The 25 rows are 24 achievements and one leaderboard. The size has to
// grow with a new row: too small does not compile, too large pads the end with an empty name and a
// null member pointer.
constexpr std::array<IdField, 25> IdFields{{
    {"achievement_beginner", &Ids::achievement_beginner},
    {"achievement_amateur", &Ids::achievement_amateur},
    {"achievement_professional", &Ids::achievement_professional},
    {"achievement_expert", &Ids::achievement_expert},
    {"achievement_adept", &Ids::achievement_adept},
    {"achievement_5x5_master", &Ids::achievement_5x5_master},
    {"achievement_7x7_master", &Ids::achievement_7x7_master},
    {"achievement_9x9_master", &Ids::achievement_9x9_master},
    {"achievement_5x5_master_2", &Ids::achievement_5x5_master_2},
    {"achievement_7x7_master_2", &Ids::achievement_7x7_master_2},
    {"achievement_9x9_master_2", &Ids::achievement_9x9_master_2},
    {"achievement_5x5_invisible_master", &Ids::achievement_5x5_invisible_master},
    {"achievement_7x7_invisible_master", &Ids::achievement_7x7_invisible_master},
    {"achievement_9x9_invisible_master", &Ids::achievement_9x9_invisible_master},
    {"achievement_5x5_greedy_master", &Ids::achievement_5x5_greedy_master},
    {"achievement_7x7_greedy_master", &Ids::achievement_7x7_greedy_master},
    {"achievement_9x9_greedy_master", &Ids::achievement_9x9_greedy_master},
    {"achievement_kids_master", &Ids::achievement_kids_master},
    {"achievement_rich_man", &Ids::achievement_rich_man},
    {"achievement_hardy_finger", &Ids::achievement_hardy_finger},
    {"achievement_steel_finger", &Ids::achievement_steel_finger},
    {"achievement_not_so_easy", &Ids::achievement_not_so_easy},
    {"achievement_purposeful", &Ids::achievement_purposeful},
    {"achievement_fan", &Ids::achievement_fan},
    {"leaderboard_energy", &Ids::leaderboard_energy},
}};

// ---- The table ----

// A set's achievement is earned when its last level is solved.
Achievement SetAchievement(const state::IntKey& key, Difficulties set, std::string_view idName) {
  // The threshold is read from the level set, so it follows the set's size: for a set of 50 levels
  // a stored count of 49 is not enough and 50 earns it.
  return {key.name, Keys::SetDone(DifficultiesName(set)).name, LevelSetOf(set).levelCount, idName};
}

// The watched name is copied because the row owns that text. The key and the id name stay views,
// so the characters behind them must live until the program ends.
Achievement StoredAchievement(const state::IntKey& key, const state::IntKey& watched,
                              std::int32_t threshold, std::string_view idName) {
  return {key.name, std::string(watched.name), threshold, idName};
}

std::vector<Achievement> BuildTable() {
  using enum Difficulties;
  // Rows may share a counter, so one jump can earn several: a Score of 5200 meets the 1000 and
  // 5000 rows but not the 10000 one, whose key is the plain AchScore. Keys must be unique, since a
  // lookup stops at the first match.
  return {
      StoredAchievement(Keys::AchScore1000, Keys::Score, 1000, "achievement_beginner"),
      StoredAchievement(Keys::AchScore5000, Keys::Score, 5000, "achievement_amateur"),
      StoredAchievement(Keys::AchScore, Keys::Score, 10000, "achievement_professional"),
      StoredAchievement(Keys::AchScore20000, Keys::Score, 20000, "achievement_expert"),
      StoredAchievement(Keys::AchScore50000, Keys::Score, 50000, "achievement_adept"),
      SetAchievement(Keys::Ach5x5, Easy, "achievement_5x5_master"),
      SetAchievement(Keys::Ach7x7, Normal, "achievement_7x7_master"),
      SetAchievement(Keys::Ach9x9, Hard, "achievement_9x9_master"),
      SetAchievement(Keys::Ach5x5h, EasyHard, "achievement_5x5_master_2"),
      SetAchievement(Keys::Ach7x7h, NormalHard, "achievement_7x7_master_2"),
      SetAchievement(Keys::Ach9x9h, VeryHard, "achievement_9x9_master_2"),
      SetAchievement(Keys::Ach5x5Invis, EasyInvis, "achievement_5x5_invisible_master"),
      SetAchievement(Keys::Ach7x7Invis, NormalInvis, "achievement_7x7_invisible_master"),
      SetAchievement(Keys::Ach9x9Invis, HardInvis, "achievement_9x9_invisible_master"),
      SetAchievement(Keys::Ach5x5Greedy, EasyGreedy, "achievement_5x5_greedy_master"),
      SetAchievement(Keys::Ach7x7Greedy, NormalGreedy, "achievement_7x7_greedy_master"),
      SetAchievement(Keys::Ach9x9Greedy, HardGreedy, "achievement_9x9_greedy_master"),
      SetAchievement(Keys::Ach4x4Kids, Kids, "achievement_kids_master"),
      StoredAchievement(Keys::AchMoney, Keys::Money, 200, "achievement_rich_man"),
      StoredAchievement(Keys::AchTurns, Keys::Turns, 5000, "achievement_hardy_finger"),
      StoredAchievement(Keys::AchTurns15000, Keys::Turns, 15000, "achievement_steel_finger"),
      StoredAchievement(Keys::AchTips, Keys::TipsUsed, 10, "achievement_not_so_easy"),
      // The shop counts the opened house looks itself and passes the count in.
      {Keys::AchHouses.name, "", Keys::HouseCount, "achievement_purposeful"},
      StoredAchievement(Keys::AchVisits, Keys::LastVisitCount, 5, "achievement_fan"),
  };
}

// ---- Checks ----

void Earn(platform::PreferenceStore& store, platform::GameServices& services, platform::Log& log,
          bool internet, std::string_view achName, std::string_view achId) {
  // The key is written before the report starts: a client that answers at once must find it in
  // place, or its confirmation (2) would be overwritten by the pending mark (1).
  store.SetInt(achName, 1);
  // Offline, the achievement is still earned locally with its key at 1; only the report is left
  // out.
  if (!internet) return;
  try {
    // The sign-in query sits inside the try as well, so an exception from it ends like one from
    // the report, with the key at 1.
    if (!services.IsSignedIn()) return;
    // The callback may run after this function has returned. It therefore carries its own copy of
    // the key's text, because achName is only a view of the caller's characters.
    services.ReportProgress(achId, 100.0, [&store, &log, key = std::string(achName)](bool success) {
      if (success) {
        // Replaces the 1 written before the report. HasKey holds for both values, so a later check
        // ends early either way.
        store.SetInt(key, 2);
        log.Debug("Ach unlocked!");
      } else {
        log.Debug("Ach Fail!");
      }
    });
  } catch (const std::exception&) {
    // A client that throws has not taken the report; the key stays pending for the next try.
  }
}

}  // namespace

const std::vector<Achievement>& AchievementTable() {
  // Built at the first call and kept until the program ends. The vector is const, so no row moves
  // and the pointers from FindAchievement stay valid.
  static const std::vector<Achievement> table = BuildTable();
  return table;
}

const Achievement* FindAchievement(std::string_view key) {
  for (const Achievement& achievement : AchievementTable()) {
    if (achievement.Key == key) return &achievement;
  }
  return nullptr;
}

std::string_view GameServicesId(const ProductSettings::GPGSIds& ids,
                                std::string_view constantName) {
  // The result is a view into `ids`, so `ids` must outlive its use.
  for (const IdField& id : IdFields) {
    // The dot binds tighter than the pointer-to-member operator, so this reads as ids.*(id.field).
    if (id.name == constantName) return ids.*id.field;
  }
  return {};
}

void CheckAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, bool internet, std::string_view achName,
                      std::string_view valueName, std::int32_t value, std::string_view achId) {
  // The key's presence decides, not its value. An earned achievement therefore stays earned when
  // its counter, such as Money, falls again.
  if (store.HasKey(achName)) return;
  // Reaching the threshold is enough: with 1000, a stored 999 returns here and 1000 goes on.
  if (store.GetInt(valueName) < value) return;
  Earn(store, services, log, internet, achName, achId);
}

// The type of the sixth argument picks the overload: text names a stored int, a number is the
// value itself. Here the store is asked only whether the key exists.
void CheckAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, bool internet, std::string_view achName,
                      std::int32_t valueCurrent, std::int32_t value, std::string_view achId) {
  if (store.HasKey(achName)) return;
  if (valueCurrent < value) return;
  Earn(store, services, log, internet, achName, achId);
}

bool CheckTableAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                           platform::Log& log, bool internet, const ProductSettings::GPGSIds& ids,
                           std::string_view achName) {
  const Achievement* achievement = FindAchievement(achName);
  // A row with an empty watched key, as for the house looks, has no counter to read; it needs the
  // overload that takes the caller's number.
  if (achievement == nullptr || achievement->WatchedKey.empty()) return false;
  CheckAchievement(store, services, log, internet, achievement->Key,
                   std::string_view(achievement->WatchedKey), achievement->Threshold,
                   GameServicesId(ids, achievement->IdName));
  // True says that the row was found and checked, not that the achievement was earned.
  return true;
}

bool CheckTableAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                           platform::Log& log, bool internet, const ProductSettings::GPGSIds& ids,
                           std::string_view achName, std::int32_t valueCurrent) {
  const Achievement* achievement = FindAchievement(achName);
  if (achievement == nullptr) return false;
  // The caller's number takes the place of the counter even when the row names one; only the key,
  // the threshold and the id come from the table.
  CheckAchievement(store, services, log, internet, achievement->Key, valueCurrent,
                   achievement->Threshold, GameServicesId(ids, achievement->IdName));
  return true;
}

void CheckLevelCompleteAchievements(platform::PreferenceStore& store,
                                    platform::GameServices& services, platform::Log& log,
                                    bool internet, const ProductSettings::GPGSIds& ids) {
  for (std::string_view key : LevelCompleteAchievements) {
    // The result can be dropped, since each listed key has a row with a watched counter. Turns,
    // tips, houses and visits are not in the list; CountTurn checks the turns.
    CheckTableAchievement(store, services, log, internet, ids, key);
  }
}

void ReportTotalScore(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, std::string_view leaderboardId, std::int32_t maxScore) {
  try {
    if (!services.IsSignedIn()) return;
    const std::int32_t score = state::Get(store, Keys::Score, log);
    // The limit itself is already too high: with a maxScore of 100000, a total of 99999 is sent
    // and 100000 is not.
    if (score >= maxScore) return;
    // Nothing is stored about the outcome, so the callback needs only the log, and an unchanged
    // total may be sent again.
    services.ReportScore(leaderboardId, score, [&log](bool success) {
      log.Debug(success ? "Update Score Success" : "Update Score Fail");
    });
  } catch (const std::exception&) {
    // A failed report changes nothing; the next solved level sends the total again.
  }
}

void CheckAchievement(Services& services, std::string_view achName, std::string_view valueName,
                      std::int32_t value, std::string_view achId) {
  // The client is dereferenced here and in the overloads below, so services.gameServices must be
  // set before the first check.
  CheckAchievement(services.Store(), *services.gameServices, services.GetLog(),
                   services.GameServicesReachable(), achName, valueName, value, achId);
}

void CheckAchievement(Services& services, std::string_view achName, std::int32_t valueCurrent,
                      std::int32_t value, std::string_view achId) {
  CheckAchievement(services.Store(), *services.gameServices, services.GetLog(),
                   services.GameServicesReachable(), achName, valueCurrent, value, achId);
}

bool CheckTableAchievement(Services& services, std::string_view achName) {
  return CheckTableAchievement(services.Store(), *services.gameServices, services.GetLog(),
                               services.GameServicesReachable(), services.Ids(), achName);
}

bool CheckTableAchievement(Services& services, std::string_view achName,
                           std::int32_t valueCurrent) {
  return CheckTableAchievement(services.Store(), *services.gameServices, services.GetLog(),
                               services.GameServicesReachable(), services.Ids(), achName,
                               valueCurrent);
}

void CountTurn(Services& services) {
  platform::PreferenceStore& store = services.Store();
  // Counting comes first because the checks read the stored value: the turn that lifts Turns from
  // 4999 to 5000 earns AchTurns at once.
  state::Add(store, state::Keys::Turns, 1, services.GetLog());
  // Each of the two achievements has its own key, so the order of these checks does not change
  // what is earned.
  CheckTableAchievement(services, state::Keys::AchTurns15000.name);
  CheckTableAchievement(services, state::Keys::AchTurns.name);
}

}  // namespace sparkhollow::services
