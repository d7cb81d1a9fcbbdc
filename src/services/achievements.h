#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/settings/product_settings.h"
#include "services/services.h"
#include "state/preference_keys.h"

namespace sparkhollow::services {

// One achievement: the key that marks it earned (absent: not earned, 1: earned and not yet
// confirmed by the game services, 2: reported), the stored int it watches, the value that earns
// it and the name of the game-services id constant it is reported under.
struct Achievement {
  std::string_view Key;
  // The stored int compared with the threshold; empty when the caller gives the value.
  std::string WatchedKey;
  std::int32_t Threshold;
  std::string_view IdName;
};

// Every achievement of the game, in the order of the achievement keys.
const std::vector<Achievement>& AchievementTable();

// The table row of the achievement with this key, or null when there is none.
const Achievement* FindAchievement(std::string_view key);

// The configured value of the game-services id constant named `constantName` (for example
// "achievement_beginner" or "leaderboard_energy"); empty text when no constant has that name.
std::string_view GameServicesId(const platform::ProductSettings::GPGSIds& ids,
                                std::string_view constantName);

// The achievements checked when a level is solved, in the order they are checked.
inline constexpr std::array<std::string_view, 19> LevelCompleteAchievements{
    state::Keys::AchScore50000.name, state::Keys::AchScore20000.name,
    state::Keys::AchScore.name,      state::Keys::AchScore5000.name,
    state::Keys::AchScore1000.name,  state::Keys::Ach5x5.name,
    state::Keys::Ach7x7.name,        state::Keys::Ach9x9.name,
    state::Keys::Ach5x5h.name,       state::Keys::Ach7x7h.name,
    state::Keys::Ach9x9h.name,       state::Keys::Ach5x5Invis.name,
    state::Keys::Ach7x7Invis.name,   state::Keys::Ach9x9Invis.name,
    state::Keys::Ach5x5Greedy.name,  state::Keys::Ach7x7Greedy.name,
    state::Keys::Ach9x9Greedy.name,  state::Keys::Ach4x4Kids.name,
    state::Keys::AchMoney.name};

// Earns the achievement `achName` when the int stored under `valueName` is at least `value`, unless
// its key already exists. The key is set to 1 at once; with `internet` and a signed-in player the
// achievement `achId` is also reported, and a confirmed report sets the key to 2. `store` and
// `log` must outlive the report.
void CheckAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, bool internet, std::string_view achName,
                      std::string_view valueName, std::int32_t value, std::string_view achId);

// The same as the form above, comparing the caller's `valueCurrent` instead of a stored int.
void CheckAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, bool internet, std::string_view achName,
                      std::int32_t valueCurrent, std::int32_t value, std::string_view achId);

// Checks the table's achievement `achName` against its watched stored int, threshold and
// configured id; false (and nothing done) when the table has no such achievement or it has no
// watched key.
bool CheckTableAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                           platform::Log& log, bool internet,
                           const platform::ProductSettings::GPGSIds& ids, std::string_view achName);

// Checks the table's achievement `achName` against the caller's `valueCurrent`; false (and nothing
// done) when the table has no such achievement.
bool CheckTableAchievement(platform::PreferenceStore& store, platform::GameServices& services,
                           platform::Log& log, bool internet,
                           const platform::ProductSettings::GPGSIds& ids, std::string_view achName,
                           std::int32_t valueCurrent);

// Checks every achievement a solved level can earn, in LevelCompleteAchievements order.
void CheckLevelCompleteAchievements(platform::PreferenceStore& store,
                                    platform::GameServices& services, platform::Log& log,
                                    bool internet, const platform::ProductSettings::GPGSIds& ids);

// Submits the stored total score to the leaderboard `leaderboardId` when a player is signed in and
// the score is below `maxScore`; the outcome goes to the debug log. `log` must outlive the report.
void ReportTotalScore(platform::PreferenceStore& store, platform::GameServices& services,
                      platform::Log& log, std::string_view leaderboardId, std::int32_t maxScore);

// The checks above on the game's services: its store, game-services client, log, connectivity
// and configured ids.
void CheckAchievement(Services& services, std::string_view achName, std::string_view valueName,
                      std::int32_t value, std::string_view achId);
void CheckAchievement(Services& services, std::string_view achName, std::int32_t valueCurrent,
                      std::int32_t value, std::string_view achId);
bool CheckTableAchievement(Services& services, std::string_view achName);
bool CheckTableAchievement(Services& services, std::string_view achName, std::int32_t valueCurrent);

// A turn played: the stored count of turns grows by one and the turn achievements are checked.
void CountTurn(Services& services);

}  // namespace sparkhollow::services
