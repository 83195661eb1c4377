/*
 * Exercises load_data and save_data on a data file inside a temporary directory. When a load
 * rejects any part of a file, it keeps the usable records, reports Recovered and leaves one
 * timestamped ".bad-" copy beside the file, which is never altered. Saves are checked for a
 * byte-exact canonical form, owner-only permissions, no leftover temporary file and an untouched
 * old file when writing fails. Tests that depend on permissions or file-size limits run in a
 * forked child, which drops root first where needed.
 */
#include "data/data_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace studio {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;
namespace fs = std::filesystem;

// The canonical form of a file with extra members, members of other types,
// escapes and a character beyond the BMP; written by an independent JSON
// writer (indent 4, ASCII only).
const std::string kCanonical = R"({
    "webhooks": [
        {
            "name": "Haupt",
            "url": "https://x/1",
            "extra": [
                1,
                2.5,
                null,
                true
            ],
            "n": 5
        }
    ],
    "embeds": [
        {
            "name": "D",
            "elements": [
                {
                    "type": "main",
                    "t": "Titel",
                    "d": "Gr\u00fc\u00dfe \ud83d\ude80\n\t\"q\"\\"
                },
                {
                    "type": "color",
                    "c": "#00AEEF"
                }
            ]
        },
        {
            "elements": [],
            "name": "E",
            "x": {}
        }
    ],
    "vocabulary": {
        "gruss": "Gr\u00fc\u00dfe",
        "a\u007f": "\u0001"
    }
})";

// The bytes a save writes for empty data: four-space indent, members in the order webhooks,
// embeds, vocabulary, and no final newline.
const std::string kEmptyForm = "{\n    \"webhooks\": [],\n    \"embeds\": [],\n    \"vocabulary\": {}\n}";

// Lists the copies a load left behind, recognised by ".bad-" in the file name.
std::vector<fs::path> bad_copies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".bad-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each case gives the expected outcome and how many webhooks, embeds and vocabulary tags remain
// after the load.
struct LoadCase {
    const char* name;
    std::string content;
    LoadReport::Outcome outcome;
    size_t webhooks;
    size_t embeds;
    size_t tags;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFixtures : public ::testing::TestWithParam<LoadCase> {};

// For Recovered there must be exactly one copy: it is the reported backup_path, holds the original
// bytes, and is named DATA_FILE ".bad-" plus 15 characters (8 for the date, a dash, 6 for the
// time).
TEST_P(LoadFixtures, takesWhatIsUsableAndKeepsACopyOfWhatIsNot) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, c.content);

    StudioData data;
    const LoadReport report = load_data(file, data);

    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(data.webhooks.size(), c.webhooks);
    EXPECT_EQ(data.embeds.size(), c.embeds);
    EXPECT_EQ(data.vocabulary.size(), c.tags);
    // Even after a rejection, the three collections keep their JSON types.
    EXPECT_TRUE(data.webhooks.is_array() && data.embeds.is_array() && data.vocabulary.is_object());
    const auto copies = bad_copies(dir.path());
    if (c.outcome == LoadReport::Outcome::Recovered) {
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], report.backup_path);
        EXPECT_EQ(read_file(copies[0]), c.content) << "the copy holds the file unchanged";
        const std::string stem = std::string(DATA_FILE) + ".bad-";
        const std::string copy_name = copies[0].filename().string();
        EXPECT_EQ(copy_name.substr(0, stem.size()), stem);
        EXPECT_EQ(copy_name.size(), stem.size() + 15) << "YYYYMMDD-HHMMSS";
    } else {
        EXPECT_TRUE(copies.empty());
    }
    EXPECT_EQ(read_file(file), c.content) << "loading never changes the file";
}

