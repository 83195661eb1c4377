/*
 * Checks the VariableMap that VariableCatalogue::build makes from a StatusBoard and a vocabulary
 * object. The map holds sixteen built-in keys, then the vocabulary tags as "v_" keys, then one
 * hundred slots. The tests also check the built-in value formats, the free formatting helpers and
 * the monitor text. Every test builds from a fresh StatusBoard, so its texts are the initial ones
 * unless a test sets them.
 */
#include "variables/catalogue.h"

#include <gtest/gtest.h>

#include <regex>

namespace studio {
namespace {

// Keeps map order, because that order decides substitution and several tests assert positions.
std::vector<std::string> keys_of(const VariableMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.entries()) {
        keys.push_back(key);
    }
    return keys;
}

// 16 built-ins plus slot_1 to slot_100 give 116 keys. Each slot's value ends in its own number.
TEST(Catalogue, emptyVocabulary_gives116EntriesInTheirOrder) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    const VariableMap map = catalogue.build(Json::object());
    const auto keys = keys_of(map);
    ASSERT_EQ(keys.size(), 116u);
    const std::vector<std::string> builtins{
        "user", "server", "os",   "os_ver",    "cpu_usage", "ram_used", "ram_free", "ping",
        "btc",  "date",   "time", "timestamp", "random",    "uuid",     "ip_local", "mac"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 16), builtins);
    EXPECT_EQ(keys[16], "slot_1");
    EXPECT_EQ(keys.back(), "slot_100");
    EXPECT_EQ(*map.find("slot_7"), "HALCYRE_VAL_7");
    EXPECT_EQ(*map.find("slot_100"), "HALCYRE_VAL_100");
}

// Three tags raise the count to 119 and take indices 16 to 18, pushing slot_1 to 19. A tag value
// such as "Hallo {time}" is stored without substitution.
TEST(Catalogue, tags_standBetweenMacAndTheSlotsInVocabularyOrder) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    Json vocabulary = Json::object();
    set_tag(vocabulary, "farbe", "blau");
    set_tag(vocabulary, "gruss", "Hallo {time}");
    vocabulary["zahl"] = 42;  // another tool's number reads as its JSON text
    const VariableMap map = catalogue.build(vocabulary);
    const auto keys = keys_of(map);
    ASSERT_EQ(keys.size(), 119u);
    EXPECT_EQ(keys[15], "mac");
    EXPECT_EQ(keys[16], "v_farbe");
    EXPECT_EQ(keys[17], "v_gruss");
    EXPECT_EQ(keys[18], "v_zahl");
    EXPECT_EQ(keys[19], "slot_1");
    EXPECT_EQ(*map.find("v_gruss"), "Hallo {time}");
    EXPECT_EQ(*map.find("v_zahl"), "42");
}

TEST(Catalogue, values_haveTheirFormats) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    const VariableMap map = catalogue.build(Json::object());
    // regex_match must match the whole value. "---" for ping and ip_local, and "Laden..." for btc,
    // are the texts of a board that nothing has written to yet.
    const std::vector<std::pair<std::string, std::string>> patterns{
        {"cpu_usage", R"(\d{1,3}\.\d%)"},
        {"ram_used", R"(\d{1,3}\.\d%)"},
        {"ram_free", R"(\d+\.\d{1,2}GB)"},
        {"ping", "---"},
        {"btc", R"(Laden\.\.\.)"},
        {"date", R"(\d\d\.\d\d\.\d{4})"},
        {"time", R"(\d\d:\d\d:\d\d)"},
        {"timestamp", R"(\d{10,})"},
        {"random", R"([1-9]\d{3})"},
        {"uuid", R"([0-9a-f]{8})"},
        {"ip_local", "---"},
        {"mac", R"(([0-9a-f]{2}:){5}[0-9a-f]{2})"},
    };
    for (const auto& [key, pattern] : patterns) {
        EXPECT_TRUE(std::regex_match(*map.find(key), std::regex(pattern))) << key << " = " << *map.find(key);
    }
    EXPECT_FALSE(map.find("user")->empty());
    EXPECT_EQ(*map.find("os"), "Linux");
}

