// The texts of the doubles too large for a fraction and of those that round
// to zero, held against std::to_chars: every binary exponent they have, the
// numbers of the widest shift tables, random doubles, and the edges of the
// caller's range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/double_conversions.hpp"
#include "calc/semitones.hpp"
#include "calc/whole_double_digits.hpp"

namespace tempolift {
namespace {

using Limits = std::numeric_limits<double>;

struct Written {
    std::errc ec;
    std::string text;  // what was written, up to the returned end
    bool operator==(const Written&) const = default;
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << static_cast<int>(written.ec) << " \"" << written.text << '"';
}

template <typename Conversion>
Written write_into(std::size_t room, double value, int decimals, Conversion conversion)
{
    std::vector<char> buffer(room + 1, '#');
    const auto [end, ec] = conversion(buffer.data(), buffer.data() + room, value, decimals);
    EXPECT_EQ(buffer[room], '#') << "wrote past the end of the range";
    return {ec, ec == std::errc{} ? std::string(buffer.data(), end) : std::string()};
}

Written standard(std::size_t room, double value, int decimals)
{
    return write_into(room, value, decimals, [](char* first, char* last, double v, int d) {
        return std::to_chars(first, last, v, std::chars_format::fixed, d);
    });
}

Written whole(std::size_t room, double value, int decimals)
{
    return write_into(room, value, decimals, whole_double_to_chars);
}

// Room for every whole double with the decimals the tests ask for.
constexpr std::size_t wide = 400;

// Both signs, with the decimals of the formats (none, a percentage's, a ratio's) and more.
void expect_as_to_chars(double magnitude)
{
    for (const double value : {magnitude, -magnitude}) {
        for (const int decimals : {0, 2, 6, 40}) {
            ASSERT_EQ(whole(wide, value, decimals), standard(wide, value, decimals))
                << std::hexfloat << value << " with " << decimals << " decimals";
        }
    }
}

TEST(WholeDoubleToChars, WritesEveryBinaryExponentAsToCharsDoes)
{
    // The smallest and the largest significand of each exponent, the one
    // that carries into a new limb most often, and random ones.
    std::mt19937_64 rng(0x3b9aca00);
    for (int exponent = 53; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        expect_as_to_chars(power);
        expect_as_to_chars(std::nextafter(2 * power, 0.0));
        for (int i = 0; i < 40; ++i) {
            const std::uint64_t fraction = rng() >> 12;
            expect_as_to_chars(std::bit_cast<double>(std::bit_cast<std::uint64_t>(power) | fraction));
        }
    }
}

TEST(WholeDoubleToChars, WritesTheWholeNumbersBelow2To53AsToCharsDoes)
{
    // Each side of every limb's edge (10^8), every power of two, and random ones.
    std::mt19937_64 rng(0x5eed);
    std::vector<double> wholes = {1, 99'999'999, 100'000'000, 100'000'001, 9'007'199'254'740'991};
    for (int exponent = 0; exponent < 53; ++exponent) {
        wholes.push_back(std::ldexp(1.0, exponent));
        wholes.push_back(std::ldexp(1.0, exponent) - 1);
        wholes.push_back(static_cast<double>(rng() >> (64 - 53 + exponent % 53)));
    }
    for (const double whole : wholes) {
        expect_as_to_chars(whole);
    }
}

TEST(WholeDoubleToChars, WritesZeroForEveryBinaryExponentThatRoundsToItAsToCharsDoes)
{
    for (int exponent = -1074; exponent < -64; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        for (const double value : {power, -power, std::nextafter(2 * power, 0.0), -std::nextafter(2 * power, 0.0)}) {
            for (int decimals = 0; decimals <= most_decimals_rounded_to_zero; ++decimals) {
                ASSERT_EQ(whole(wide, value, decimals), standard(wide, value, decimals))
                    << std::hexfloat << value << " with " << decimals << " decimals";
            }
        }
    }
    for (const double zero : {0.0, -0.0}) {
        for (const int decimals : {0, 1, 18}) {
            EXPECT_EQ(whole(wide, zero, decimals), standard(wide, zero, decimals)) << zero << " with " << decimals;
        }
    }
}

TEST(WholeDoubleToChars, WritesTheWidestTablesAsToCharsDoes)
{
    for (const auto& [base, span] : {std::pair{128.0, 12287}, {1.0, 12287}, {999.99, 12200}, {1e-300, 12287},
                                     {1e300, 260}}) {
        for (const ShiftRow& row : compute_rows_in_order(base, span)) {
            for (const double value : {row.ratio, row.pct, row.bpm}) {
                for (const int decimals : {0, 2, 6}) {
                    if (takes_whole_digits(value, decimals)) {
                        ASSERT_EQ(whole(wide, value, decimals), standard(wide, value, decimals))
                            << std::hexfloat << value << " with " << decimals << " decimals";
                    }
                }
            }
        }
    }
}

TEST(WholeDoubleToChars, WritesRandomDoublesAsToCharsDoes)
{
    std::mt19937_64 rng(0x5f5e100);
    for (int found = 0; found < 50'000;) {
        const double value = std::bit_cast<double>(rng());
        if (std::fabs(value) >= smallest_whole_only && std::isfinite(value)) {
            expect_as_to_chars(std::fabs(value));
            ++found;
        }
    }
}

TEST(WholeDoubleToChars, FillsTheRangeToTheLastByteAndRefusesOneByteLess)
{
    for (const double value : {0x1p53, -0x1p53, 1e300, -Limits::max(), 0.0, -1e-300}) {
        for (const int decimals : {0, 1, 6}) {
            const std::size_t length = standard(wide, value, decimals).text.size();
            for (const std::size_t room : {std::size_t{0}, length - 1, length, length + 1}) {
                EXPECT_EQ(whole(room, value, decimals), standard(room, value, decimals))
                    << value << " with " << decimals << " decimals in " << room << " bytes";
            }
        }
    }
}

TEST(FixedToChars, GivesTheWholeDigitsTheLargeAndTheTinyDoublesAndToCharsTheRest)
{
    // On both sides of 2^53 and of 2^-64, whole numbers below 2^53 and
    // fractions, and the values the whole digits must not take; 18 decimals
    // and more on either side of the last that round the tiny ones to zero.
    for (const double value : {0x1p53, std::nextafter(0x1p53, 0.0), 0x1p53 + 2, -0x1p53, -std::nextafter(0x1p53, 0.0),
                               Limits::max(), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), 0.0, -0.0,
                               0x1p-64, std::nextafter(0x1p-64, 0.0), -std::nextafter(0x1p-64, 0.0), 0x1.ffffp-64,
                               5e-19, 4.9999e-19, Limits::denorm_min(), -100.0, 0.5, 99'999'999.5, 0x1p52 + 0.5}) {
        for (const int decimals : {0, 2, 6, 18, 19, 20}) {
            const auto convert = [](char* first, char* last, double v, int d) {
                return fixed_to_chars(first, last, v, d);
            };
            EXPECT_EQ(write_into(wide, value, decimals, convert), standard(wide, value, decimals))
                << value << " with " << decimals << " decimals";
        }
    }
}

}  // namespace
}  // namespace tempolift
