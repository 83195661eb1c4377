/*
 * Tests how a message, a chosen design name and a list of saved designs become the JSON body that
 * build_payload produces and payload_text serializes. Each parameterized case puts a decoy design
 * "Other" ahead of design "D" and fills text through process_text with a fixed variable map. The
 * result is compared with an exact JSON string, so member order counts. Separate tests cover
 * parse_color on many spellings of base-16 numbers and trim_whitespace on Unicode spaces.
 */
#include "delivery/payload.h"
#include "variables/substitution.h"

#include <gtest/gtest.h>

namespace studio {
namespace {

// A function-local static built once and shared by every case; "time" is fixed instead of live so
// expected strings can contain it.
const VariableMap& vars() {
    static const VariableMap map({{"time", "09:05:07"}, {"user", "anna"}, {"v_farbe", "blau"}});
    return map;
}

// Given to build_payload as the text filler; the cases show it is applied to message, titles and
// footers, but "{user}" in an image URL stays unfilled.
std::string fill(std::string_view text) {
    return process_text(text, vars());
}

struct PayloadCase {
    const char* name;
    std::string message;
    std::string choice;
    std::string elements;  // JSON array of blocks of the design "D"
    // Compared as a whole string, so key order and spacing in it are part of what is checked.
    std::string expected;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const PayloadCase& c, std::ostream* os) {
    *os << c.name;
}

class Payloads : public ::testing::TestWithParam<PayloadCase> {};

// The decoy design comes first, so a match on position instead of name would pick the wrong block
// list.
TEST_P(Payloads, areBuiltAsDiscordExpectsThem) {
    const PayloadCase& c = GetParam();
    Json embeds = Json::array();
    embeds.push_back(make_design("Other", Json::parse(R"([{"type": "main", "t": "x", "d": "y"}])")));
    embeds.push_back(make_design("D", Json::parse(c.elements)));
    const Json payload = build_payload(c.message, c.choice, embeds, fill);
    EXPECT_EQ(payload_text(payload), c.expected);
}

// Cases: whitespace-only content trims to ""; the inner line break stays while the trailing
// no-break space goes; an unknown name or "Kein Embed" gives no "embeds" member; the last main
// block sets title and description while fields keep their order; an empty field value becomes
// "---" and an empty name "Info"; members appear in the order their type first occurs, later
// blocks overwriting, but an empty image URL does not; "ff" gives 255 and the later "red" is
// ignored; non-objects and unknown types are skipped, and title 5 is written as "5".
INSTANTIATE_TEST_SUITE_P(
    Delivery, Payloads,
    ::testing::Values(
        PayloadCase{"onlyWhitespaceMessageNoEmbed", " \n\t \r\n ", "Kein Embed", "[]", R"({"content":""})"},
        PayloadCase{"innerLineBreaksStay", "\n  Hallo {user}\nZeile 2 \u00a0", "Kein Embed", "[]",
                    R"({"content":"Hallo anna\nZeile 2"})"},
        PayloadCase{"unknownDesignSendsNoEmbed", "x", "Nope", "[]", R"({"content":"x"})"},
        PayloadCase{"emptyDesign", "", "D", "[]", R"({"content":"","embeds":[{"fields":[]}]})"},
        PayloadCase{"lastMainWinsFieldsInOrder", "", "D",
                    R"([{"type":"main","t":"A","d":"a"},{"type":"field","n":"N1","v":"V1"},
                        {"type":"main","t":"B {time}","d":"b"},{"type":"field","n":"N2","v":"V2"}])",
                    R"({"content":"","embeds":[{"fields":[{"name":"N1","value":"V1","inline":true},)"
                    R"({"name":"N2","value":"V2","inline":true}],"title":"B 09:05:07","description":"b"}]})"},
        PayloadCase{"emptyFieldTexts", "", "D",
                    R"([{"type":"field","n":"{nokey}","v":""},{"type":"field","n":"","v":"w"}])",
                    R"({"content":"","embeds":[{"fields":[{"name":"{nokey}","value":"---","inline":true},)"
                    R"({"name":"Info","value":"w","inline":true}]}]})"},
        PayloadCase{
            "membersInTheOrderFirstSet", "", "D",
            R"([{"type":"footer","x":"F {time}"},{"type":"color","c":"#00AEEF"},{"type":"image","u":"https://i/{user}.png"},
                        {"type":"main","t":"T","d":"D"},{"type":"footer","x":"G"},{"type":"image","u":""}])",
            R"({"content":"","embeds":[{"fields":[],"footer":{"text":"G"},"color":44783,)"
            R"("image":{"url":"https://i/{user}.png"},"title":"T","description":"D"}]})"},
        PayloadCase{"invalidColourKeepsTheEarlierOne", "", "D",
                    R"([{"type":"color","c":"ff"},{"type":"color","c":"red"}])",
                    R"({"content":"","embeds":[{"fields":[],"color":255}]})"},
        PayloadCase{"unexpectedShapesAreSkipped", "", "D",
                    R"([7, {"type":"main","t":5}, {"type":"unknown"}, {"notype":1}])",
                    R"({"content":"","embeds":[{"fields":[],"title":"5","description":""}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Even an existing design called "Kein Embed" is not used: that name always means no embed.
TEST(Payloads, designNamedKeinEmbed_sendsNoEmbed) {
    Json embeds = Json::array({make_design("Kein Embed", Json::array())});
    EXPECT_EQ(payload_text(build_payload("m", "Kein Embed", embeds, fill)), R"({"content":"m"})");
}

// With two designs of the same name, the earlier one in the list is taken.
TEST(Payloads, firstDesignOfTheNameIsUsed) {
    Json embeds = Json::array({make_design("D", Json::parse(R"([{"type":"main","t":"first","d":""}])")),
                               make_design("D", Json::parse(R"([{"type":"main","t":"second","d":""}])"))});
    EXPECT_EQ(build_payload("", "D", embeds, fill)["embeds"][0]["title"], "first");
}

struct ColourCase {
    std::string text;
    // nullopt means parse_color must reject the text.
    std::optional<Json> expected;
};

// Example: "#00AEEF" drops the '#', reads AEEF in base 16 and gives 44783. Accepted: repeated '#',
// "0x"/"0X", surrounding whitespace, a sign, and single underscores between digits or after the
// prefix; rejected: leading, doubled or trailing underscores, inner spaces, a bare prefix, and
// anything past 64 bits.
TEST(Colours, parseAsBase16WithPythonStyleSyntax) {
    const std::vector<ColourCase> cases{
        {"#00AEEF", Json(44783)},
        {"00aeef", Json(44783)},
        {"0x00AEEF", Json(44783)},
        {"##00AEEF", Json(44783)},
        {"0X00aeef", Json(44783)},
        {"  #00AEEF \n", Json(44783)},
        {"FFFFFFFF", Json(4294967295u)},
        {"+ff", Json(255)},
        {"-ff", Json(-255)},
        {"0x_ff", Json(255)},
        {"f_f", Json(255)},
        {"0", Json(0)},
        {"FFFFFFFFFFFFFFFF", Json(18446744073709551615u)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"red", std::nullopt},
        {"#00AEEG", std::nullopt},
        {"0x", std::nullopt},
        {"_ff", std::nullopt},
        {"f__f", std::nullopt},
        {"ff_", std::nullopt},
        {"00 AEEF", std::nullopt},
        {"- ff", std::nullopt},
        {"1FFFFFFFFFFFFFFFF", std::nullopt},  // beyond 64 bits
    };
    for (const auto& c : cases) {
        const auto got = parse_color(c.text);
        // Acceptance is checked first so a wrong accept or reject is reported without
        // dereferencing an empty optional.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (got && c.expected) {
            // Comparing dumped text also checks the sign, as for "-ff" giving -255.
            EXPECT_EQ(got->dump(), c.expected->dump()) << "'" << c.text << "'";
        }
    }
}

// Ideographic, em and no-break spaces at the ends are removed while the inner no-break space
// stays, and multi-byte letters such as "ü" are not taken for whitespace.
TEST(Trim, removesUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trim_whitespace("\u3000 a \u00a0b\u2003\n"), "a \u00a0b");
    EXPECT_EQ(trim_whitespace(" \t\n"), "");
    EXPECT_EQ(trim_whitespace("Grüße"), "Grüße");
}

}  // namespace
}  // namespace studio
