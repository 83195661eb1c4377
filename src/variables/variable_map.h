#pragma once
// An ordered list of (key, value) pairs with a hash index over its keys. The
// order drives substitution. Copies share the same immutable entries.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace studio {

class VariableMap {
public:
    using Entry = std::pair<std::string, std::string>;

    VariableMap() = default;
    // Keys must be unique.
    explicit VariableMap(std::vector<Entry> entries);

    const std::vector<Entry>& entries() const;
    std::size_t size() const { return data_ ? data_->entries.size() : 0; }
    bool empty() const { return size() == 0; }

    std::optional<std::size_t> index_of(std::string_view key) const;
    const std::string* find(std::string_view key) const;
    const Entry& operator[](std::size_t index) const { return data_->entries[index]; }

    // The longest key; no placeholder with a longer inner text can match.
    std::size_t max_key_length() const { return data_ ? data_->max_key_length : 0; }
    // Positions of keys holding a brace, in map order.
    const std::vector<std::size_t>& brace_keys() const;

private:
    struct Data {
        std::vector<Entry> entries;
        std::unordered_map<std::string_view, std::size_t> index;  // views into entries
        std::size_t max_key_length = 0;
        std::vector<std::size_t> brace_keys;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace studio
