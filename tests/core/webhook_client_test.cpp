/*
 * Tests post_webhook, which POSTs a JSON body and returns a PostOutcome carrying answered, status
 * and error. A LocalServer records each request, so the tests check the exact body, path and
 * headers. They also check that URLs without an http or https scheme fail with no network access
 * and that a redirect is returned instead of followed. Transport failures must leave answered
 * false with the client's error text.
 */
#include "delivery/webhook_client.h"
#include "support/local_server.h"

#include <gtest/gtest.h>

#include <set>

namespace studio {
namespace {

using namespace std::chrono_literals;
using test::LocalServer;

TEST(WebhookClient, post_sendsTheBodyAsJsonWithNoHeadersOfItsOwn) {
    LocalServer server;
    // Default settings; 204 is what the local server answers when no handler is set.
    const PostOutcome outcome = post_webhook(server.url("/api/webhooks/1/t"), R"({"content":"Grüße"})", {});
    ASSERT_TRUE(outcome.answered) << outcome.error;
    EXPECT_EQ(outcome.status, 204);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, R"({"content":"Grüße"})");
    EXPECT_EQ(received[0].path, "/api/webhooks/1/t");
    // Only the listed names may appear; the REMOTE_ and LOCAL_ entries come from the server side,
    // so any other header was added by the client.
    for (const auto& [name, value] : received[0].headers) {
        static const std::set<std::string> standard{"Host",           "Accept",      "Content-Type",
                                                    "Content-Length", "REMOTE_ADDR", "REMOTE_PORT",
                                                    "LOCAL_ADDR",     "LOCAL_PORT"};
        EXPECT_TRUE(standard.count(name)) << "unexpected header " << name << ": " << value;
    }
    EXPECT_EQ(received[0].headers.find("Content-Type")->second, "application/json");
}

// Refused: file, ftp and gopher schemes, no scheme, an empty string and a leading space; each must
// give a non-empty error, and the server sees nothing.
TEST(WebhookClient, addressesOtherThanHttp_failBeforeAnyNetworkAccess) {
    LocalServer server;
    const std::string port = std::to_string(server.port());
    const std::vector<std::string> refused{"file:///etc/passwd",
                                           "ftp://127.0.0.1:" + port + "/",
                                           "127.0.0.1:" + port + "/",
                                           "gopher://127.0.0.1:" + port,
                                           "",
                                           " http://127.0.0.1:" + port + "/"};
    for (const std::string& url : refused) {
        const PostOutcome outcome = post_webhook(url, "{}", {});
        EXPECT_FALSE(outcome.answered) << url;
        EXPECT_FALSE(outcome.error.empty()) << url;
    }
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(post_webhook("HTTP://127.0.0.1:" + port + "/", "{}", {}).answered)
        << "the scheme is case-blind";
}

// The 301 is returned and the server records one request, so "/b" was never asked for.
TEST(WebhookClient, redirect_isReportedNotFollowed) {
    LocalServer server;
    server.on_request([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/a") {
            res.set_redirect("/b", 301);
        }
    });
    const PostOutcome outcome = post_webhook(server.url("/a"), "{}", {});
    EXPECT_EQ(outcome.status, 301);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(WebhookClient, transportFailures_carryTheClientsText) {
    WebhookSettings quick;
    // A short timeout keeps the silent-server case quick.
    quick.timeout = 300ms;
    test::SilentServer silent;
    const PostOutcome timed_out = post_webhook(silent.url(), "{}", quick);
    EXPECT_FALSE(timed_out.answered);
    // The substring matches both "Timed out" and "timed out".
    EXPECT_NE(timed_out.error.find("imed out"), std::string::npos) << timed_out.error;

    const PostOutcome refused =
        post_webhook("http://127.0.0.1:" + std::to_string(test::closed_port()) + "/", "{}", quick);
    EXPECT_FALSE(refused.answered);
    EXPECT_FALSE(refused.error.empty());

    // The self-signed certificate fails until ca_bundle names that certificate's file.
    LocalServer tls(LocalServer::Kind::Https);
    const PostOutcome untrusted = post_webhook(tls.url("/"), "{}", quick);
    EXPECT_FALSE(untrusted.answered) << "a self-signed certificate is not trusted";
    WebhookSettings trusting = quick;
    trusting.ca_bundle = tls.certificate().string();
    EXPECT_TRUE(post_webhook(tls.url("/"), "{}", trusting).answered) << "but it is once its CA is given";
}

}  // namespace
}  // namespace studio
