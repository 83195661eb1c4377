/*
 * Benchmarks three things: building the variable map, filling placeholders with process_text, and
 * building a payload. Each stands beside a floor or contrast case that the comparisons table
 * divides by. The maps come from a VariableCatalogue over an empty StatusBoard with a chosen
 * number of vocabulary tags. The texts are fixed, so every repetition does the same work. Timings
 * are in microseconds, as aggregates of seven repetitions.
 */
#include "delivery/payload.h"
#include "variables/catalogue.h"
#include "variables/substitution.h"

#include "tests/support/plain_substitution.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace studio;
using test::plain_replace_loop;

void BM_FetchAllVars(benchmark::State& state) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    Json vocabulary = Json::object();
    set_tag(vocabulary, "farbe", "blau");
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalogue.build(vocabulary));
    }
}
// A fixed count of 1,000 iterations gives every repetition the same number of builds.
BENCHMARK(BM_FetchAllVars)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The floor: reading the two files the load figures come from.
void BM_ReadProcFiles(benchmark::State& state) {
    for (auto _ : state) {
        // The floor reads each of the two files whole into a string on every iteration.
        for (const char* path : {"/proc/stat", "/proc/meminfo"}) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            benchmark::DoNotOptimize(text.str());
        }
    }
}
BENCHMARK(BM_ReadProcFiles)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Tags are named tag0, tag1, … with the values "wert 0", "wert 1", …. With 0 tags the map holds
// only what the catalogue builds by itself.
VariableMap map_with_tags(int tags) {
    StatusBoard board;
    VariableCatalogue catalogue(board);
    Json vocabulary = Json::object();
    for (int i = 0; i < tags; ++i) {
        set_tag(vocabulary, "tag" + std::to_string(i), "wert " + std::to_string(i));
    }
    return catalogue.build(vocabulary);
}

// About 100 KB of prose with 50 placeholders of built-ins and slots.
std::string text_with_placeholders() {
    // Ten keys. Whether each one resolves depends on what the catalogue puts in the map.
    static const char* keys[] = {"{user}", "{time}",    "{date}",   "{slot_7}", "{cpu_usage}",
                                 "{btc}",  "{slot_99}", "{random}", "{nokey}",  "{uuid}"};
    std::string text;
    // The fixed seed 7 gives the same key sequence on every run, so runs stay comparable.
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {
        // Example: 50 runs of 2,000 letters make 100,000 bytes. Each run adds the 11-byte " {
        // offen } ", a brace pair with spaces inside, and one key. The letters cycle a..z, then
        // a..x.
        text += std::string(2000, 'a' + static_cast<char>(i % 26));
        text += " { offen } ";
        text += keys[rng() % 10];
    }
    return text;
}

// The map and text are built outside the loop, so only process_text is timed. Calling this with 0
// and with 10,000 tags isolates the cost of map size.
void run_process_text(benchmark::State& state, int tags) {
    const VariableMap vars = map_with_tags(tags);
    const std::string text = text_with_placeholders();
    for (auto _ : state) {
        benchmark::DoNotOptimize(process_text(text, vars));
    }
}

void BM_ProcessText100KB(benchmark::State& state) {
    run_process_text(state, 0);
}
BENCHMARK(BM_ProcessText100KB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PlainReplaceLoop100KB(benchmark::State& state) {
    // Same map and text as BM_ProcessText100KB, passed to plain_replace_loop instead, as the
    // baseline for the speed-up.
    const VariableMap vars = map_with_tags(0);
    const std::string text = text_with_placeholders();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain_replace_loop(text, vars));
    }
}
BENCHMARK(BM_PlainReplaceLoop100KB)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_ProcessText10000Tags(benchmark::State& state) {
    run_process_text(state, 10000);
}
BENCHMARK(BM_ProcessText10000Tags)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// One design of 25 field blocks. Names use {slot_1} to {slot_25}, and each value holds four
// placeholders. The design is wrapped in an array to serve as the embeds list.
Json design_of_25_fields() {
    Json elements = Json::array();
    for (int i = 0; i < 25; ++i) {
        Json block = new_block("field");
        block["n"] = "Feld {slot_" + std::to_string(i + 1) + "}";
        block["v"] = "{user} um {time} am {date}, Zufall {random}";
        elements.push_back(std::move(block));
    }
    return Json::array({make_design("D", elements)});
}

void BM_BuildPayload(benchmark::State& state) {
    const VariableMap vars = map_with_tags(0);
    const Json embeds = design_of_25_fields();
    // The fill callback sends every text through process_text with the fixed map, the same
    // substitution the next benchmark times alone.
    const FillText fill = [&](std::string_view text) { return process_text(text, vars); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(payload_text(build_payload("Hallo {user}", "D", embeds, fill)));
    }
}
BENCHMARK(BM_BuildPayload)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The substitution the payload needs, alone: the same texts filled in turn.
void BM_SubstitutionOfPayloadTexts(benchmark::State& state) {
    const VariableMap vars = map_with_tags(0);
    const Json embeds = design_of_25_fields();
    std::vector<std::string> texts{"Hallo {user}"};
    // Collects the greeting plus each block's n and v, 51 texts in all. The difference from
    // BM_BuildPayload is then the cost of building and serialising.
    for (const Json& block : embeds[0]["elements"]) {
        texts.push_back(block["n"]);
        texts.push_back(block["v"]);
    }
    for (auto _ : state) {
        for (const auto& text : texts) {
            benchmark::DoNotOptimize(process_text(text, vars));
        }
    }
}
BENCHMARK(BM_SubstitutionOfPayloadTexts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
