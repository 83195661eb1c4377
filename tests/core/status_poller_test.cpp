/*
 * Tests StatusPoller, which runs a background loop that requests a probe URL and a price URL and
 * writes ping and price texts into a StatusBoard. Most tests aim both URLs at a LocalServer
 * through local_settings, call start, block in wait_for_passes until enough passes have finished,
 * then read the board. Other tests destroy the poller while a request hangs or while it sleeps,
 * and check that this returns quickly. The IP lookup hook is checked for running off the test
 * thread and for writing ip_local.
 */
#include "variables/status_poller.h"
#include "support/local_server.h"

#include <gtest/gtest.h>

#include <regex>

namespace studio {
namespace {

using namespace std::chrono_literals;
using test::LocalServer;

// A short period and no first delay make passes follow quickly; resolve_ip is cleared, and only
// the lookup test sets its own.
PollerSettings local_settings(const std::string& probe, const std::string& price) {
    PollerSettings settings;
    settings.probe_url = probe;
    settings.price_url = price;
    settings.period = 50ms;
    settings.first_delay = 0ms;
    settings.timeout = 2000ms;
    settings.resolve_ip = nullptr;
    return settings;
}

struct PriceCase {
    const char* name;
    std::string body;
    std::string expected;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class PriceAnswers : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceAnswers, becomeTheBtcText) {
    LocalServer server;
    const std::string body = GetParam().body;
    // Only the price path gets the case's body; every other path, including the probe at "/", gets
    // an empty 204.
    server.on_request([body](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/api/v3/ticker/price") {
            res.set_content(body, "application/json");
        } else {
            res.status = 204;
        }
    });
    StatusBoard board;
    StatusPoller poller(board,
                        local_settings(server.url("/"), server.url("/api/v3/ticker/price?symbol=BTCUSDT")));
    poller.start();
    // One finished pass is enough because each pass writes the price text.
    ASSERT_TRUE(poller.wait_for_passes(1, 10s));
    EXPECT_EQ(board.read().btc, GetParam().expected);
}

// A price string or number is printed with two decimals and " $": "0.1" gives "0.10 $",
// "43251.16999999" rounds to "43251.17 $", 5 gives "5.00 $". A missing price member, a non-JSON
// body, a non-numeric string or a top-level array gives "N/A".
INSTANTIATE_TEST_SUITE_P(
    Poller, PriceAnswers,
    ::testing::Values(PriceCase{"twoDecimals", R"({"symbol":"BTCUSDT","price":"43251.17"})", "43251.17 $"},
                      PriceCase{"padded", R"({"price":"0.1"})", "0.10 $"},
                      PriceCase{"rounded", R"({"price":"43251.16999999"})", "43251.17 $"},
                      PriceCase{"number", R"({"price":5})", "5.00 $"},
                      PriceCase{"noPriceMember", R"({"code":-1121,"msg":"Invalid symbol."})", "N/A"},
                      PriceCase{"notJson", "<html>busy</html>", "N/A"},
                      PriceCase{"notANumber", R"({"price":"abc"})", "N/A"},
                      PriceCase{"topLevelArray", R"([{"price":"1"}])", "N/A"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 500 from the probe still counts as an answer, so ping holds elapsed milliseconds instead of
// "Timeout".
TEST(Poller, probeWithErrorStatus_stillGivesATimeAndRequestsAsSpecified) {
    LocalServer server;
    server.on_request([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/") {
            res.status = 500;
        } else {
            res.set_content(R"({"price":"1.5"})", "application/json");
        }
    });
    StatusBoard board;
    StatusPoller poller(board,
                        local_settings(server.url("/"), server.url("/api/v3/ticker/price?symbol=BTCUSDT")));
    poller.start();
    ASSERT_TRUE(poller.wait_for_passes(2, 10s));
    EXPECT_TRUE(std::regex_match(board.read().ping, std::regex(R"(\d+ms)"))) << board.read().ping;
    EXPECT_EQ(board.read().btc, "1.50 $");

    const auto received = server.received();
    // Two passes of two requests each give at least four; the first two show each pass sends the
    // probe before the price request.
    ASSERT_GE(received.size(), 4u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/");
    EXPECT_EQ(received[1].path, "/api/v3/ticker/price?symbol=BTCUSDT");
    EXPECT_EQ(received[0].headers.count("Authorization"), 0u);
}

// Nothing listens on the port, so each request fails at once; waiting for three passes shows a
// failure does not end the loop.
TEST(Poller, refusedPort_givesTimeoutAndNaAndKeepsGoing) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::closed_port()) + "/";
    StatusBoard board;
    StatusPoller poller(board, local_settings(url, url));
    poller.start();
    ASSERT_TRUE(poller.wait_for_passes(3, 10s)) << "the loop goes on after failures";
    EXPECT_EQ(board.read().ping, "Timeout");
    EXPECT_EQ(board.read().btc, "N/A");
}

// The 60 s timeout means only cancellation can end the hanging probe within the 3 s limit; ping
// keeps the board's initial "---".
TEST(Poller, stop_endsTheThreadPromptlyWhileARequestHangs) {
    test::SilentServer silent;
    StatusBoard board;
    PollerSettings settings = local_settings(silent.url(), silent.url());
    settings.timeout = 60s;
    auto poller = std::make_unique<StatusPoller>(board, settings);
    poller->start();
    std::this_thread::sleep_for(300ms);  // the probe is now waiting for an answer
    const auto started = std::chrono::steady_clock::now();
    // Resetting the pointer destroys the poller, which must stop its thread before returning.
    poller.reset();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, 3s) << "stopping must not wait for the time-out";
    EXPECT_EQ(board.read().ping, "---") << "an aborted request writes nothing";
}

// With a one-hour period the thread sleeps after its first pass, so a prompt destruction shows the
// sleep is woken.
TEST(Poller, stop_wakesTheSleepAtOnce) {
    LocalServer server;
    StatusBoard board;
    PollerSettings settings = local_settings(server.url("/"), server.url("/p"));
    settings.period = 1h;
    auto poller = std::make_unique<StatusPoller>(board, settings);
    poller->start();
    ASSERT_TRUE(poller->wait_for_passes(1, 10s));
    const auto started = std::chrono::steady_clock::now();
    poller.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST(Poller, ipLookup_runsOnThePollerThread) {
    LocalServer server;
    StatusBoard board;
    PollerSettings settings = local_settings(server.url("/"), server.url("/p"));
    const auto ui_thread = std::this_thread::get_id();
    // Atomic because the hook writes it on the poller thread and the test reads it here.
    std::atomic<bool> off_thread{false};
    // The hook receives a stop_token from the poller; its result ends up in ip_local.
    settings.resolve_ip = [&](std::stop_token) -> std::optional<std::string> {
        off_thread = std::this_thread::get_id() != ui_thread;
        return "192.0.2.7";
    };
    StatusPoller poller(board, settings);
    poller.start();
    ASSERT_TRUE(poller.wait_for_passes(1, 10s));
    EXPECT_TRUE(off_thread);
    EXPECT_EQ(board.read().ip_local, "192.0.2.7");
}

TEST(Poller, defaultLookup_resolvesTheOwnHostName) {
    // Called with a default stop_token; the test skips where the host name has no address and
    // otherwise expects dotted four-part form.
    const auto ip = PollerSettings::default_ip_lookup({});
    if (!ip) {
        GTEST_SKIP() << "the own host name does not resolve here";
    }
    EXPECT_TRUE(std::regex_match(*ip, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << *ip;
}

}  // namespace
}  // namespace studio
