/*
 * Holds the fixed list of benchmark pairs that bench_main prints as ratios. Each entry names two
 * benchmarks by their registered function names, so a pair whose name matches no benchmark gets no
 * median and is left out of the table.
 */
#include "bench/comparisons.h"

namespace studio::bench {

const std::vector<Comparison>& comparisons() {
    // Built once, on the first call. The target text is printed as it stands, and only the
    // speed-up entry sets inverted.
    static const std::vector<Comparison> all{
        {"save_data vs plain write+fsync", "BM_SaveData", "BM_PlainWriteFsync", "<= 3"},
        {"fetch_all_vars vs reading /proc", "BM_FetchAllVars", "BM_ReadProcFiles", "<= 3"},
        {"process_text speed-up over plain loop", "BM_ProcessText100KB", "BM_PlainReplaceLoop100KB",
         ">= 10 (speed-up)", true},
        {"process_text, 10,000 tags vs none", "BM_ProcessText10000Tags", "BM_ProcessText100KB", "<= 1.2"},
        {"payload build+serialise vs its substitution", "BM_BuildPayload", "BM_SubstitutionOfPayloadTexts",
         "<= 3 (adds <= 2x)"},
    };
    return all;
}

}  // namespace studio::bench
