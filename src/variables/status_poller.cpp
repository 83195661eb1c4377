/*
 * Runs a background thread that periodically refreshes the status board with the local IPv4
 * address, a ping time to a probe URL and a price read from a JSON answer. start launches the
 * thread, and stop or destruction asks it to stop and joins it. Each finished pass increments a
 * counter under mutex_ and notifies wake_; passes and wait_for_passes read that counter. Every
 * wait and request uses the thread's stop token, and a pass that notices the stop returns before
 * writing ping or price.
 */
#include "variables/status_poller.h"

#include "delivery/http_client.h"
#include "variables/host_info.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace studio {

std::optional<std::string> PollerSettings::default_ip_lookup(std::stop_token stop) {
    const auto name = host::host_name();
    return name ? host::resolve_ipv4(*name, stop) : std::nullopt;
}

std::string format_ping(std::chrono::duration<double> elapsed) {
    // The time is floored to whole milliseconds, so 0.0427 s gives "42ms".
    const auto ms = static_cast<long long>(std::floor(elapsed.count() * 1000.0));
    return std::to_string(ms) + "ms";
}

std::string format_price_answer(const std::string& body) {
    // A parse error produces a discarded value instead of an exception, and that value fails the
    // object check.
    const auto answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object()) {
        return "N/A";
    }
    const auto it = answer.find("price");
    if (it == answer.end()) {
        return "N/A";
    }
    double price = 0;
    if (it->is_number()) {
        price = it->get<double>();
    } else if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        const char* first = text.data();
        const char* last = text.data() + text.size();
        while (first < last && std::isspace(static_cast<unsigned char>(*first)))
            ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
            --last;
        // Surrounding whitespace is trimmed first. from_chars accepts a leading minus but not a
        // plus, so one plus is skipped. The whole trimmed text must then be consumed.
        if (first < last && *first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, price);
        if (error != std::errc() || end != last || first == last) {
            return "N/A";
        }
    } else {
        return "N/A";
    }
    // This rejects infinities and NaN, which from_chars can read from text such as "inf".
    if (!std::isfinite(price)) {
        return "N/A";
    }
    char buffer[64];
    // Example: the string " +64250.5 " gives "64250.50 $".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr) + " $";
}

StatusPoller::StatusPoller(StatusBoard& board, PollerSettings settings)
    : board_(board), settings_(std::move(settings)) {}

StatusPoller::~StatusPoller() {
    // Joining here keeps the thread from using board_ or settings_ after the poller is destroyed.
    stop();
}

void StatusPoller::start() {
    // A second start while the thread is running does nothing.
    if (!thread_.joinable()) {
        thread_ = std::jthread([this](std::stop_token stop) { loop(stop); });
    }
}

void StatusPoller::stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

std::uint64_t StatusPoller::passes() const {
    std::lock_guard lock(mutex_);
    return passes_;
}

bool StatusPoller::wait_for_passes(std::uint64_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, timeout, [&] { return passes_ >= count; });
}

void StatusPoller::pass(std::stop_token stop) {
    if (settings_.resolve_ip) {
        if (auto ip = settings_.resolve_ip(stop)) {
            board_.set_ip_local(std::move(*ip));
        } else if (!stop.stop_requested()) {
            board_.set_ip_local("N/A");
        }
    }
    HttpRequest probe;
    probe.url = settings_.probe_url;
    probe.timeout = settings_.timeout;
    probe.ca_bundle = settings_.ca_bundle;
    probe.stop = stop;
    const auto started = std::chrono::steady_clock::now();
    const HttpResult probed = http_request(probe);
    // The ping is the time of the whole http_request call, measured on the steady clock so
    // wall-clock changes do not affect it.
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (stop.stop_requested()) {
        return;
    }
    board_.set_ping(probed.ok ? format_ping(elapsed) : "Timeout");

    // The price request copies the timeout, CA bundle and stop token from the probe; its body is
    // capped at 64 KiB.
    HttpRequest price = probe;
    price.url = settings_.price_url;
    price.max_body = 64 * 1024;
    const HttpResult priced = http_request(price);
    if (stop.stop_requested()) {
        return;
    }
    board_.set_btc(priced.ok ? format_price_answer(priced.body) : "N/A");
}

void StatusPoller::loop(std::stop_token stop) {
    if (settings_.first_delay.count() > 0) {
        std::unique_lock lock(mutex_);
        // The predicate is always false, so the wait ends only at the timeout or on a stop
        // request, never on a notify.
        wake_.wait_for(lock, stop, settings_.first_delay, [] { return false; });
    }
    while (!stop.stop_requested()) {
        pass(stop);
        std::unique_lock lock(mutex_);
        // A pass that was cut short by a stop is not counted.
        if (!stop.stop_requested()) {
            ++passes_;
        }
        // This wakes wait_for_passes callers, which recheck passes_ under the same mutex.
        wake_.notify_all();
        wake_.wait_for(lock, stop, settings_.period, [] { return false; });
    }
}

}  // namespace studio
