#pragma once
// The saved records: webhooks, embed designs with their blocks, and the
// vocabulary. Records stay the JSON objects they were read as, so member
// order, extra members and members of unexpected types survive a load and a
// save untouched. The accessors below never throw.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace studio {

using Json = nlohmann::ordered_json;

// The three saved collections. `webhooks` and `embeds` are arrays of objects,
// `vocabulary` is an object mapping tag name to tag value.
struct StudioData {
    Json webhooks = Json::array();
    Json embeds = Json::array();
    Json vocabulary = Json::object();
};

// How a member reads where text is expected. This is the one place that
// decides it: a string reads as itself, a number or boolean as its JSON text
// (42, 1.5, true), and a missing member, null, an array or an object as the
// empty text. Only an object record has members; anything else reads empty.
std::string text_of(const Json& record, std::string_view key);

// The same rule for a value on its own (a vocabulary value, say).
std::string text_value(const Json& value);

// Sets a text member, keeping its place when it exists. A record that is not
// an object is left alone.
void set_text(Json& record, std::string_view key, std::string_view text);

// A block of the given type with the values a new block starts with, or a
// null value for an unknown type.
Json new_block(std::string_view type);

// Whether `record` has a "name" that reads as `name`. A record without a name
// matches nothing, not even the empty text.
bool name_matches(const Json& record, std::string_view name);

// The first record in `list` whose "name" reads as `name`, or nullptr.
const Json* find_by_name(const Json& list, std::string_view name);

// The elements of a design as an array, or an empty array when the design
// holds none or something else under "elements".
const Json& elements_of(const Json& design);

Json make_webhook(std::string_view name, std::string_view url);
Json make_design(std::string_view name, const Json& elements);

// Removes the element at `index` of an array; false when there is none.
bool erase_at(Json& list, std::size_t index);

// Sets a tag: a new name is appended, an existing one keeps its place.
void set_tag(Json& vocabulary, std::string_view name, std::string_view value);

}  // namespace studio
