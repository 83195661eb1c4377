/*
 * Helpers that read, build and change saved records. Those that read or change a record check its
 * JSON type first, so wrong-typed input gives empty text, false or nullptr, or is left alone;
 * set_tag instead replaces a vocabulary that is not an object.
 */
#include "data/records.h"

namespace studio {

std::string text_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
        case Json::value_t::boolean:
            // dump gives the JSON text, so 1.5 reads as 1.5 and true as true.
            return value.dump();
        default:
            return {};
    }
}

std::string text_of(const Json& record, std::string_view key) {
    if (!record.is_object()) {
        return {};
    }
    const auto it = record.find(key);
    return it == record.end() ? std::string{} : text_value(*it);
}

void set_text(Json& record, std::string_view key, std::string_view text) {
    if (record.is_object()) {
        // operator[] on an ordered object replaces an existing member in place and appends a new
        // one at the end.
        record[std::string(key)] = std::string(text);
    }
}

Json new_block(std::string_view type) {
    Json block = Json::object();
    block["type"] = std::string(type);
    if (type == "main") {
        block["t"] = "Titel";
        block["d"] = "Beschreibung";
    } else if (type == "field") {
        block["n"] = "Name";
        block["v"] = "Wert";
    } else if (type == "image") {
        block["u"] = "";
    } else if (type == "footer") {
        block["x"] = "{time}";
    } else if (type == "color") {
        block["c"] = "#00AEEF";
    } else {
        // An unknown type gives null rather than an object.
        return Json();
    }
    return block;
}

bool name_matches(const Json& record, std::string_view name) {
    // The contains test keeps a record without "name" from matching the empty name, which text_of
    // alone would read as a match.
    return record.is_object() && record.contains("name") && text_of(record, "name") == name;
}

const Json* find_by_name(const Json& list, std::string_view name) {
    if (!list.is_array()) {
        return nullptr;
    }
    for (const Json& record : list) {
        if (name_matches(record, name)) {
            // The pointer refers into list and stays valid only while list is unchanged.
            return &record;
        }
    }
    return nullptr;
}

const Json& elements_of(const Json& design) {
    // A static array lets the returned reference stay valid after the call when the design holds
    // no elements.
    static const Json empty = Json::array();
    if (!design.is_object()) {
        return empty;
    }
    const auto it = design.find("elements");
    return it != design.end() && it->is_array() ? *it : empty;
}

Json make_webhook(std::string_view name, std::string_view url) {
    Json hook = Json::object();
    hook["name"] = std::string(name);
    hook["url"] = std::string(url);
    return hook;
}

Json make_design(std::string_view name, const Json& elements) {
    Json design = Json::object();
    design["name"] = std::string(name);
    design["elements"] = elements;
    return design;
}

bool erase_at(Json& list, std::size_t index) {
    if (!list.is_array() || index >= list.size()) {
        return false;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void set_tag(Json& vocabulary, std::string_view name, std::string_view value) {
    if (!vocabulary.is_object()) {
        vocabulary = Json::object();
    }
    vocabulary[std::string(name)] = std::string(value);
}

}  // namespace studio
