// The menu's connectivity check, through the real web client and the loopback server: one
// probe a run, whatever the menu's starts.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/net/curl_http_client.h"
#include "screen_fixture.h"
#include "screens/menu.h"
#include "step_until.h"

namespace sparkhollow::screens {
namespace {

using testing::LoopbackServer;
using Reply = LoopbackServer::Reply;
using namespace std::chrono_literals;

const std::string kPage = "<!DOCTYPE html><html><head><title>Probe</title></head></html>";

class MenuConnectivityTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("main", BuildMenuScene);
    Register("settings", [](platform::Scene&) {});
    client = std::make_unique<platform::CurlHttpClient>(harness->GetEngine());
    app->services.http = client.get();
    app->services.settings.Connectivity.ProbeUrl = server.Url("/probe");
    app->services.settings.Connectivity.Marker = "html";
  }
  void TearDown() override {
    client.reset();
    ScreenTest::TearDown();
  }

  bool Checked() const { return app->services.connectivity.InternetChecked(); }
  // Leaves the menu and comes back to it.
  void ComeBack() {
    harness->Load("settings");
    harness->Load("main");
  }

  LoopbackServer server;
  std::unique_ptr<platform::CurlHttpClient> client;
};

TEST_F(MenuConnectivityTest, TheMenuProbesOnceARunAndNeverWaitsForIt) {
  server.Script("/probe", Reply::Page(200, kPage).After(300ms));
  Load("main");
  EXPECT_FALSE(app->services.internet) << "offline until the answer is in";
  // Back at the menu while the first probe still waits: no second one.
  ComeBack();
  ASSERT_TRUE(testing::StepUntil(*harness, [&] { return Checked(); }));
  EXPECT_TRUE(app->services.internet);
  ComeBack();
  // Time for a second probe to reach the server, were one sent.
  std::this_thread::sleep_for(200ms);
  harness->Step(10);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(app->services.internet);
}

TEST_F(MenuConnectivityTest, ARunThatStartedOfflineStaysOffline) {
  server.Script("/probe", Reply::Page(503, "down"));
  Load("main");
  ASSERT_TRUE(testing::StepUntil(*harness, [&] { return Checked(); }));
  EXPECT_FALSE(app->services.internet);
  // The network comes back; the run still counts as offline.
  server.Script("/probe", Reply::Page(200, kPage));
  ComeBack();
  std::this_thread::sleep_for(200ms);
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(app->services.internet);
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace sparkhollow::screens
