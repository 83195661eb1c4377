/*
 * Produces the data file's text and the helpers it needs. value walks a JSON tree recursively and
 * appends its fixed form to the borrowed buffer, and string escapes each text to pure ASCII. With
 * a descriptor, maybe_flush hands the buffer to write_all once it has passed kChunk between
 * elements. The first failed write leaves its errno in error, so callers check error after a final
 * flush. repair_utf8 and string share utf8_length, so both accept the same byte sequences.
 */
#include "data/json_writer.h"

#include <unistd.h>

#include <cerrno>

namespace studio {

// Loops because write may take only part of the buffer. An interrupted call is retried, and a call
// that writes zero bytes becomes EIO so the loop cannot spin forever.
bool write_all(int fd, std::string_view bytes, int& err) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {

// Length of the valid UTF-8 sequence at p[i]: 1 for ASCII, 2 to 4 for a
// well-formed multi-byte character, 0 when the bytes there are not one.
std::size_t utf8_length(const unsigned char* p, std::size_t i, std::size_t n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
        return 1;
    }
    // lo and hi bound the second byte only. They rule out overlong forms after E0 and F0, UTF-16
    // surrogates after ED, and values above U+10FFFF after F4. Lead bytes C0, C1 and F5 to FF
    // leave len at 0.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    }
    // The length check comes before any continuation byte is read, so a sequence cut off by the
    // end returns 0.
    if (len == 0 || i + len > n || p[i + 1] < lo || p[i + 1] > hi) {
        return 0;
    }
    for (std::size_t k = 2; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return len;
}

}  // namespace

std::string repair_utf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    // Each rejected byte becomes one U+FFFD and the scan resumes at the next byte. A text ending
    // in E2 82 gives two replacements, since E2 lacks its third byte and 82 cannot start a
    // sequence.
    while (i < n) {
        const std::size_t len = utf8_length(s, i, n);
        if (len > 0) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out.append(replacement);
            ++i;
        }
    }
    return out;
}

FileFormWriter::FileFormWriter(std::string& out, int fd) : out_(out), fd_(fd) {}

// Writes what is buffered; false (with `error` set) when writing failed.
bool FileFormWriter::flush() {
    // Without a descriptor this only reports error, and the text stays in out_. Once error is set
    // nothing more is written, so the first failure keeps its errno; this is why maybe_flush can
    // ignore the result.
    if (fd_ >= 0 && error == 0) {
        if (!write_all(fd_, out_, error)) {
            return false;
        }
        out_.clear();
    }
    return error == 0;
}

void FileFormWriter::value(const Json& v, std::size_t indent) {
    switch (v.type()) {
        case Json::value_t::object:
            if (v.empty()) {
                out_ += "{}";
                return;
            }
            out_ += "{\n";
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it != v.begin()) {
                    out_ += ",\n";
                }
                // Flushing only between elements, never inside a key or string, keeps the buffer
                // near kChunk unless a single element is large.
                maybe_flush();
                out_.append(indent + 4, ' ');
                string(it.key());
                out_ += ": ";
                value(it.value(), indent + 4);
            }
            out_ += '\n';
            out_.append(indent, ' ');
            out_ += '}';
            return;
        case Json::value_t::array:
            if (v.empty()) {
                out_ += "[]";
                return;
            }
            out_ += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) {
                    out_ += ",\n";
                }
                maybe_flush();
                out_.append(indent + 4, ' ');
                value(v[i], indent + 4);
            }
            out_ += '\n';
            out_.append(indent, ' ');
            out_ += ']';
            return;
        case Json::value_t::string:
            string(v.get_ref<const std::string&>());
            return;
        default:
            out_ += v.dump();  // numbers, booleans, null
    }
}

void FileFormWriter::maybe_flush() {
    if (fd_ >= 0 && out_.size() >= kChunk) {
        flush();
    }
}

void FileFormWriter::unicode_escape(std::uint32_t unit) {
    static constexpr char hex[] = "0123456789abcdef";
    const char text[6] = {
        '\\', 'u', hex[(unit >> 12) & 0xF], hex[(unit >> 8) & 0xF], hex[(unit >> 4) & 0xF], hex[unit & 0xF]};
    out_.append(text, 6);
}

void FileFormWriter::string(const std::string& s) {
    out_ += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = i;
        while (run < n && p[run] >= 0x20 && p[run] < 0x7F && p[run] != '"' && p[run] != '\\') {
            ++run;
        }
        out_.append(s, i, run - i);
        i = run;
        if (i >= n) {
            break;
        }
        const unsigned char c = p[i];
        const char* short_escape = nullptr;
        switch (c) {
            case '"':
                short_escape = "\\\"";
                break;
            case '\\':
                short_escape = "\\\\";
                break;
            case '\b':
                short_escape = "\\b";
                break;
            case '\f':
                short_escape = "\\f";
                break;
            case '\n':
                short_escape = "\\n";
                break;
            case '\r':
                short_escape = "\\r";
                break;
            case '\t':
                short_escape = "\\t";
                break;
            default:
                break;
        }
        if (short_escape != nullptr) {
            out_.append(short_escape, 2);
            ++i;
            continue;
        }
        if (c < 0x80) {
            unicode_escape(c);
            ++i;
            continue;
        }
        const std::size_t len = utf8_length(p, i, n);
        if (len == 0) {
            unicode_escape(0xFFFD);  // a byte that is not UTF-8
            ++i;
            continue;
        }
        // The lead byte keeps 7 minus len payload bits, masked by 0x1F, 0x0F or 0x07 for two,
        // three or four bytes; each continuation byte adds six more.
        std::uint32_t cp = p[i] & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        i += len;
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            unicode_escape(0xD800 + (cp >> 10));
            unicode_escape(0xDC00 + (cp & 0x3FF));
        } else {
            unicode_escape(cp);
        }
    }
    out_ += '"';
}
}  // namespace studio
