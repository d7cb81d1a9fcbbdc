#include "services/http_event_sender.h"

#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"
#include "platform/headless/scene_harness.h"
#include "platform/net/curl_http_client.h"
#include "step_until.h"

namespace sparkhollow::services {
namespace {

// A batch reaches its endpoint as one POST whose body is the events' JSON lines, each ending in a
// line feed, with the media type of JSON lines.
TEST(HttpEventSenderTest, ABatchArrivesAsOnePostOfJsonLines) {
  platform::SceneHarness harness{SPARKHOLLOW_ART_DIR, nullptr};
  testing::LoopbackServer server;
  platform::CurlHttpClient http(harness.GetEngine());
  HttpEventSender sender(http);
  sender.Send({server.Url("/events"), {R"({"name":"Menu"})", R"({"name":"ActivateApp"})"}});
  ASSERT_TRUE(testing::StepUntil(harness, [&] { return server.Requests().size() == 1; }));
  const auto request = server.Requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/events");
  EXPECT_EQ(request.Header("Content-Type"), "application/x-ndjson");
  EXPECT_EQ(request.body, "{\"name\":\"Menu\"}\n{\"name\":\"ActivateApp\"}\n");
}

}  // namespace
}  // namespace sparkhollow::services
