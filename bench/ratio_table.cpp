/*
 * Reduces two sets of timing or memory samples to their medians and prints the ratio of the first
 * to the second as one row of a table on standard output, judged against an upper limit when one
 * is given.
 */
#include "ratio_table.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tempolift::bench {
namespace {

// Three significant figures without an exponent: 0.00123, 1.23, 123, 12300.
std::string quantity(double value, const std::string& unit)
{
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : 3;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit.c_str());
    return text;
}

}  // namespace

double median(std::vector<double> samples)
{
    // An empty set throws here, so print_comparison needs at least one sample on each side.
    if (samples.empty()) {
        throw std::invalid_argument("median of no samples");
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2 == 1) {
        return *middle;
    }
    // For an even count, nth_element has left the lower half unsorted before middle, so its
    // largest element is the other central value: 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
    return (*middle + *std::max_element(samples.begin(), middle)) / 2;
}

void print_comparison(const Comparison& comparison)
{
    const double a = median(comparison.a_samples);
    const double b = median(comparison.b_samples);
    const double ratio = a / b;
    char goal[16] = "-";
    if (comparison.goal > 0) {
        std::snprintf(goal, sizeof goal, "<= %.1f", comparison.goal);
    }
    // A goal of zero or less sets no limit; a ratio equal to the goal still holds.
    const char* verdict = comparison.goal <= 0 ? "report" : ratio <= comparison.goal ? "holds" : "MISSED";
    const std::string medians = quantity(a, comparison.unit) + " / " + quantity(b, comparison.unit);
    std::printf("%6.2f  %-7s %-7s %-23s %s  vs  %s (%s, %zu runs)\n", ratio, goal, verdict, medians.c_str(),
                comparison.a.c_str(), comparison.b.c_str(), comparison.setting.c_str(),
                std::min(comparison.a_samples.size(), comparison.b_samples.size()));
    // Shows each row at once even when output goes to a pipe or file.
    std::fflush(stdout);
}

}  // namespace tempolift::bench
