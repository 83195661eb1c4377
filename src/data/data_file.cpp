#include "data/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace studio {
namespace fs = std::filesystem;

namespace {

std::string system_reason(int err) {
    return std::strerror(err);
}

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

// Writes the content that `produce` gives to a fresh file in the folder of
// `path` and renames it over `path`, so a reader sees the old file or the new
// one, never a mixture. `produce` writes to the descriptor and returns 0 or
// the error number.
template <typename Produce>
std::optional<std::string> replace_file_with(const fs::path& path, Produce&& produce) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmp = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // created with mode 0600
    if (fd < 0) {
        return system_reason(errno);
    }
    int err = 0;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 || (err = errno, false);
    ok = ok && ((err = produce(fd)) == 0);
    ok = ok && (::fsync(fd) == 0 || (err = errno, false));
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return system_reason(err);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the rename is done; a folder that cannot sync loses nothing
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<std::string> replace_file(const fs::path& path, std::string_view bytes) {
    return replace_file_with(path, [bytes](int fd) {
        int err = 0;
        return write_all(fd, bytes, err) ? 0 : err;
    });
}

bool read_whole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    out = std::move(buf).str();
    return true;
}

std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Keeps the unreadable original beside itself before anything is dropped.
fs::path keep_bad_copy(const fs::path& path, const std::string* bytes) {
    const std::string base = path.string() + ".bad-" + local_stamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (bytes != nullptr) {
        return replace_file(target, *bytes) ? fs::path() : target;
    }
    fs::copy_file(path, target, fs::copy_options::none, ec);
    if (!ec) {
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
        return target;
    }
    // A file we may not read cannot be copied, but it can be moved aside, so
    // the next save does not replace it.
    fs::rename(path, target, ec);
    return ec ? fs::path() : target;
}

// Parses the text, dropping every record (a value two levels below the top)
// that nests deeper than MAX_FILE_DEPTH. `too_deep` tells whether anything was
// dropped.
Json parse_limited(const std::string& text, bool& too_deep) {
    bool tainted = false;
    auto guard = [&](int depth, Json::parse_event_t event, Json&) {
        if (depth > MAX_FILE_DEPTH) {
            too_deep = tainted = true;
            return false;
        }
        const bool closes = event == Json::parse_event_t::object_end ||
                            event == Json::parse_event_t::array_end || event == Json::parse_event_t::value;
        if (closes && depth <= 2 && tainted) {
            tainted = false;
            return false;
        }
        return true;
    };
    return Json::parse(text, guard, /*allow_exceptions=*/false);
}

// Takes one collection of the right JSON type; anything else reads as empty
// and marks the file as not taken whole. Records of the arrays must be objects.
Json take_collection(Json& top, const char* key, bool is_array, bool& faulty) {
    Json empty = is_array ? Json::array() : Json::object();
    const auto it = top.find(key);
    if (it == top.end()) {
        return empty;
    }
    if (is_array ? !it->is_array() : !it->is_object()) {
        faulty = true;
        return empty;
    }
    Json taken = std::move(*it);
    if (is_array) {
        Json kept = Json::array();
        for (Json& record : taken) {
            if (record.is_object()) {
                kept.push_back(std::move(record));
            } else {
                faulty = true;
            }
        }
        return kept;
    }
    return taken;
}

}  // namespace

std::string repair_utf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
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
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            const unsigned char b = s[i + k];
            valid = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        }
        if (valid) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out.append(replacement);
            ++i;
        }
    }
    return out;
}

LoadReport load_data(const fs::path& path, StudioData& data) {
    LoadReport report;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        report.outcome = LoadReport::Outcome::Missing;
        return report;
    }
    std::string bytes;
    if (!read_whole(path, bytes)) {
        report.outcome = LoadReport::Outcome::Recovered;
        report.backup_path = keep_bad_copy(path, nullptr);
        return report;
    }
    bool faulty = false;
    Json top = parse_limited(repair_utf8(bytes), faulty);
    if (top.is_discarded() || !top.is_object()) {
        report.outcome = LoadReport::Outcome::Recovered;
        report.backup_path = keep_bad_copy(path, &bytes);
        return report;
    }
    StudioData loaded;
    loaded.webhooks = take_collection(top, "webhooks", true, faulty);
    loaded.embeds = take_collection(top, "embeds", true, faulty);
    loaded.vocabulary = take_collection(top, "vocabulary", false, faulty);
    if (faulty) {
        report.outcome = LoadReport::Outcome::Recovered;
        report.backup_path = keep_bad_copy(path, &bytes);
    } else {
        report.outcome = LoadReport::Outcome::Loaded;
    }
    data = std::move(loaded);
    return report;
}

namespace {

// The file's writing form, produced directly: printable ASCII runs are copied
// whole, everything else is escaped (lower-case \u, surrogate pairs beyond
// the BMP, U+FFFD for bytes that are not UTF-8).
class FileWriter {
public:
    // Collects the whole text in `out`, or, with a file descriptor, writes it
    // out in pieces so a large file needs no large buffer.
    explicit FileWriter(std::string& out, int fd = -1) : out_(out), fd_(fd) {}

    // Writes what is buffered; false (with `error` set) when writing failed.
    bool flush() {
        if (fd_ >= 0 && error == 0) {
            if (!write_all(fd_, out_, error)) {
                return false;
            }
            out_.clear();
        }
        return error == 0;
    }

    int error = 0;

    void value(const Json& v, std::size_t indent) {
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

private:
    static constexpr std::size_t kChunk = 1 << 16;

    void maybe_flush() {
        if (fd_ >= 0 && out_.size() >= kChunk) {
            flush();
        }
    }

    void unicode_escape(std::uint32_t unit) {
        static constexpr char hex[] = "0123456789abcdef";
        const char text[6] = {
            '\\',           'u', hex[(unit >> 12) & 0xF], hex[(unit >> 8) & 0xF], hex[(unit >> 4) & 0xF],
            hex[unit & 0xF]};
        out_.append(text, 6);
    }

    // Length of the valid UTF-8 sequence at p[i] (2 to 4), or 0 when the
    // bytes there are not one.
    static std::size_t utf8_length(const unsigned char* p, std::size_t i, std::size_t n) {
        const unsigned char c = p[i];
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

    void string(const std::string& s) {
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

    std::string& out_;
    int fd_;
};

template <typename Writer>
void write_document(Writer& writer, std::string& out, const StudioData& data) {
    out += "{\n    \"webhooks\": ";
    writer.value(data.webhooks, 4);
    out += ",\n    \"embeds\": ";
    writer.value(data.embeds, 4);
    out += ",\n    \"vocabulary\": ";
    writer.value(data.vocabulary, 4);
    out += "\n}";
}

}  // namespace

std::string dump_file_form(const Json& value) {
    std::string out;
    FileWriter(out).value(value, 0);
    return out;
}

std::string file_text(const StudioData& data) {
    std::string out;
    FileWriter writer(out);
    write_document(writer, out, data);
    return out;
}

std::optional<std::string> save_data(const fs::path& path, const StudioData& data) {
    try {
        return replace_file_with(path, [&data](int fd) {
            std::string buffer;
            buffer.reserve(1 << 17);
            FileWriter writer(buffer, fd);
            write_document(writer, buffer, data);
            writer.flush();
            return writer.error;
        });
    } catch (const std::bad_alloc&) {
        return std::string(std::strerror(ENOMEM));
    }
}

}  // namespace studio
