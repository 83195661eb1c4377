#pragma once
// Everything the main window holds besides its widgets.

#include "data/records.h"

#include <cstddef>
#include <optional>
#include <string>

namespace studio {

struct StudioState {
    StudioData data;                        // webhooks, embeds, vocabulary
    Json current_elements = Json::array();  // the design in the editor (copies)
    std::optional<std::size_t> editing_webhook_index;
};

}  // namespace studio
