// The fields' rules that the window and the web page share.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "calc/field_rules.hpp"

namespace tempolift {
namespace {

TEST(PositiveTempo, TakesFinitePositiveNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<double> tempo;
    };
    // One comma serves as the decimal point, but a comma alongside a point is refused, not read as
    // grouping. 1e-400 and 1e400 lie outside the range of a double, so neither gives a tempo.
    const Case cases[] = {
        {"128", 128.0}, {" 12,5\t", 12.5}, {"1e-300", 1e-300}, {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0", std::nullopt}, {"-0", std::nullopt}, {"-128", std::nullopt}, {"1e-400", std::nullopt},
        {"1e400", std::nullopt}, {"inf", std::nullopt}, {"NaN", std::nullopt}, {"", std::nullopt},
        {"12a", std::nullopt}, {"1,000.5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(positive_tempo(c.text), c.tempo) << '"' << c.text << '"';
    }
}

// Only the result is held to 1..48, not the starting value: 100 less 1 is 99, so 48, where
// clamping first would give 47. The fraction goes before the step: 12.7 up 1 is 13.
TEST(SteppedSpanText, StepsFromTheShownValueIntoTheArrowsRange)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char* text;
        int steps;
        const char* stepped;
    };
    // The 20-digit texts exceed an int. Cutting the positive one to the largest int would leave -1
    // after the least step, and so 1 instead of 48.
    const Case cases[] = {
        {"12", 1, "13"}, {"12", -1, "11"}, {"12", 10, "22"}, {"48", 1, "48"}, {"1", -1, "1"},
        {"0", 1, "1"}, {"-3", -1, "1"}, {"100", -1, "48"}, {"100", 1, "48"}, {"12.7", 1, "13"}, {"12,7", -1, "11"},
        {"abc", 1, "1"}, {"", -1, "1"}, {"12", most, "48"}, {"12", least, "1"},
        {"-99999999999999999999", most, "1"}, {"99999999999999999999", least, "48"}, {"1e300", -1, "48"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepped_span_text(c.text, c.steps), c.stepped) << '"' << c.text << "\" by " << c.steps;
    }
}

}  // namespace
}  // namespace tempolift
