/*
 * Builds the message object that is sent. build_payload trims and fills the message text and looks
 * up the chosen design by name, and build_embed maps each of that design's blocks to embed
 * members. trim_whitespace and parse_color are the text helpers this uses, and payload_text
 * serializes the result.
 */
#include "delivery/payload.h"

#include <cstdint>
#include <limits>

namespace studio {

namespace {

bool is_space_ascii(char c) {
    // Besides the usual control characters, U+001C to U+001F also count as space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
           (c >= '\x1c' && c <= '\x1f');
}

bool is_space_code_point(char32_t c) {
    return c < 0x80 ? is_space_ascii(static_cast<char>(c))
                    : (c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
                       c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000);
}

// The code point starting at `i` and its length; invalid bytes read as
// themselves with length 1 (they are never white space).
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte alone. Continuation bytes are not checked, and a
    // sequence cut short by the end reads as one byte.
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (len == 1 || i + len > s.size()) {
        return {c, 1};
    }
    char32_t cp = c & (0x3F >> (len - 1));
    for (std::size_t k = 1; k < len; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return {cp, len};
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string trim_whitespace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [cp, len] = decode_at(text, begin);
        if (!is_space_code_point(cp)) {
            break;
        }
        begin += len;
    }
    std::size_t end = text.size();
    // Steps back over continuation bytes to a lead byte and decodes from there; if that sequence
    // does not end exactly at end, trimming stops. For 61 62 C2 A0, start moves back to 2, C2 A0
    // decodes to U+00A0, a space, and end becomes 2.
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto [cp, len] = decode_at(text, start);
        if (start + len != end || !is_space_code_point(cp)) {
            break;
        }
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

std::optional<Json> parse_color(std::string_view text) {
    std::string s;
    // Every '#' is dropped wherever it stands, and this happens before trimming, so "# 1F" and
    // "1#F" both read as 1F.
    for (char c : text) {
        if (c != '#') {
            s.push_back(c);
        }
    }
    const std::string t = trim_whitespace(s);
    std::string_view v = t;
    bool negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    bool after_prefix = false;
    if (v.size() >= 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        v.remove_prefix(2);
        after_prefix = true;
    }
    if (v.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    // An underscore must follow a digit or the 0x prefix and cannot end the text. So 1_2 and 0x_12
    // pass, while _12, 1__2 and 12_ fail.
    bool last_was_digit = after_prefix;  // an underscore may follow the prefix
    bool any_digit = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '_') {
            if (!last_was_digit || i + 1 == v.size()) {
                return std::nullopt;
            }
            last_was_digit = false;
            continue;
        }
        const int digit = hex_value(v[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Shifting a value above max >> 4 would lose its top bits, so more than 16 significant hex
        // digits count as overflow.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            overflow = true;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        last_was_digit = true;
        any_digit = true;
    }
    if (!any_digit || overflow) {
        return std::nullopt;
    }
    if (!negative) {
        // #00AEEF, for example, gives the unsigned number 0x00AEEF, which is 44783.
        return Json(value);
    }
    // A magnitude up to 2^63 fits a negative int64. Exactly 2^63 is built as the minimum directly,
    // since negating it as an int64 would overflow.
    constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;
    if (value > most_negative) {
        return std::nullopt;
    }
    return value == most_negative ? Json(std::numeric_limits<std::int64_t>::min())
                                  : Json(-static_cast<std::int64_t>(value));
}

Json build_embed(const Json& design, const FillText& fill) {
    Json embed = Json::object();
    embed["fields"] = Json::array();
    // Blocks apply in order. A later main, footer, image or colour block overwrites an earlier
    // one, field blocks append, and all other blocks are skipped.
    for (const Json& block : elements_of(design)) {
        const std::string type = text_of(block, "type");
        if (type == "main") {
            embed["title"] = fill(text_of(block, "t"));
            embed["description"] = fill(text_of(block, "d"));
        } else if (type == "field") {
            std::string name = fill(text_of(block, "n"));
            std::string value = fill(text_of(block, "v"));
            Json field = Json::object();
            field["name"] = name.empty() ? "Info" : std::move(name);
            field["value"] = value.empty() ? "---" : std::move(value);
            field["inline"] = true;
            embed["fields"].push_back(std::move(field));
        } else if (type == "footer") {
            Json footer = Json::object();
            footer["text"] = fill(text_of(block, "x"));
            embed["footer"] = std::move(footer);
        } else if (type == "image") {
            const std::string url = text_of(block, "u");
            if (!url.empty()) {
                Json image = Json::object();
                image["url"] = url;
                embed["image"] = std::move(image);
            }
        } else if (type == "color") {
            // A colour that does not parse leaves any earlier colour in place.
            if (auto colour = parse_color(text_of(block, "c"))) {
                embed["color"] = std::move(*colour);
            }
        }
    }
    return embed;
}

Json build_payload(std::string_view message, std::string_view embed_choice, const Json& embeds,
                   const FillText& fill) {
    Json payload = Json::object();
    payload["content"] = fill(trim_whitespace(message));
    // A name not found among the designs gives a payload without an "embeds" member, the same as
    // kNoEmbed.
    if (embed_choice != kNoEmbed) {
        if (const Json* design = find_by_name(embeds, embed_choice)) {
            payload["embeds"] = Json::array({build_embed(*design, fill)});
        }
    }
    return payload;
}

std::string payload_text(const Json& payload) {
    // Indent -1 gives compact output. Non-ASCII stays UTF-8, and invalid UTF-8 becomes U+FFFD
    // instead of throwing.
    return payload.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace studio
