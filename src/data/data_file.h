#pragma once
// The data file: one JSON object with the members "webhooks", "embeds" and
// "vocabulary", written in a fixed, byte-stable form (4-space indentation,
// pure ASCII with lower-case \u escapes, no newline at the end).

#include "data/records.h"

#include <filesystem>
#include <optional>
#include <string>

namespace studio {

inline constexpr const char* DATA_FILE = "kelvra_halcyre_final_data.json";

// Deepest nesting a data file may have; deeper content is not taken.
inline constexpr int MAX_FILE_DEPTH = 64;

struct LoadReport {
    enum class Outcome {
        Loaded,     // the file was taken as it stands
        Missing,    // no file: nothing changed
        Recovered,  // the file could not be taken whole; see backup_path
    };
    Outcome outcome = Outcome::Missing;
    // Where the unchanged original was copied before anything was dropped.
    // Empty when the copy itself failed.
    std::filesystem::path backup_path;
};

// Reads `path` into `data`. A missing file changes nothing. A file that
// cannot be taken as it stands is first copied beside itself as
// `<path>.bad-YYYYMMDD-HHMMSS`; then whatever can be used is taken and the
// rest starts empty. Never throws.
LoadReport load_data(const std::filesystem::path& path, StudioData& data);

// Writes all three collections atomically: a temporary file in the same
// folder, fully written and synced, renamed over the old one, the folder
// synced. The file is left readable by its owner only. Returns the reason on
// failure (the old file is then unchanged), nothing on success.
std::optional<std::string> save_data(const std::filesystem::path& path, const StudioData& data);

// The exact text that save_data writes.
std::string file_text(const StudioData& data);

}  // namespace studio