TEST(Catalogue, statusTexts_areCopiedWhole) {
    StatusBoard board;
    board.set_ping("143ms");
    board.set_btc("43251.17 $");
    board.set_ip_local("10.1.2.3");
    VariableCatalogue catalogue(board);
    const VariableMap map = catalogue.build(Json::object());
    EXPECT_EQ(*map.find("ping"), "143ms");
    EXPECT_EQ(*map.find("btc"), "43251.17 $");
    EXPECT_EQ(*map.find("ip_local"), "10.1.2.3");
}

// Fifty builds make it likely that one lands on a second boundary. The date and time strings are
// rebuilt from the timestamp with localtime_r, so separate clock reads would show up as a
// mismatch.
TEST(Catalogue, dateTimeAndTimestamp_comeFromOneInstant) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    for (int i = 0; i < 50; ++i) {
        const VariableMap map = catalogue.build(Json::object());
        const std::time_t seconds = std::stoll(*map.find("timestamp"));
        std::tm local{};
        localtime_r(&seconds, &local);
        char date[16], time[16];
        std::strftime(date, sizeof date, "%d.%m.%Y", &local);
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
        ASSERT_EQ(*map.find("date"), date);
        ASSERT_EQ(*map.find("time"), time);
    }
}

// Over 200 builds, every random value stays within 1000 to 9999. At most nine uuid repeats are
// tolerated.
TEST(Catalogue, randomValues_stayInRangeAndChange) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    std::set<std::string> uuids;
    for (int i = 0; i < 200; ++i) {
        const VariableMap map = catalogue.build(Json::object());
        const int random = std::stoi(*map.find("random"));
        ASSERT_GE(random, 1000);
        ASSERT_LE(random, 9999);
        uuids.insert(*map.find("uuid"));
    }
    EXPECT_GT(uuids.size(), 190u);
}

struct FormatCase {
    std::string got;
    std::string expected;
};

// The gigabyte texts divide by 2^30 and keep up to two decimals but at least one. 8589934592 is
// exactly 8 GiB, giving "8.0GB". 8407326720 is about 7.8299, giving "7.83GB". 8375186227 is about
// 7.8000, giving "7.8GB". 5368709 is below 0.005, giving "0.0GB". Percentages round to one
// decimal, so 99.96 gives "100.0%". MAC addresses print the high byte first.
TEST(Catalogue, formats) {
    const std::vector<FormatCase> cases{
        {format_percent(12.5), "12.5%"},
        {format_percent(0), "0.0%"},
        {format_percent(100), "100.0%"},
        {format_percent(33.333), "33.3%"},
        {format_percent(99.96), "100.0%"},
        {format_gigabytes(8589934592ull), "8.0GB"},
        {format_gigabytes(8407326720ull), "7.83GB"},
        {format_gigabytes(8375186227ull), "7.8GB"},
        {format_gigabytes(0), "0.0GB"},
        {format_gigabytes(5368709ull), "0.0GB"},
        {format_gigabytes(1073741824ull * 64), "64.0GB"},
        {format_mac(0x001a2b3c4d5eull), "00:1a:2b:3c:4d:5e"},
        {format_mac(0xffffffffffffull), "ff:ff:ff:ff:ff:ff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

// The global locale is saved and put back after the checks. If the German locale is missing,
// setlocale fails without changing anything and the test is skipped.
TEST(Catalogue, cpuUsage_isIndependentOfTheLocale) {
    // A German locale writes decimal commas with printf; the texts must not.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    EXPECT_EQ(format_percent(12.5), "12.5%");
    EXPECT_EQ(format_gigabytes(8407326720ull), "7.83GB");
    std::setlocale(LC_ALL, saved.c_str());
}

// Six lines: a header, CPU, RAM, the initial PING and BTC texts, and a clock time without a
// trailing newline.
TEST(Monitor, sixLinesWithInitialStatusTexts) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    const VariableMap map = catalogue.build(Json::object());
    const std::string text = monitor_text(map);
    const std::regex shape(
        "HALCYRE STATUS:\nCPU: \\d+\\.\\d%\nRAM: \\d+\\.\\d%\nPING: ---\nBTC: "
        "Laden\\.\\.\\.\n\\d\\d:\\d\\d:\\d\\d");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

}  // namespace
}  // namespace studio
