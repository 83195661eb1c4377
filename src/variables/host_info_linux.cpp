/*
 * Reads host facts on Linux from libc calls, uname, and files under /proc and /sys. The login name
 * and the hardware address are computed on first call and cached in function statics. The other
 * readings are taken afresh on each call and return nullopt on failure. CpuMeter keeps the
 * previous /proc/stat totals and turns the difference to the next read into a busy percentage.
 * resolve_ipv4 runs an asynchronous glibc lookup and polls it, so a stop token can cancel the
 * lookup.
 */
#include "variables/host_info.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace studio::host {

namespace {
std::optional<std::string> read_login_name() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit; in that case a 16384-byte buffer is used.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // Both a call error and a missing entry for the user give nullopt.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_name);
}
}  // namespace

// The effective user does not change while the program runs; asking the user
// database (which may be a network service) once keeps it off later ticks.
std::optional<std::string> login_name() {
    static const std::optional<std::string> name = read_login_name();
    return name;
}

std::optional<std::string> host_name() {
    std::array<char, 256> name{};
    // The call gets one byte less than the zeroed array, so the name stays terminated even if
    // gethostname truncates it.
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return std::nullopt;
    }
    return std::string(name.data());
}

namespace {
std::optional<utsname> uname_info() {
    utsname info{};
    if (::uname(&info) != 0) {
        return std::nullopt;
    }
    return info;
}
}  // namespace

std::optional<std::string> os_name() {
    const auto info = uname_info();
    return info ? std::optional<std::string>(info->sysname) : std::nullopt;
}

std::optional<std::string> os_version() {
    const auto info = uname_info();
    return info ? std::optional<std::string>(info->release) : std::nullopt;
}

std::optional<Memory> memory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    std::uint64_t total = 0, available = 0;
    bool have_total = false, have_available = false;
    // Each line reads as "Key: number unit"; getline consumes the rest of the line so the next
    // read starts at a new key. Values are in kB, hence the factor of 1024.
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemTotal:") {
            total = value * 1024;
            have_total = true;
        } else if (key == "MemAvailable:") {
            available = value * 1024;
            have_available = true;
        }
        if (have_total && have_available) {
            break;
        }
    }
    // A total of zero is rejected because the percentage below divides by it.
    if (!have_total || !have_available || total == 0) {
        return std::nullopt;
    }
    // Example: MemTotal 16000000 kB and MemAvailable 4000000 kB give 12000000 kB used, or 75.0
    // percent. Available above total gives 0 percent instead of wrapping.
    const std::uint64_t used = total > available ? total - available : 0;
    return Memory{100.0 * static_cast<double>(used) / static_cast<double>(total), available};
}

// Taking the first reading here makes the first sample cover the time since construction.
CpuMeter::CpuMeter() : previous_(read()) {}

std::optional<CpuMeter::Times> CpuMeter::read() {
    std::ifstream in("/proc/stat");
    std::string label;
    // The first line of /proc/stat is the total over all CPUs and is labelled exactly "cpu".
    if (!(in >> label) || label != "cpu") {
        return std::nullopt;
    }
    // user nice system idle iowait irq softirq steal (guest time is inside user)
    std::array<std::uint64_t, 8> t{};
    for (auto& v : t) {
        if (!(in >> v)) {
            return std::nullopt;
        }
    }
    Times times;
    for (auto v : t) {
        times.total += v;
    }
    // Idle and iowait count as not busy; every other field counts as busy.
    times.busy = times.total - t[3] - t[4];
    return times;
}

