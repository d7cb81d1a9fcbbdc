#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sparkhollow::services {

struct Services;

// The developer's leaderboard cleanup: reads the top ten of the game's all-time leaderboard
// and asks the game-services web management interface to hide the first player whose score is
// too high to be real. It stores and shows nothing; its outcome is only logged.

// Scores from this one up are hidden; lower ones are not.
inline constexpr std::int64_t HiddenScoreFrom = 200001;

// The environment variable that holds the management credential (it never ships with the game).
inline constexpr std::string_view LeaderboardCredentialVariable = "SPARKHOLLOW_LEADERBOARD_TOKEN";

// The hide request's address for a player: the configured web API host, then
// "games/v1management/applications/<application id>/players/hidden/<player id>".
std::string HidePlayerAddress(const Services& services, std::string_view playerId);

// Logs "Restore", loads the leaderboard's top ten and logs each score with its player; the
// first at HiddenScoreFrom or more is hidden by a form POST (sent with `credential` as a bearer
// token) and the rest are not looked at. The answer is logged as "WWW Ok!: " with the response,
// or "WWW Error: " with the fault. `done` runs once the operation has ended.
void RestoreProgress(Services& services, const std::string& credential,
                     std::function<void()> done = {});

}  // namespace sparkhollow::services
