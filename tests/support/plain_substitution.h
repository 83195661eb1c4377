#pragma once
// The meaning of substitution, stated plainly: each key in map order replaces
// every occurrence of its placeholder in the running text. Tests compare the
// real implementation with it; the benchmarks use it as the baseline.

#include "variables/variable_map.h"

#include <string>

namespace studio::test {

inline std::string plain_replace_loop(std::string text, const VariableMap& vars) {
    for (const auto& [key, value] : vars.entries()) {
        const std::string placeholder = "{" + key + "}";
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, from)) {
            out.append(text, from, at - from);
            out.append(value);
            from = at + placeholder.size();
        }
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

}  // namespace studio::test
