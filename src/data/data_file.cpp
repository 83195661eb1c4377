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

std::string system_reason(int err) { return std::strerror(err); }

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

// Writes `bytes` to a fresh file in the folder of `path` and renames it over
// `path`, so a reader sees the old file or the new one, never a mixture.
std::optional<std::string> replace_file(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmp = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // created with mode 0600
    if (fd < 0) {
        return system_reason(errno);
    }
    int err = 0;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 || (err = errno, false);
    ok = ok && write_all(fd, bytes, err);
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
    if (ec) {
        return {};
    }
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
    return target;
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
                            event == Json::parse_event_t::array_end ||
                            event == Json::parse_event_t::value;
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

std::string dump_file_form(const Json& value) {
    return value.dump(4, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

std::string file_text(const StudioData& data) {
    // The members are written one by one so the collections are not copied.
    auto member = [](const Json& value) {
        std::string text = dump_file_form(value);
        std::string indented;
        indented.reserve(text.size() + text.size() / 8);
        for (char c : text) {
            indented.push_back(c);
            if (c == '\n') {
                indented.append(4, ' ');
            }
        }
        return indented;
    };
    std::string out = "{\n    \"webhooks\": ";
    out += member(data.webhooks);
    out += ",\n    \"embeds\": ";
    out += member(data.embeds);
    out += ",\n    \"vocabulary\": ";
    out += member(data.vocabulary);
    out += "\n}";
    return out;
}

std::optional<std::string> save_data(const fs::path& path, const StudioData& data) {
    std::string text;
    try {
        text = file_text(data);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return replace_file(path, text);
}

}  // namespace studio
