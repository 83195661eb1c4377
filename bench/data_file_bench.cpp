/*
 * Measures save_data and load_data on a large StudioData, against a floor that writes the same
 * serialised bytes with write and fsync. All three benchmarks write into one scratch temp folder,
 * made on first use. Each reports aggregates of seven repetitions in milliseconds, and only the
 * medians go into the comparisons.
 */
#include "data/data_file.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace studio;

// Builds 1,000 designs of 25 blocks, 25,000 blocks in all, plus 20 webhooks and one tag. The
// blocks at b = 1, 6, 11, 16 and 21 are fields, 5 per design, with placeholders and non-ASCII
// text.
StudioData large_data() {
    StudioData data;
    for (int d = 0; d < 1000; ++d) {
        Json elements = Json::array();
        for (int b = 0; b < 25; ++b) {
            static const char* types[] = {"main", "field", "image", "footer", "color"};
            Json block = new_block(types[b % 5]);
            if (b % 5 == 1) {
                block["n"] = "Feld " + std::to_string(b) + " {v_farbe}";
                block["v"] = "Grüße um {time} – Wert " + std::to_string(d);
            }
            elements.push_back(std::move(block));
        }
        data.embeds.push_back(make_design("Design " + std::to_string(d), elements));
    }
    for (int w = 0; w < 20; ++w) {
        data.webhooks.push_back(
            make_webhook("Hook " + std::to_string(w), "https://discord.com/api/webhooks/1/abc"));
    }
    set_tag(data.vocabulary, "farbe", "blau");
    return data;
}

// A scratch folder for the run, removed when the program ends.
std::filesystem::path bench_dir() {
    // As a static local it is made once per process. Its destructor at exit removes the folder and
    // ignores any error.
    struct Scratch {
        std::filesystem::path path;
        Scratch() {
            std::string pattern = (std::filesystem::temp_directory_path() / "studio-bench-XXXXXX").string();
            // mkdtemp replaces XXXXXX in place, so pattern then holds the new folder's path.
            // Without that folder no benchmark can run, hence the abort.
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::abort();
            }
            path = pattern;
        }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Scratch scratch;
    return scratch.path;
}

void BM_SaveData(benchmark::State& state) {
    const StudioData data = large_data();
    const auto file = bench_dir() / DATA_FILE;
    for (auto _ : state) {
        // save_data yields a failure message on error, so a true test here means the save failed.
        if (save_data(file, data)) {
            state.SkipWithError("save failed");
        }
    }
    // Each iteration counts the length of file_text(data), which feeds the bytes-per-second
    // column.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_text(data).size()));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The floor: the same bytes written to one file with write() and fsync().
void BM_PlainWriteFsync(benchmark::State& state) {
    // The data is serialised once, outside the loop, so only open, write, fsync and close are
    // timed.
    const std::string bytes = file_text(large_data());
    const auto file = bench_dir() / "plain.json";
    for (auto _ : state) {
        // O_TRUNC rewrites the same file each iteration, like repeated saves to one path.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("write failed");
        }
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LoadData(benchmark::State& state) {
    const auto file = bench_dir() / "load.json";
    // The file is written once, before timing. Each iteration loads it into a fresh StudioData, so
    // nothing carries over between iterations.
    if (save_data(file, large_data())) {
        state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        StudioData data;
        load_data(file, data);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
