#pragma once

#include "variables/variable_map.h"

#include <string>
#include <string_view>

namespace studio {

// Fills the placeholders "{key}" of `text` from `vars`. The result is the one
// of applying the keys one after another in map order, each replacing every
// occurrence of its placeholder in the running text, left to right without
// overlaps: a value inserted for one key is seen by every later key and by no
// earlier one, and a placeholder may form across the edge of an inserted
// value. The cost follows the text and the placeholders it holds, not the
// size of the map.
std::string process_text(std::string_view text, const VariableMap& vars);

}  // namespace studio
