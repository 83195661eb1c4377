#pragma once
// Readings of the host and its load. One implementation file per system
// (host_info_linux.cpp here). Every reading is quick except resolve_ipv4,
// which asks the name resolver and must stay off the UI thread.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace studio::host {

std::optional<std::string> login_name();  // of the effective user, from the user database
std::optional<std::string> host_name();
std::optional<std::string> os_name();     // uname sysname, e.g. Linux
std::optional<std::string> os_version();  // uname release

struct Memory {
    double used_percent = 0;
    std::uint64_t available_bytes = 0;
};
std::optional<Memory> memory();

// CPU utilisation in percent since the previous sample; the first sample
// compares against the moment the meter was made.
class CpuMeter {
public:
    CpuMeter();
    std::optional<double> sample();

private:
    struct Times {
        std::uint64_t busy = 0;
        std::uint64_t total = 0;
    };
    static std::optional<Times> read();
    std::optional<Times> previous_;
};

// The IPv4 address `name` resolves to, dotted. Blocks on the resolver; gives
// up when `stop` is requested.
std::optional<std::string> resolve_ipv4(const std::string& name, std::stop_token stop = {});

// The 48-bit hardware address of the first non-loopback interface with a
// non-zero address; when none can be read, a random number with the
// multicast bit set, drawn once per process.
std::uint64_t hardware_address();

}  // namespace studio::host
