// The libcurl web client against the loopback server: what it reads, what it sends, its limits,
// and that answers come back on the main thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/headless/scene_harness.h"
#include "platform/net/curl_http_client.h"

namespace sparkhollow::platform {
namespace {

using testing::LoopbackServer;
using Reply = LoopbackServer::Reply;

// Both fields are set here, so a table row states only its bounds: Limit(80, true) asks for at
// most 80 bytes and for no more than the first read brings.
HttpReadLimit Limit(std::size_t maxBytes, bool firstReadOnly = false) {
  HttpReadLimit limit;
  limit.maxBytes = maxBytes;
  limit.firstReadOnly = firstReadOnly;
  return limit;
}

CurlHttpClient::Options Limits(std::chrono::milliseconds connect, std::chrono::milliseconds total,
                               long redirects = 5) {
  CurlHttpClient::Options options;
  options.connectTimeout = connect;
  options.totalTimeout = total;
  options.maxRedirects = redirects;
  return options;
}
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeClient({}); }
  // The client goes while the answer and the other members still exist. Left to the members' own
  // destruction, the answer would go first, and a completion run by the dying client would write
  // into it.
  void TearDown() override { client.reset(); }

  void MakeClient(CurlHttpClient::Options options) {
    // Without this reset, make_unique would build the new client before the assignment destroyed
    // the old one, and two clients would be on the same engine at once.
    client.reset();
    client = std::make_unique<CurlHttpClient>(harness.GetEngine(), options);
  }

  // Steps frames until the answer is in (or ten seconds of wall time pass).
  HttpResponse Await() {
    // The deadline is in wall time because the server's delays are real time, whatever the number
    // of frames stepped.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!answer && std::chrono::steady_clock::now() < until) {
      harness.Step();
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(answer.has_value()) << "no answer came";
    // After a timeout the test has already failed. An empty response lets the caller's checks run
    // on instead of reading an optional that holds nothing.
    return answer.value_or(HttpResponse{});
  }
  HttpResponse Get(const std::string& url, HttpReadLimit limit = {}) {
    client->Get(url, limit, Keep());
    return Await();
  }
  HttpClient::Completion Keep() {
    // Clearing happens while the request's arguments are evaluated, so before the request starts.
    // An answer left from an earlier request would end Await at once.
    answer.reset();
    // The completion writes into the fixture through `this`, and the thread it notes shows where
    // the client ran it.
    return [this](const HttpResponse& response) {
      answerThread = std::this_thread::get_id();
      answer = response;
    };
  }

  SceneHarness harness{SPARKHOLLOW_ART_DIR, nullptr};
  LoopbackServer server;
  std::unique_ptr<CurlHttpClient> client;
  std::optional<HttpResponse> answer;
  std::thread::id answerThread;
};

TEST_F(HttpClientTest, AnswerComesBackOnTheMainThreadInAFrame) {
  server.Script("/page", Reply::Page(200, "hello"));
  client->Get(server.Url("/page"), {}, Keep());
  // However long the request takes, nothing arrives outside a frame.
  std::this_thread::sleep_for(200ms);
  // The sleep stepped no frame, so an answer present here must have been delivered from outside
  // the frame loop.
  EXPECT_FALSE(answer.has_value());
  EXPECT_GE(harness.Backend().wakes.load(), 1) << "the finished request wakes an idle loop";
  const HttpResponse response = Await();
  EXPECT_EQ(answerThread, std::this_thread::get_id());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_FALSE(response.Failed());
}