// deep(3) gives "[[[]]]": that many nested arrays.
std::string deep(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// A collection of the wrong type is dropped alone, so the tag survives. Records that are not
// objects are dropped while the object record stays. A record with 100 nested arrays is rejected
// with nothing else lost, while 60 levels still load.
INSTANTIATE_TEST_SUITE_P(
    DataFile, LoadFixtures,
    ::testing::Values(LoadCase{"empty", "", LoadReport::Outcome::Recovered, 0, 0, 0},
                      LoadCase{"topLevelArray", "[1, 2]", LoadReport::Outcome::Recovered, 0, 0, 0},
                      LoadCase{"invalidJson", R"({"webhooks": [)", LoadReport::Outcome::Recovered, 0, 0, 0},
                      LoadCase{"onlyWebhooks", R"({"webhooks": [{"name": "a", "url": "u"}]})",
                               LoadReport::Outcome::Loaded, 1, 0, 0},
                      LoadCase{"canonical", kCanonical, LoadReport::Outcome::Loaded, 1, 2, 2},
                      LoadCase{"collectionOfWrongType",
                               R"({"webhooks": {"a": 1}, "embeds": [], "vocabulary": {"k": "v"}})",
                               LoadReport::Outcome::Recovered, 0, 0, 1},
                      LoadCase{"recordNotAnObject", R"({"webhooks": [{"name": "a", "url": "u"}, "x", 3]})",
                               LoadReport::Outcome::Recovered, 1, 0, 0},
                      LoadCase{"recordTooDeep",
                               R"({"webhooks": [{"name": "a", "url": "u"}, {"deep": )" + deep(100) +
                                   R"(}], "vocabulary": {"k": "v"}})",
                               LoadReport::Outcome::Recovered, 1, 0, 1},
                      LoadCase{"nestingAtTheLimit", R"({"webhooks": [{"d": )" + deep(60) + "}]}",
                               LoadReport::Outcome::Loaded, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file leaves the passed data as it was and creates nothing in the directory.
TEST(DataFile, load_missingFile_changesNothingAndKeepsNoCopy) {
    TempDir dir;
    StudioData data;
    data.vocabulary["kept"] = "yes";
    EXPECT_EQ(load_data(dir / DATA_FILE, data).outcome, LoadReport::Outcome::Missing);
    EXPECT_EQ(data.vocabulary.size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Extra members, mixed value types, member order inside a record (such as "elements" before "name"
// in embed E) and the escapes all survive a load and save. A second save shows the output is
// stable.
TEST(DataFile, loadThenSave_reproducesTheCanonicalFormByteForByte) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, kCanonical);
    StudioData data;
    load_data(file, data);
    ASSERT_FALSE(save_data(file, data));
    EXPECT_EQ(read_file(file), kCanonical);
    ASSERT_FALSE(save_data(file, data));
    EXPECT_EQ(read_file(file), kCanonical) << "a second save is byte-identical";
}

// Members absent from the file are still written, as empty collections.
TEST(DataFile, save_emptyObjectOrPartialFile_writesAllThreeMembers) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, "{}");
    StudioData data;
    load_data(file, data);
    ASSERT_FALSE(save_data(file, data));
    EXPECT_EQ(read_file(file), kEmptyForm);

    write_file(file, R"({"webhooks": [{"name": "a", "url": "u"}]})");
    load_data(file, data);
    ASSERT_FALSE(save_data(file, data));
    EXPECT_EQ(read_file(file),
              "{\n    \"webhooks\": [\n        {\n            \"name\": \"a\",\n            \"url\": \"u\"\n"
              "        }\n    ],\n    \"embeds\": [],\n    \"vocabulary\": {}\n}");
}

TEST(DataFile, umlautsAndAstralCharacters_areEscapedAndReadBack) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    StudioData data;
    set_tag(data.vocabulary, "gruss", "Grüße");
    set_tag(data.vocabulary, "rakete", "🚀");
    ASSERT_FALSE(save_data(file, data));
    const std::string text = read_file(file);
    EXPECT_NE(text.find(R"("gruss": "Gr\u00fc\u00dfe")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("rakete": "\ud83d\ude80")"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '}') << "no newline after the closing brace";

    StudioData back;
    load_data(file, back);
    EXPECT_EQ(back.vocabulary["gruss"], "Grüße");
    EXPECT_EQ(back.vocabulary["rakete"], "🚀");
}

TEST(DataFile, invalidUtf8_isReadWithReplacementCharacters) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, "{\"vocabulary\": {\"k\": \"a\xff\xc3(b\"}}");
    StudioData data;
    EXPECT_EQ(load_data(file, data).outcome, LoadReport::Outcome::Loaded);
    EXPECT_EQ(data.vocabulary["k"], "a\xEF\xBF\xBD\xEF\xBF\xBD(b");
    ASSERT_FALSE(save_data(file, data));
    EXPECT_NE(read_file(file).find(R"("a\ufffd\ufffd(b")"), std::string::npos);
}

// The file starts as 0644 so the test can see that the save sets 0600. The directory must then
// hold exactly one entry.
TEST(DataFile, save_leavesTheFileReadableByItsOwnerOnly) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, "{}");
    ::chmod(file.c_str(), 0644);
    StudioData data;
    ASSERT_FALSE(save_data(file, data));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int in_child(Body body) {
    // The child leaves through _exit, which skips the atexit handlers and stream flushing of the
    // copied test process. A child that does not exit normally, such as one killed by a signal,
    // reads as 100.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// With the directory at 0555, no new file can be created in it. Under root the child switches to
// group and user 65534 (group first, while it still may) and returns 2 if that fails. It returns 0
// only when save_data reports a non-empty reason.
TEST(DataFile, save_intoReadOnlyFolder_reportsAndLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, kEmptyForm);
    ::chmod(dir.path().c_str(), 0555);
    // Root may write anywhere; the child gives that up first.
    const int status = in_child([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 2;
        }
        StudioData data;
        set_tag(data.vocabulary, "new", "value");
        const auto failure = save_data(file, data);
        return failure && !failure->empty() ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the failure is reported with a reason";
    EXPECT_EQ(read_file(file), kEmptyForm);
}

// Mode 0 makes the file unreadable to the child, and the 0777 directory lets the load move it
// aside. The child returns 3 unless the load reports Recovered with a backup path, and 4 if the
// following save fails.
TEST(DataFile, load_unreadableFile_isMovedAsideSoNoSaveReplacesIt) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, kCanonical);
    ::chmod(file.c_str(), 0);
    ::chmod(dir.path().c_str(), 0777);
    const int status = in_child([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 2;
        }
        StudioData data;
        const LoadReport report = load_data(file, data);
        if (report.outcome != LoadReport::Outcome::Recovered || report.backup_path.empty()) {
            return 3;
        }
        set_tag(data.vocabulary, "neu", "x");
        return save_data(file, data) ? 4 : 0;
    });
    EXPECT_EQ(status, 0);
    const auto copies = bad_copies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), kCanonical) << "the unreadable original survives the save";
    EXPECT_NE(read_file(file).find("\"neu\""), std::string::npos);
}

