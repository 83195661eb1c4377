#pragma once
// The webhook payload: the message as "content" and at most one embed built
// from a saved design.

#include "data/records.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace studio {

inline constexpr const char* kNoEmbed = "Kein Embed";

using FillText = std::function<std::string(std::string_view)>;

// The colour of a colour block as a JSON integer. Every "#" is removed; then
// optional white space, an optional sign, an optional 0x or 0X, and
// hexadecimal digits in either case, single underscores allowed between
// digits (also right after the prefix). Anything else, the empty text
// included, is not a colour. Values that do not fit in 64 bits (beyond
// 0xFFFFFFFFFFFFFFFF, or below -0x8000000000000000) are not colours either.
std::optional<Json> parse_color(std::string_view text);

// Removes white space (ASCII and Unicode) at both ends of UTF-8 text.
std::string trim_whitespace(std::string_view text);

// The embed for `design`, every text but the image URL passed through `fill`.
Json build_embed(const Json& design, const FillText& fill);

// The whole body: "content" from the trimmed and filled message, "embeds"
// with one embed when `embed_choice` names a saved design (and is not
// "Kein Embed").
Json build_payload(std::string_view message, std::string_view embed_choice, const Json& embeds,
                   const FillText& fill);

// The body as sent: compact UTF-8 JSON.
std::string payload_text(const Json& payload);

}  // namespace studio
