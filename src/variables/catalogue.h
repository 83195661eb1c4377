#pragma once
// The variable catalogue: 16 built-in variables, then one per vocabulary tag
// ("v_" + name), then slot_1 ... slot_100.

#include "data/records.h"
#include "variables/host_info.h"
#include "variables/status_board.h"
#include "variables/variable_map.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace studio {

// Text of a reading that failed; every other key still gets its value.
inline constexpr const char* kUnavailable = "N/A";

std::string format_percent(double percent);         // 12.5%
std::string format_gigabytes(std::uint64_t bytes);  // 7.83GB, 8.0GB
std::string format_mac(std::uint64_t address);      // 00:1a:2b:3c:4d:5e

struct ClockTexts {
    std::string date;       // 14.03.2025
    std::string time;       // 09:05:07
    std::string timestamp;  // Unix seconds
};
ClockTexts clock_texts(std::chrono::system_clock::time_point instant);

class VariableCatalogue {
public:
    explicit VariableCatalogue(const StatusBoard& status);

    // Builds a fresh map. Quick: no resolver or network call; ip_local comes
    // from the status board, where the poller keeps it.
    VariableMap build(const Json& vocabulary);

private:
    const StatusBoard& status_;
    host::CpuMeter cpu_;
    std::mt19937_64 random_;
};

// The six lines of the sidebar monitor.
std::string monitor_text(const VariableMap& vars);

}  // namespace studio
