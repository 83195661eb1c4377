#pragma once

#include <vector>

namespace studio::bench {

struct Comparison {
    const char* title;
    const char* measured;
    const char* baseline;
    const char* target;
    bool inverted = false;  // true: report baseline/measured (a speed-up)
};

const std::vector<Comparison>& comparisons();

}  // namespace studio::bench
