// The once-a-run connectivity check against the loopback server, through the real web client.
#include "services/connectivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "loopback_server.h"
#include "platform/headless/scene_harness.h"
#include "platform/net/curl_http_client.h"
#include "services/services.h"
#include "step_until.h"
#include "test_services.h"

namespace sparkhollow::services {
namespace {

using testing::LoopbackServer;
using Reply = LoopbackServer::Reply;
using namespace std::chrono_literals;

// A page of `length` characters holding "html" at `at` (counting from 0).
std::string PageWithMarkerAt(std::size_t at, std::size_t length = 200) {
  std::string page(length, '.');
  // Overwrites four characters, so the page keeps its length as long as `at` is at most length -
  // 4. With `at` 76 the marker fills indexes 76 to 79 and ends on the 80th character; with 77 its
  // last letter is the 81st.
  page.replace(at, 4, "html");
  return page;
}

// Keeps one engine, server and web client for a whole test, while RunChecks builds new services
// for each probe, so no earlier answer carries over.
class ConnectivityTest : public ::testing::Test {
 protected:
  ConnectivityTest() {
    platform::CurlHttpClient::Options limits;
    // Short limits keep the failing cases quick: the reply delayed by 3000 ms is given up after
    // 800 ms. They still leave room for the 200 ms pause in the chunked case.
    limits.connectTimeout = 500ms;
    limits.totalTimeout = 800ms;
    client = std::make_unique<platform::CurlHttpClient>(harness.GetEngine(), limits);
  }

  // A new run of the app whose probe is `url`, checked to its end; true when it found the
  // internet.
  bool RunChecks(const std::string& url) {
    // Replaces the previous run's services, and with them the once-a-run result that would
    // otherwise already count as checked.
    app = std::make_unique<testing::TestServices>(harness.GetEngine());
    Services& services = app->services;
    services.http = client.get();
    services.settings.Connectivity.ProbeUrl = url;
    services.settings.Connectivity.Marker = "html";
    services.connectivity.CheckConnection(services);
    // Must be read before the harness is stepped, while the answer is still outstanding.
    EXPECT_FALSE(services.internet) << "the game counts as offline until the check is done";
    EXPECT_TRUE(
        testing::StepUntil(harness, [&] { return services.connectivity.InternetChecked(); }));
    return services.internet;
  }

  // Declared first and so destroyed last, because both the client and the services are built on
  // its engine.
  platform::SceneHarness harness{SPARKHOLLOW_ART_DIR, nullptr};
  LoopbackServer server;
  std::unique_ptr<testing::TestServices> app;
  std::unique_ptr<platform::CurlHttpClient> client;
};

TEST_F(ConnectivityTest, OnlyAPageOfStatus200To298WithTheMarkerInItsFirstReadCountsAsOnline) {
  const std::string page = "<!DOCTYPE html><html><head><title>Probe</title></head></html>";
  // The status cases share a page with the marker at index 10, so only the status can change their
  // result. The position cases keep status 200 and move the marker instead. In the chunked case
  // the whole page arrives within the time limit, but its first part ends just before "html".
  struct Case {
    const char* what;
    Reply reply;
    bool online;
  } cases[] = {
      {"status 199", Reply::Page(199, page), false},
      {"status 200", Reply::Page(200, page), true},
      {"status 298", Reply::Page(298, page), true},
      {"status 299", Reply::Page(299, page), false},
      {"status 404", Reply::Page(404, page), false},
      {"the marker ending at the 80th character", Reply::Page(200, PageWithMarkerAt(76)), true},
      {"the marker running past the 80th character", Reply::Page(200, PageWithMarkerAt(77)), false},
      {"the marker after the 80th character", Reply::Page(200, PageWithMarkerAt(120)), false},
      {"a first read that stops before the marker",
       Reply::Chunked({"<!DOCTYPE ", "html><html></html>"}, 200ms), false},
      {"a page without the marker", Reply::Page(200, "<!DOCTYPE svg><svg></svg>"), false},
      {"a server slower than the time limit", Reply::Page(200, page).After(3000ms), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reply has to be scripted before RunChecks sends its request; each case replaces the one
    // before on the same path.
    server.Script("/probe", c.reply);
    EXPECT_EQ(RunChecks(server.Url("/probe")), c.online);
  }
  SCOPED_TRACE("a refused connection");
  // Nothing is scripted here, since the connection fails before any request is made. The check
  // must still finish, with the game offline.
  EXPECT_FALSE(
      RunChecks("http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/probe"));
}

TEST_F(ConnectivityTest, TheJudgedStartCountsCharactersNotBytes) {
  // 79 two-byte letters, then the marker: its first letter is the 80th character.
  std::string page;
  // Each letter is two bytes in UTF-8, so the 79 letters take 158 bytes and the expected start
  // 159. A cut at 80 bytes would stop after 40 letters and miss the marker's "h".
  for (int i = 0; i < 79; ++i) page += "\xC3\xA9";
  platform::HttpResponse response;
  response.status = 200;
  response.body = page + "html";
  EXPECT_EQ(Connectivity::PageStart(response), page + "h");
}

}  // namespace
}  // namespace sparkhollow::services