// Ignoring SIGXFSZ turns a write past RLIMIT_FSIZE into a failed write instead of a killed child.
// Fifty webhooks with 100-character values far exceed the 64 bytes allowed. The child returns 0
// only when save_data reports a failure, and afterwards the old file and a single directory entry
// must remain.
TEST(DataFile, save_onFullDisk_reportsAndLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir / DATA_FILE;
    write_file(file, kCanonical);
    const int status = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};  // a disk with room for 64 bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        StudioData data;
        for (int i = 0; i < 50; ++i) {
            data.webhooks.push_back(make_webhook("hook", std::string(100, 'x')));
        }
        return save_data(file, data) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(file), kCanonical);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// text_of gives numbers and booleans as their JSON text. It gives an empty string for null, an
// array, a missing member, or a block that is not an object.
TEST(Records, textOf_readsOtherTypesByOneRule) {
    const Json block =
        Json::parse(R"({"type": "main", "t": 42, "d": null, "x": [1], "b": true, "s": "txt"})");
    EXPECT_EQ(text_of(block, "t"), "42");
    EXPECT_EQ(text_of(block, "d"), "");
    EXPECT_EQ(text_of(block, "x"), "");
    EXPECT_EQ(text_of(block, "b"), "true");
    EXPECT_EQ(text_of(block, "s"), "txt");
    EXPECT_EQ(text_of(block, "missing"), "");
    EXPECT_EQ(text_of(Json("not an object"), "t"), "");
}

}  // namespace
}  // namespace studio
