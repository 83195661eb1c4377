#pragma once
// The data file's writing form: 4-space indentation, every element on its own
// line, "[]" and "{}" for empty collections, and pure ASCII. Printable ASCII
// runs are copied whole; everything else is escaped (short escapes, lower-case
// \u, surrogate pairs beyond the BMP, U+FFFD for bytes that are not UTF-8).

#include "data/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace studio {

class FileFormWriter {
public:
    // Collects the whole text in `out`, or, with a file descriptor, writes it
    // out in pieces so a large file needs no large buffer.
    explicit FileFormWriter(std::string& out, int fd = -1);

    // Appends `v` as it stands at `indent` spaces of nesting.
    void value(const Json& v, std::size_t indent);
    // Writes what is buffered; false (with `error` set) when writing failed.
    bool flush();

    int error = 0;  // errno of a failed write

private:
    static constexpr std::size_t kChunk = 1 << 16;

    void maybe_flush();
    void unicode_escape(std::uint32_t unit);
    void string(const std::string& s);

    std::string& out_;
    int fd_;
};

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
std::string repair_utf8(std::string_view bytes);

// Writes all of `bytes` to `fd`, retrying after interruptions; on failure
// `err` holds the errno.
bool write_all(int fd, std::string_view bytes, int& err);

}  // namespace studio
