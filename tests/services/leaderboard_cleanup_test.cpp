// The developer's leaderboard cleanup: which player it hides, and what it sends and logs, on
// the loopback server through the real web client.
#include "services/leaderboard_cleanup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "platform/headless/fake_game_services.h"
#include "platform/headless/scene_harness.h"
#include "platform/net/curl_http_client.h"
#include "services/services.h"
#include "step_until.h"
#include "test_services.h"

namespace sparkhollow::services {
namespace {

using platform::FakeGameServices;
using testing::LoopbackServer;
using Reply = LoopbackServer::Reply;
using platform::Score;
using namespace std::chrono_literals;

constexpr const char* kHidePath = "/games/v1management/applications/app-7/players/hidden/";

class LeaderboardCleanupTest : public ::testing::Test {
 protected:
  LeaderboardCleanupTest() {
    Services& services = app.services;
    services.gameServices = &gameServices;
    services.http = client.get();
    services.settings.GameServices.WebApiHost = server.Url("/");
    services.settings.GameServices.ApplicationId = "app-7";
  }

  // Runs the cleanup over a top ten and waits for its end.
  void Restore(std::vector<Score> topTen) {
    gameServices.SetScores(std::move(topTen));
    bool finished = false;
    RestoreProgress(app.services, "management-credential", [&] { finished = true; });
    EXPECT_TRUE(testing::StepUntil(harness, [&] { return finished; }));
  }

  platform::SceneHarness harness{SPARKHOLLOW_ART_DIR, nullptr};
  LoopbackServer server;
  FakeGameServices gameServices;
  testing::TestServices app{harness.GetEngine()};
  std::unique_ptr<platform::CurlHttpClient> client =
      std::make_unique<platform::CurlHttpClient>(harness.GetEngine());
};

TEST_F(LeaderboardCleanupTest, HidesOnlyTheFirstPlayerFrom200001) {
  struct Case {
    const char* what;
    std::vector<Score> topTen;
    std::vector<std::string> hidden;
  } cases[] = {
      {"best one short of the line", {{"near", 200000, ""}, {"low", 150000, ""}}, {}},
      {"best on the line", {{"cheat", 200001, ""}, {"low", 150000, ""}}, {"cheat"}},
      {"two above the line", {{"first", 900000, ""}, {"second", 500000, ""}}, {"first"}},
      {"none loaded", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = server.Requests().size();
    server.Script(std::string(kHidePath) + "cheat", Reply::Page(200, "{}"));
    server.Script(std::string(kHidePath) + "first", Reply::Page(200, "{}"));
    Restore(c.topTen);
    std::vector<std::string> hidden;
    for (std::size_t i = before; i < server.Requests().size(); ++i) {
      hidden.push_back(server.Requests()[i].Param("playerId"));
    }
    EXPECT_EQ(hidden, c.hidden);
  }
  EXPECT_EQ(
      gameServices.Calls().front(),
      (FakeGameServices::Call{FakeGameServices::CallKind::LoadScores, "leaderboard_energy", 10}));
}

TEST_F(LeaderboardCleanupTest, TheHideRequestIsAFormPostWithTheCredential) {
  server.Script(std::string(kHidePath) + "p/1", Reply::Page(200, "{\"kind\":\"hidden\"}"));
  Restore({{"p/1", 300000, ""}, {"p2", 250000, ""}});
  ASSERT_EQ(server.Requests().size(), 1u);
  const LoopbackServer::Request request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, std::string(kHidePath) + "p%2F1");
  EXPECT_EQ(request.Param("applicationId"), "app-7");
  EXPECT_EQ(request.Param("playerId"), "p/1");
  EXPECT_EQ(request.Header("Authorization"), "Bearer management-credential");
  const platform::MemoryLog& log = harness.Log();
  EXPECT_TRUE(log.Contains("Restore"));
  EXPECT_TRUE(log.Contains("300000 p/1"));
  EXPECT_FALSE(log.Contains("250000 p2")) << "the scores after the hidden one are not looked at";
  EXPECT_TRUE(log.Contains("WWW Ok!: {\"kind\":\"hidden\"}"));
  EXPECT_FALSE(log.Contains("management-credential"));
}

TEST_F(LeaderboardCleanupTest, AFailedHideIsLoggedAsAnError) {
  server.Script(std::string(kHidePath) + "denied", Reply::Page(403, "forbidden"));
  Restore({{"denied", 400000, ""}});
  EXPECT_TRUE(harness.Log().Contains("WWW Error: 403 forbidden"));
  app.services.settings.GameServices.WebApiHost =
      "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/";
  harness.Log().Clear();
  Restore({{"denied", 400000, ""}});
  EXPECT_TRUE(harness.Log().Contains("WWW Error: "));
  EXPECT_FALSE(harness.Log().Contains("WWW Ok!"));
}

}  // namespace
}  // namespace sparkhollow::services