std::optional<double> CpuMeter::sample() {
    const auto now = read();
    if (!now) {
        return std::nullopt;
    }
    // If the read at construction failed, the baseline is all zeros, so that sample covers the
    // time since boot.
    const auto before = previous_.value_or(Times{});
    previous_ = now;
    // If the counters have not advanced, returning 0 avoids a division by zero.
    if (now->total <= before.total) {
        return 0.0;
    }
    // Example: busy 200 of 1000 before and busy 300 of 1400 now gives 100 / 400, or 25 percent. A
    // busy count that goes backwards counts as 0.
    const double busy = static_cast<double>(now->busy >= before.busy ? now->busy - before.busy : 0);
    const double total = static_cast<double>(now->total - before.total);
    return std::clamp(100.0 * busy / total, 0.0, 100.0);
}

std::optional<std::string> resolve_ipv4(const std::string& name, std::stop_token stop) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    gaicb request{};
    request.ar_name = name.c_str();
    request.ar_request = &hints;
    gaicb* list[] = {&request};
    // GAI_NOWAIT queues the lookup and returns at once. request lives in this frame, and the
    // function does not return until the lookup has finished or been cancelled.
    if (::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        return std::nullopt;
    }
    // Wait in short steps so a stop request is noticed promptly.
    while (::gai_error(&request) == EAI_INPROGRESS) {
        if (stop.stop_requested()) {
            // If the cancel does not succeed, the loop keeps waiting for the lookup to finish on
            // its own.
            if (::gai_cancel(&request) == EAI_CANCELED) {
                return std::nullopt;
            }
        }
        const timespec step{0, 50'000'000};
        const gaicb* waiting[] = {&request};
        ::gai_suspend(waiting, 1, &step);
    }
    std::optional<std::string> address;
    // Only the first address in the result list is used.
    if (::gai_error(&request) == 0 && request.ar_result != nullptr) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(request.ar_result->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
            address = text;
        }
    }
    // The result list is freed whether or not it could be turned into text.
    if (request.ar_result != nullptr) {
        ::freeaddrinfo(request.ar_result);
    }
    return address;
}

namespace {

std::optional<std::uint64_t> parse_mac(const std::string& text) {
    std::uint64_t value = 0;
    int bytes = 0;
    std::istringstream in(text);
    std::string part;
    // Example: "00:1a:2b:3c:4d:5e" yields six parts, each shifted in from the right, giving
    // 0x001a2b3c4d5e. A part that is not exactly two hex digits, or a count other than six, gives
    // nullopt.
    while (std::getline(in, part, ':')) {
        if (part.size() != 2 || !std::isxdigit(static_cast<unsigned char>(part[0])) ||
            !std::isxdigit(static_cast<unsigned char>(part[1]))) {
            return std::nullopt;
        }
        value = (value << 8) | std::stoul(part, nullptr, 16);
        ++bytes;
    }
    return bytes == 6 ? std::optional<std::uint64_t>(value) : std::nullopt;
}

std::uint64_t read_hardware_address() {
    namespace fs = std::filesystem;
    std::vector<fs::path> interfaces;
    std::error_code ec;
    // An unreadable directory is reported through ec and leaves the list empty, so the code falls
    // through to the random address.
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        interfaces.push_back(entry.path());
    }
    // Sorting by path picks the same interface on every run, whatever order the directory lists
    // entries in.
    std::sort(interfaces.begin(), interfaces.end());
    for (const auto& dir : interfaces) {
        if (dir.filename() == "lo") {
            continue;
        }
        std::ifstream in(dir / "address");
        std::string text;
        if (in >> text) {
            if (const auto mac = parse_mac(text); mac && *mac != 0) {
                return *mac;
            }
        }
    }
    std::random_device device;
    // Two 32-bit draws are joined and then masked to 48 bits.
    const std::uint64_t random = (static_cast<std::uint64_t>(device()) << 32 | device()) & 0xFFFFFFFFFFFFull;
    return random | (1ull << 40);  // multicast bit: never a real interface's address
}

}  // namespace

std::uint64_t hardware_address() {
    // The value is cached so that every call returns the same address for the whole process,
    // including the random fallback.
    static const std::uint64_t address = read_hardware_address();
    return address;
}

}  // namespace studio::host
