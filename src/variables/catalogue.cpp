/*
 * Formats host readings and builds the full variable map in a fixed order: 16 built-in keys, one
 * v_ key per vocabulary tag, then 100 slot keys. Each build samples the CPU meter held by the
 * catalogue and reads memory, the status board and the clock. It also draws from the catalogue's
 * own random engine, so consecutive builds differ in cpu_usage, random and uuid. A failed reading
 * yields kUnavailable for its own key only. monitor_text reads five of those keys back from a
 * built map.
 */
#include "variables/catalogue.h"

#include <charconv>
#include <ctime>

namespace studio {

namespace {

// Locale-independent fixed-point text with `decimals` places.
std::string fixed(double value, int decimals) {
    // to_chars writes no terminator, so the string is cut at result.ptr.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string or_unavailable(const std::optional<std::string>& value) {
    return value.value_or(kUnavailable);
}

}  // namespace

std::string format_percent(double percent) {
    return fixed(percent, 1) + "%";
}

std::string format_gigabytes(std::uint64_t bytes) {
    // Round to two decimals, then write the shortest text of that value,
    // keeping at least one decimal (7.83, 7.8, 8.0).
    const std::string rounded = fixed(static_cast<double>(bytes) / 1073741824.0, 2);
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    char buffer[64];
    // Fixed format without a precision writes the shortest digits that read back as the same
    // value, which drops the trailing zeros of the rounded text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text + "GB";
}

std::string format_mac(std::uint64_t address) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // Six bytes are written most significant first, from shift 40 down to 0, and bits above 48 are
    // ignored. For example, byte 0x1a becomes hex[1] then hex[10], giving "1a".
    for (int shift = 40; shift >= 0; shift -= 8) {
        const unsigned byte = (address >> shift) & 0xFF;
        if (!text.empty()) {
            text += ':';
        }
        text += hex[byte >> 4];
        text += hex[byte & 0xF];
    }
    return text;
}

ClockTexts clock_texts(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    // The conversion uses the process's local time zone; localtime_r avoids the shared static
    // buffer that localtime uses.
    localtime_r(&seconds, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%d.%m.%Y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    // The timestamp is floored to whole seconds since the epoch and does not depend on the time
    // zone.
    const auto unix_seconds = std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
    return ClockTexts{date, time, std::to_string(unix_seconds)};
}

VariableCatalogue::VariableCatalogue(const StatusBoard& status)
    : status_(status), random_(std::random_device{}()) {}

VariableMap VariableCatalogue::build(const Json& vocabulary) {
    std::vector<VariableMap::Entry> entries;
    // The reserve covers the 16 built-ins, the tags and the 100 slots, so the vector does not
    // reallocate while it is filled.
    entries.reserve(16 + (vocabulary.is_object() ? vocabulary.size() : 0) + 100);
    auto add = [&](std::string key, std::string value) {
        entries.emplace_back(std::move(key), std::move(value));
    };

    const auto cpu = cpu_.sample();
    const auto memory = host::memory();
    const StatusBoard::Texts status = status_.read();
    const ClockTexts clock = clock_texts(std::chrono::system_clock::now());
    // Both bounds are inclusive, so the text always has four digits.
    const auto random_number = std::uniform_int_distribution<int>(1000, 9999)(random_);
    char uuid_head[9];
    // The low 32 bits of one 64-bit draw become eight lowercase hex digits; the ninth byte holds
    // the terminator.
    std::snprintf(uuid_head, sizeof uuid_head, "%08x", static_cast<unsigned>(random_() & 0xFFFFFFFFu));

    add("user", or_unavailable(host::login_name()));
    add("server", or_unavailable(host::host_name()));
    add("os", or_unavailable(host::os_name()));
    add("os_ver", or_unavailable(host::os_version()));
    add("cpu_usage", cpu ? format_percent(*cpu) : kUnavailable);
    add("ram_used", memory ? format_percent(memory->used_percent) : kUnavailable);
    add("ram_free", memory ? format_gigabytes(memory->available_bytes) : kUnavailable);
    add("ping", status.ping);
    add("btc", status.btc);
    add("date", clock.date);
    add("time", clock.time);
    add("timestamp", clock.timestamp);
    add("random", std::to_string(random_number));
    add("uuid", uuid_head);
    add("ip_local", status.ip_local);
    add("mac", format_mac(host::hardware_address()));
    if (vocabulary.is_object()) {
        for (const auto& [name, value] : vocabulary.items()) {
            add("v_" + name, text_value(value));
        }
    }
    // The slot values are fixed texts, rebuilt on every call.
    for (int i = 1; i <= 100; ++i) {
        add("slot_" + std::to_string(i), "HALCYRE_VAL_" + std::to_string(i));
    }
    return VariableMap(std::move(entries));
}

std::string monitor_text(const VariableMap& vars) {
    auto value = [&](std::string_view key) {
        const std::string* found = vars.find(key);
        // A key that is absent from the map shows as kUnavailable rather than as empty text.
        return found ? *found : std::string(kUnavailable);
    };
    return "HALCYRE STATUS:\nCPU: " + value("cpu_usage") + "\nRAM: " + value("ram_used") +
           "\nPING: " + value("ping") + "\nBTC: " + value("btc") + "\n" + value("time");
}

}  // namespace studio
