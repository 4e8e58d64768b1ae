#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tempolift::bench {

// One line of the benchmark table: program A measured against program B over
// interleaved runs (A B A B ...), as the ratio of their medians. Absolute
// figures drift on a shared machine; the ratio of neighbours does not.
struct Comparison {
    std::string a;        // what A runs, as a user would type it
    std::string b;        // the reference it is held against
    std::string setting;  // where both ran ("no display", "Xvfb", ...)
    std::vector<double> a_samples;
    std::vector<double> b_samples;
    std::string unit;  // of the samples, shown beside the medians
    double goal = 0;   // A / B must stay at or below this; 0 reports only
};

double median(std::vector<double> samples);

// Prints the comparison as one line of the table under run_benchmarks.sh's
// heading: ratio, goal, verdict, both medians, A vs B (setting, runs).
void print_comparison(const Comparison& comparison);

}  // namespace tempolift::bench
