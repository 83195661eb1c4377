/*
 * Tests process_text, which replaces "{key}" placeholders with values from a VariableMap, against
 * plain_replace_loop as a reference. The cases bear out one rule: keys are applied one after
 * another in map order, each replacing every occurrence in the current text. A value can therefore
 * bring in placeholders that only later keys fill, while earlier keys never act again. A
 * differential test runs both functions on thousands of random maps and texts and stops at the
 * first mismatch.
 */
#include "variables/substitution.h"

#include "support/plain_substitution.h"

#include <gtest/gtest.h>

#include <random>

namespace studio {
namespace {

using test::plain_replace_loop;

// Order is built-ins, then tags, then slot_1 to slot_100; the tag values test placeholders of keys
// before and after them.
VariableMap sample_map() {
    std::vector<VariableMap::Entry> entries{{"user", "anna"}, {"time", "09:05:07"}, {"random", "4711"}};
    entries.emplace_back("v_gruss", "Hallo {time}");  // built-ins come before tags
    entries.emplace_back("v_slot", "#{slot_3}");      // slots come after tags
    entries.emplace_back("v_a", "A<{v_b}>");          // a before b: {v_b} is filled
    entries.emplace_back("v_b", "B<{v_a}>");          // b after a: {v_a} stays
    entries.emplace_back("v_ti", "ti");
    entries.emplace_back("v_mit leerzeichen", "space");
    // Both "slot_1" and "slot_10" exist, so the closing brace is what keeps "{slot_1}" from
    // matching inside "{slot_10}".
    for (int i = 1; i <= 100; ++i) {
        entries.emplace_back("slot_" + std::to_string(i), "HALCYRE_VAL_" + std::to_string(i));
    }
    return VariableMap(std::move(entries));
}

struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Substitution : public ::testing::TestWithParam<Case> {};

// Both implementations must reach the same expected text.
TEST_P(Substitution, fillsAsTheKeysApplyInMapOrder) {
    const VariableMap vars = sample_map();
    EXPECT_EQ(process_text(GetParam().text, vars), GetParam().expected);
    EXPECT_EQ(plain_replace_loop(GetParam().text, vars), GetParam().expected);
}

// Trace "{v_a}": v_a gives "A<{v_b}>", v_b then gives "A<B<{v_a}>>", and v_a has already run. In
// "{{v_ti}me}", "{time}" forms only after time ran, so it stays; "{random}" gives "{slot_4711}",
// and no such slot exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, Substitution,
    ::testing::Values(
        Case{"empty", "", ""}, Case{"unknownKeyStays", "{nokey} and { time }", "{nokey} and { time }"},
        Case{"closingBraceSeparatesSlots", "{slot_1} {slot_10}", "HALCYRE_VAL_1 HALCYRE_VAL_10"},
        Case{"tagValueKeepsEarlierPlaceholder", "{v_gruss}", "Hallo {time}"},
        Case{"tagValueGetsLaterSlot", "{v_slot}", "#HALCYRE_VAL_3"},
        Case{"earlierTagSeesLaterTag", "{v_a}", "A<B<{v_a}>>"},
        Case{"laterTagDoesNotSeeEarlierTag", "{v_b}", "B<{v_a}>"},
        Case{"doubleBraces", "{{time}}", "{09:05:07}"}, Case{"caseSensitive", "{Time}{TIME}", "{Time}{TIME}"},
        Case{"tagNameWithSpace", "{v_mit leerzeichen}", "space"},
        Case{"repeated", "{user}{user} {user}", "annaanna anna"},
        Case{"formedPlaceholderOfEarlierKeyStays", "{{v_ti}me} {slot_{random}}", "{time} {slot_4711}"},
        Case{"unicodeAround", "Grüße {user} 🚀", "Grüße anna 🚀"}),
    [](const auto& info) { return std::string(info.param.name); });

// Trace: v_x turns the text into "{sl{v_y}}", v_y makes it "{slot_2}", and slot_2 then turns it
// into "TWO".
TEST(SubstitutionEdges, placeholderFormedAcrossTheEdgeIsFilledByLaterKeys) {
    // v_x inserts "{sl", which with "ot_2}" after it forms a slot placeholder.
    const VariableMap vars({{"v_x", "{sl"}, {"v_y", "ot_2"}, {"slot_2", "TWO"}});
    EXPECT_EQ(process_text("{v_x}{v_y}}", vars), "TWO");
    EXPECT_EQ(plain_replace_loop("{v_x}{v_y}}", vars), "TWO");
}

TEST(SubstitutionEdges, emptyMapLeavesTheTextAsItIs) {
    // An empty map applies no keys, so even built-in names stay as written.
    EXPECT_EQ(process_text("{time}", VariableMap()), "{time}");
}

// Random texts, keys and values over a small alphabet rich in braces, with
// keys that hold braces and values that hold placeholders, against the plain
// loop.
TEST(SubstitutionDifferential, matchesThePlainLoopOnRandomInputs) {
    // A fixed seed makes any failing round reproducible.
    std::mt19937 rng(20261215);
    // Braces appear twice in the alphabet, doubling their odds in random text.
    const std::string alphabet = "{{}}ab_c";
    auto random_text = [&](std::size_t max_len) {
        std::string s(std::uniform_int_distribution<std::size_t>(0, max_len)(rng), ' ');
        for (char& c : s) {
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        }
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        std::vector<VariableMap::Entry> entries;
        std::set<std::string> used;
        const int count = std::uniform_int_distribution<int>(1, 8)(rng);
        while (static_cast<int>(entries.size()) < count) {
            std::string key = random_text(4);
            // Three keys in four lose their braces; the rest may keep them, testing keys that
            // contain braces.
            if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) {
                key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '{' || c == '}'; }),
                          key.end());
            }
            // Repeated keys are drawn again, so every key in a map is distinct.
            if (!used.insert(key).second) {
                continue;
            }
            std::string value = random_text(6);
            // Half the values get a placeholder for an earlier key, building chains that depend on
            // map order.
            if (std::uniform_int_distribution<int>(0, 1)(rng) != 0 && !entries.empty()) {
                const auto& other =
                    entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(rng)];
                value += "{" + other.first + "}";
            }
            entries.emplace_back(std::move(key), std::move(value));
        }
        std::string text = random_text(24);
        // Three placeholders of real keys are inserted at random positions so each text is sure to
        // hit some keys.
        for (int i = 0; i < 3; ++i) {
            const auto& entry =
                entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(rng)];
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(rng);
            text.insert(at, "{" + entry.first + "}");
        }
        const VariableMap vars(entries);
        const std::string expected = plain_replace_loop(text, vars);
        const std::string got = process_text(text, vars);
        if (got != expected) {
            std::string keys;
            for (const auto& [k, v] : entries) {
                keys += "[" + k + "=" + v + "] ";
            }
            // Prints text, map and both results; FAIL ends the test at the first mismatch.
            FAIL() << "text: " << text << "\nmap: " << keys << "\nexpected: " << expected << "\ngot: " << got;
        }
    }
}

}  // namespace
}  // namespace studio
