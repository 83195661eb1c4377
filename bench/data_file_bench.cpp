#include "data/data_file.h"

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
