#pragma once
// The status poller: one background thread that, every period, resolves the
// own host name, times a request to the probe endpoint and fetches the
// Bitcoin price, writing the texts to a StatusBoard.

#include "variables/status_board.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace studio {

struct PollerSettings {
    std::string probe_url = "https://1.1.1.1/";
    std::string price_url = "https://api.binance.com/api/v3/ticker/price?symbol=BTCUSDT";
    std::chrono::milliseconds timeout{2000};
    std::chrono::milliseconds period{15000};
    // The first pass waits this long, so the window comes up before the TLS
    // library and the certificate store are loaded beside it.
    std::chrono::milliseconds first_delay{500};
    std::string ca_bundle;  // empty: the system's store
    // Looks up ip_local at each pass; empty: no lookup.
    std::function<std::optional<std::string>(std::stop_token)> resolve_ip = default_ip_lookup;

    static std::optional<std::string> default_ip_lookup(std::stop_token stop);
};

// "143ms" from an elapsed time.
std::string format_ping(std::chrono::duration<double> elapsed);
// "43251.17 $" from a price answer, or "N/A" when it holds no usable price.
std::string format_price_answer(const std::string& body);

class StatusPoller {
public:
    StatusPoller(StatusBoard& board, PollerSettings settings);
    ~StatusPoller();  // stops the thread, aborting a transfer under way
    StatusPoller(const StatusPoller&) = delete;
    StatusPoller& operator=(const StatusPoller&) = delete;

    void start();
    void stop();

    // Completed passes so far; wait_for_passes blocks until `count` passes
    // have completed or `timeout` has run out.
    std::uint64_t passes() const;
    bool wait_for_passes(std::uint64_t count, std::chrono::milliseconds timeout) const;

private:
    void loop(std::stop_token stop);
    void pass(std::stop_token stop);

    StatusBoard& board_;
    PollerSettings settings_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any wake_;
    std::uint64_t passes_ = 0;
    std::jthread thread_;
};

}  // namespace studio