TEST_F(HttpClientTest, ReadsTheStatusAndTheBodyUpToTheLimit) {
  const std::string page(5000, 'x');
  server.Script("/page", Reply::Page(200, page));
  // The pause between the two pieces keeps them in separate reads. The first piece is 10 bytes, so
  // with a limit of 80 and first read only the body ends there, and with a limit of 4 it is cut to
  // "<!DO".
  server.Script("/chunked", Reply::Chunked({"<!DOCTYPE ", "html><p>rest</p>"}, 100ms));
  // A 404 is an answer like any other: the status and body are handed over and Failed() stays
  // false.
  server.Script("/missing-page", Reply::Page(404, "not here"));
  struct Case {
    std::string path;
    HttpReadLimit limit;
    int status;
    std::string body;
  } cases[] = {
      {"/page", {}, 200, page},
      {"/page", Limit(80), 200, page.substr(0, 80)},
      {"/chunked", {}, 200, "<!DOCTYPE html><p>rest</p>"},
      {"/chunked", Limit(80, true), 200, "<!DOCTYPE "},
      {"/chunked", Limit(4, true), 200, "<!DO"},
      {"/missing-page", {}, 404, "not here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " max " + std::to_string(c.limit.maxBytes));
    const HttpResponse response = Get(server.Url(c.path), c.limit);
    EXPECT_FALSE(response.Failed()) << response.error;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST_F(HttpClientTest, PostsAFormWithItsHeaders) {
  server.Script("/form", Reply::Page(200, "ok"));
  client->PostForm(server.Url("/form"), {{"applicationId", "12 34"}, {"playerId", "a&b=c"}},
                   {"Authorization: Bearer t0ken"}, Keep());
  EXPECT_EQ(Await().body, "ok");
  // This must stop the test on failure, because the next line takes the first request by index.
  ASSERT_EQ(server.Requests().size(), 1u);
  const LoopbackServer::Request request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
  // The space, the ampersand and the equals sign inside the values are percent-encoded. Left raw,
  // "a&b=c" would read as the end of playerId and a second field named b.
  EXPECT_EQ(request.body, "applicationId=12%2034&playerId=a%26b%3Dc");
  EXPECT_EQ(request.Param("playerId"), "a&b=c");
  EXPECT_EQ(request.Header("Authorization"), "Bearer t0ken");
}

TEST_F(HttpClientTest, FailuresComeBackAsErrorsWithinTheLimits) {
  MakeClient(Limits(500ms, 700ms));
  // The server answers after 3000 ms, later than both the 700 ms total limit and the 2500 ms bound
  // below, so a client that waited for the answer would fail the check.
  server.Script("/slow", Reply::Page(200, "late").After(3000ms));
  const std::string cases[] = {
      "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/",
      server.Url("/slow"),
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = Get(url);
    EXPECT_TRUE(response.Failed());
    // Status 0 marks that no HTTP answer was received, which sets these failures apart from an
    // error page such as a 404.
    EXPECT_EQ(response.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "the total limit holds";
  }
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimit) {
  server.Script("/target", Reply::Page(200, "arrived"));
  server.Script("/hop2", Reply::Redirect(302, "/target"));
  server.Script("/hop1", Reply::Redirect(301, "/hop2"));
  server.Script("/loop", Reply::Redirect(302, "/loop"));
  // "/hop1" needs two redirects to reach "/target", so a limit of 2 arrives and a limit of 1 fails
  // at the second hop. "/loop" points to itself and uses up any limit.
  struct Case {
    long maxRedirects;
    std::string path;
    bool arrives;
  } cases[] = {{2, "/hop1", true}, {1, "/hop1", false}, {5, "/loop", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " with " + std::to_string(c.maxRedirects));
    // The redirect limit is given when the client is built, so each case needs a client of its
    // own.
    MakeClient(Limits(3s, 6s, c.maxRedirects));
    const HttpResponse response = Get(server.Url(c.path));
    EXPECT_EQ(response.body == "arrived", c.arrives) << response.error;
    EXPECT_EQ(response.Failed(), !c.arrives);
  }
}

TEST_F(HttpClientTest, TheLogShowsNoQueryNorFormValue) {
  server.Script("/api", Reply::Page(500, "no"));
  client->Get(server.Url("/api?token=s3cret-query"), {}, Keep());
  Await();
  client->PostForm(server.Url("/api"), {{"playerId", "s3cret-form"}},
                   {"Authorization: Bearer s3cret-header"}, Keep());
  Await();
  // The address without its query must be in the log. Otherwise the search for the secret below
  // would also pass on a log that recorded nothing.
  EXPECT_TRUE(harness.Log().Contains("GET " + server.Url("/api")));
  EXPECT_TRUE(harness.Log().Contains("POST " + server.Url("/api")));
  EXPECT_FALSE(harness.Log().Contains("s3cret"));
  // Scheme, host, port and path stay, while the user and password, the query and the fragment are
  // dropped.
  EXPECT_EQ(CurlHttpClient::LoggedAddress("https://user:pw@example.test:8443/a/b?c=d#e"),
            "https://example.test:8443/a/b");
}

TEST_F(HttpClientTest, GoingAwayCutsARequestShortAndDropsItsAnswer) {
  server.Script("/slow", Reply::Page(200, "late").After(5000ms));
  client->Get(server.Url("/slow"), {}, Keep());
  // This pause gives the request time to get under way, so that the reset meets a transfer waiting
  // for its answer.
  std::this_thread::sleep_for(100ms);
  const auto start = std::chrono::steady_clock::now();
  client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the quit waits for no answer";
  // Frames stepped after the client is gone would deliver an answer that was still queued for the
  // main thread.
  harness.Step(3);
  EXPECT_FALSE(answer.has_value());
}

TEST_F(HttpClientTest, RefusesAServerWhoseCertificateNobodySigned) {
  LoopbackServer tls(LoopbackServer::Security::SelfSignedTls);
  tls.Script("/page", Reply::Page(200, "should not be read"));
  const HttpResponse response = Get(tls.Url("/page"));
  EXPECT_TRUE(response.Failed());
  EXPECT_TRUE(response.body.empty());
  // The handshake fails before any request is made.
  EXPECT_TRUE(tls.Requests().empty());
}

TEST_F(HttpClientTest, AtQuitARequestJustSentGetsAMomentToArrive) {
  struct Case {
    const char* name;
    std::chrono::milliseconds serverDelay;
    bool answered;
  };
  const Case cases[] = {
      {"an answer within the moment", 300ms, true},
      {"an answer later than the moment", 5000ms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeClient({});
    // Scripting the same path again in the second pass replaces the 300 ms delay with 5000 ms, on
    // either side of the 1500 ms given to FinishWithin.
    server.Script("/events", Reply::Page(200, "kept").After(c.serverDelay));
    client->Post(server.Url("/events"), "{\"event\":\"Menu\"}\n", "application/x-ndjson", Keep());
    client->FinishWithin(1500ms);
    // Handed over before the client goes: only an ended request has an answer to deliver.
    harness.Step();
    EXPECT_EQ(answer.has_value(), c.answered);
    if (answer) {
      EXPECT_EQ(answer->status, 200);
    }
    // The clock starts after FinishWithin, so the bound covers the destructor alone and not the
    // moment granted before it.
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the quit waits for no answer";
  }
}

}  // namespace
}  // namespace sparkhollow::platform
