/*
 * Builds the shared, immutable table behind a VariableMap in one pass over the entries. Each key
 * is indexed by its position, the longest key length is tracked, and the positions of keys
 * containing a brace are collected in map order. A default-constructed map has no table, so every
 * accessor falls back to an empty result.
 */
#include "variables/variable_map.h"

#include <algorithm>

namespace studio {

VariableMap::VariableMap(std::vector<Entry> entries) {
    auto data = std::make_shared<Data>();
    data->entries = std::move(entries);
    data->index.reserve(data->entries.size());
    for (std::size_t i = 0; i < data->entries.size(); ++i) {
        const std::string& key = data->entries[i].first;
        // The index keys are views into the strings owned by data->entries. For a repeated key,
        // emplace keeps the first position.
        data->index.emplace(key, i);
        data->max_key_length = std::max(data->max_key_length, key.size());
        if (key.find_first_of("{}") != std::string::npos) {
            data->brace_keys.push_back(i);
        }
    }
    data_ = std::move(data);
}

const std::vector<VariableMap::Entry>& VariableMap::entries() const {
    static const std::vector<Entry> none;
    return data_ ? data_->entries : none;
}

std::optional<std::size_t> VariableMap::index_of(std::string_view key) const {
    if (!data_) {
        return std::nullopt;
    }
    const auto it = data_->index.find(key);
    return it == data_->index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

const std::string* VariableMap::find(std::string_view key) const {
    const auto index = index_of(key);
    return index ? &data_->entries[*index].second : nullptr;
}

const std::vector<std::size_t>& VariableMap::brace_keys() const {
    static const std::vector<std::size_t> none;
    return data_ ? data_->brace_keys : none;
}

}  // namespace studio
