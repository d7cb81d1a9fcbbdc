/*
 * Builds the address of the hide request and runs the cleanup as a chain of callbacks: the scores
 * arrive, the first one over the limit is posted, and the answer is logged. Each path finishes
 * through the same end step, which calls the caller's function if there is one. The services are
 * held by reference throughout, so they must outlive both requests.
 */
#include "services/leaderboard_cleanup.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/url.h"
#include "services/services.h"

namespace sparkhollow::services {
std::string HidePlayerAddress(const Services& services, std::string_view playerId) {
  std::string host = services.settings.GameServices.WebApiHost;
  // The host may be configured with or without its closing slash; an empty one stays empty, which
  // leaves a relative path.
  if (!host.empty() && host.back() != '/') host += '/';
  return host + "games/v1management/applications/" +
         platform::PercentEncoded(services.settings.GameServices.ApplicationId) +
         "/players/hidden/" + platform::PercentEncoded(playerId);
}

void RestoreProgress(Services& services, const std::string& credential,
                     std::function<void()> done) {
  platform::Log& log = services.GetLog();
  log.Info("Restore");
  // The end step is copied into both callbacks; sharing the function lets the copies refer to one
  // object.
  const auto finish = std::make_shared<std::function<void()>>(std::move(done));
  const auto end = [finish] {
    if (*finish) (*finish)();
  };
  if (services.gameServices == nullptr) {
    log.Warning("Restore: no game-services client to load the leaderboard from");
    end();
    return;
  }
  services.gameServices->LoadScores(
      services.Ids().leaderboard_energy, 10,
      [&services, credential, end](const std::vector<platform::Score>& scores) {
        platform::Log& log = services.GetLog();
        for (const platform::Score& score : scores) {
          log.Info(std::to_string(score.value) + " " + score.player);
          if (score.value < HiddenScoreFrom) continue;
          const platform::ProductSettings::GameServiceSettings& game =
              services.settings.GameServices;
          if (services.http == nullptr || game.WebApiHost.empty() || game.ApplicationId.empty()) {
            log.Warning("WWW Error: the game-services web API host and application id are not set");
            // Leaves the loop for the end step below it, since no request will be sent.
            break;
          }
          platform::HttpClient::Headers headers;
          if (!credential.empty()) headers.push_back("Authorization: Bearer " + credential);
          services.http->PostForm(
              HidePlayerAddress(services, score.player),
              {{"applicationId", game.ApplicationId}, {"playerId", score.player}}, headers,
              [&log, end](const platform::HttpResponse& response) {
                if (response.Failed()) {
                  log.Warning("WWW Error: " + response.error);
                } else if (response.status < 200 || response.status > 299) {
                  log.Warning("WWW Error: " + std::to_string(response.status) + " " +
                              response.body);
                } else {
                  log.Info("WWW Ok!: " + response.body);
                }
                end();
              });
          // Returns past the end step below, because the response callback runs it; breaking out
          // here would report the end twice.
          return;
        }
        end();
      });
}

}  // namespace sparkhollow::services
