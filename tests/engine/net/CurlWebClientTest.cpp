/*
 * Runs the libcurl web client against small HTTP servers in the same process. start() returns an
 * id at once, and the answer is fetched by polling takeFinished() with that id, so a caller does
 * not block on the network. The tests cover answers, refused addresses, failed connections, a slow
 * server and closing the client in the middle of a request.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/net/CurlWebClient.hpp"
#include "support/ReservedPort.hpp"
#include "support/TestHttpServer.hpp"

namespace lf {
namespace {

using namespace std::chrono_literals;

// Polls the way a frame would, until the request finishes.
std::optional<WebResponse> awaitAnswer(WebClient& client, WebClient::Id id) {
    // Gives up after 2000 waits of 5 ms, at least 10 seconds, so a request that hangs fails the
    // test instead of blocking it.
    for (int i = 0; i < 2000; ++i) {
        if (auto answer = client.takeFinished(id)) {
            return answer;
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

WebRequest post(std::string url, std::string body) {
    return {
        WebRequest::Method::Post, std::move(url), std::move(body), {{"Content-Type", "application/json"}}};
}

TEST(CurlWebClient, PostsBodyAndHeaderAndHandsTheAnswerOutOnce) {
    test::TestHttpServer server;
    CurlWebClient client;
    // The base address ends in "/v", so adding "6/analytics/session" gives the path
    // /v6/analytics/session expected below.
    auto id = client.start(post(server.baseUrl() + "6/analytics/session", R"({"a":1})"));
    auto answer = awaitAnswer(client, id);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "ok");
    // Taking the answer removes it, so the same id yields nothing the second time.
    EXPECT_FALSE(client.takeFinished(id));
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/v6/analytics/session");
    EXPECT_EQ(got[0].body, R"({"a":1})");
    EXPECT_EQ(got[0].contentType, "application/json");
}

TEST(CurlWebClient, ServerStatusIsReportedNotHidden) {
    test::TestHttpServer server;
    server.answerWith({500});
    CurlWebClient client;
    auto answer =
        awaitAnswer(client, client.start({WebRequest::Method::Get, server.baseUrl() + "6/x", "", {}}));
    ASSERT_TRUE(answer);
    // Two separate questions: the exchange itself worked, since a reply arrived, but a status of
    // 500 does not count as success.
    EXPECT_TRUE(answer->transportOk);
    EXPECT_EQ(answer->status, 500);
    EXPECT_FALSE(answer->succeeded());
}

TEST(CurlWebClient, RefusedAddressFinishesAtOnceWithoutContact) {
    CurlWebClient client;
    auto id = client.start(post("http://games.example.net/v6/analytics/session", "{}"));
    // Asked once without polling: plain http to another machine is turned down inside start(), so
    // the answer must already be there.
    auto answer = client.takeFinished(id);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->transportOk);
    EXPECT_NE(answer->error.find("refused"), std::string::npos);
}

TEST(CurlWebClient, AnUntrustedCertificateIsRefused) {
    test::TestHttpServer impostor(0, test::TestHttpServer::Tls::SelfSigned);
    CurlWebClient client;
    auto answer = awaitAnswer(client, client.start(post(impostor.baseUrl() + "6/analytics/session", "{}")));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->transportOk);
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << "[" << answer->error << "]";
    // The connection fails while the certificate is checked, before the request is sent, so the
    // server has seen nothing.
    EXPECT_TRUE(impostor.received().empty());
}

TEST(CurlWebClient, NothingListeningIsATransportError) {
    int port = 0;
    {
        // Started just to obtain a port number. It closes at the end of the block, before the
        // client connects to that port.
        test::TestHttpServer probe;
        port = probe.port();
    }
    CurlWebClient client;
    auto answer =
        awaitAnswer(client, client.start(post("http://127.0.0.1:" + std::to_string(port) + "/v", "{}")));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->transportOk);
    EXPECT_FALSE(answer->error.empty());
}

TEST(CurlWebClient, SlowServerNeverHoldsThePollerAndOthersStillFinish) {
    test::TestHttpServer slow;
    test::TestHttpServer fast;
    slow.holdAnswers(true);
    CurlWebClient client;
    auto held = client.start(post(slow.baseUrl(), "1"));
    // Makes sure the request has reached the server, so the next check looks at one that is truly
    // in flight and not at one still waiting to be sent.
    ASSERT_TRUE(slow.waitForRequests(1, 10s));
    EXPECT_FALSE(client.takeFinished(held));
    auto quick = awaitAnswer(client, client.start(post(fast.baseUrl(), "2")));
    ASSERT_TRUE(quick);
    EXPECT_TRUE(quick->succeeded());
    // The second request has finished in the meantime, while the first is still held and must not
    // have been given an answer.
    EXPECT_FALSE(client.takeFinished(held));
    slow.holdAnswers(false);
    auto late = awaitAnswer(client, held);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->succeeded());
}

TEST(CurlWebClient, ClosingWithARequestInFlightDoesNotWaitForTheServer) {
    test::TestHttpServer slow;
    slow.holdAnswers(true);
    {
        // Destroyed at the end of the block while the server still withholds its answer. If
        // closing waited for the reply, the test would hang here and not reach SUCCEED().
        CurlWebClient client;
        client.start(post(slow.baseUrl(), "1"));
        ASSERT_TRUE(slow.waitForRequests(1, 10s));
    }
    SUCCEED();
}

} // namespace
} // namespace lf
