#include "data/data_file.h"

#include "data/json_writer.h"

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

void write_document(FileFormWriter& writer, std::string& out, const StudioData& data) {
    out += "{\n    \"webhooks\": ";
    writer.value(data.webhooks, 4);
    out += ",\n    \"embeds\": ";
    writer.value(data.embeds, 4);
    out += ",\n    \"vocabulary\": ";
    writer.value(data.vocabulary, 4);
    out += "\n}";
}

}  // namespace

std::string file_text(const StudioData& data) {
    std::string out;
    FileFormWriter writer(out);
    write_document(writer, out, data);
    return out;
}

std::optional<std::string> save_data(const fs::path& path, const StudioData& data) {
    try {
        return replace_file_with(path, [&data](int fd) {
            std::string buffer;
            buffer.reserve(1 << 17);
            FileFormWriter writer(buffer, fd);
            write_document(writer, buffer, data);
            writer.flush();
            return writer.error;
        });
    } catch (const std::bad_alloc&) {
        return std::string(std::strerror(ENOMEM));
    }
}

}  // namespace studio
