// The fixed-point texts of the WebAssembly build, whose library lacks
// std::to_chars, held against it: the whole numbers and those that round to
// zero at every binary exponent they have, in the widest shift tables and
// among random doubles; every double; and the edges of the caller's range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/double_conversions.hpp"
#include "calc/fixed_digits.hpp"
#include "calc/semitones.hpp"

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

Written exact(std::size_t room, double value, int decimals)
{
    return write_into(room, value, decimals, exact_fixed_to_chars);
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

TEST(ExactFixedToChars, FillsTheRangeToTheLastByteAndRefusesOneByteLess)
{
    // The widest texts: 309 integer digits, 1074 decimals.
    for (const double value : {0.0, -1.5, 128.0, 0.125, -Limits::max(), Limits::denorm_min(), Limits::infinity(),
                               -Limits::quiet_NaN()}) {
        for (const int decimals : {0, 2, 6, 200, 1074}) {
            const std::size_t length = standard(2000, value, decimals).text.size();
            for (const std::size_t room : {std::size_t{0}, length - 1, length, length + 1, std::size_t{2000}}) {
                EXPECT_EQ(exact(room, value, decimals), standard(room, value, decimals))
                    << value << " with " << decimals << " decimals in " << room << " bytes";
            }
        }
    }
}

TEST(ExactFixedToChars, WritesRandomDoublesAsToCharsDoes)
{
    // Random bits (mostly tiny or huge), then numbers of the size tempos and
    // ratios have, whose last decimals the rounding decides.
    std::mt19937_64 rng(0x5eed);
    std::uniform_real_distribution<double> tempo(-2000.0, 2000.0);
    for (int i = 0; i < 200'000; ++i) {
        const double value = i % 2 == 0 ? std::bit_cast<double>(rng()) : tempo(rng);
        const int decimals = static_cast<int>(rng() % 20);
        ASSERT_EQ(exact(wide, value, decimals), standard(wide, value, decimals)) << std::hexfloat << value;
    }
}

TEST(ExactFixedToChars, RoundsTiesToEvenAndWritesEveryDecimalOfTheExactValue)
{
    // Exact halves at the last decimal kept (ties to even: 0.125 -> 0.12,
    // 0.375 -> 0.38), values a unit above and below them, a half with one
    // more bit 2^-4 below it (2.5625, not a tie: the division by 2^51 leaves
    // that bit at the top of its third 16-bit step), and subnormals and small
    // fractions with every decimal up to their exact expansion and past it.
    const double values[] = {0.125, 0.375, 2.5, 3.5, -0.5, 1.5, 2.5625, std::nextafter(0.125, 1.0),
                             std::nextafter(0.125, 0.0), 0.1, 1e-5, 5e-324, 2.2250738585072014e-308,
                             std::ldexp(1.0, -1074) * 3, 1e15 + 0.5, 4503599627370495.5};
    for (const double value : values) {
        for (const int decimals : {0, 1, 2, 3, 6, 17, 18, 19, 60, 1073, 1074, 1080}) {
            EXPECT_EQ(exact(2000, value, decimals), standard(2000, value, decimals))
                << std::hexfloat << value << " with " << decimals << " decimals";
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
