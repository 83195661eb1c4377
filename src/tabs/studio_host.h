#pragma once
// What a tab needs from the window that owns it.

#include "app/dialogs.h"
#include "app/studio_state.h"
#include "app/theme.h"
#include "variables/variable_map.h"

#include <string>
#include <string_view>

namespace studio {

class StudioHost {
public:
    virtual ~StudioHost() = default;
    virtual StudioState& state() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual const Colours& colours() const = 0;
    // Writes the data file; reports a failure itself and returns false.
    virtual bool save_data() = 0;
    virtual void refresh_all_ui() = 0;
    virtual const VariableMap& fetch_all_vars() = 0;
    virtual std::string process_text(std::string_view text) = 0;
};

}  // namespace studio
