// The formatters, the tempo input rule and the nearest-integer rule against
// the C library's own correctly rounded conversions in the "C" locale, on
// many random values from every region they can meet. The seed is fixed, so a
// failure shows the same values on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "calc/formats.hpp"
#include "calc/number_reader.hpp"
#include "calc/semitones.hpp"
#include "tests/support/reference_conversions.hpp"

namespace tempolift {
namespace {

using tempolift::testing::printf_fixed;
using tempolift::testing::strtod_whole;

constexpr std::uint64_t kSeed = 0x7e3b01f7;
constexpr int kRandomCases = 100'000;

using Limits = std::numeric_limits<double>;

// Every bit of a double, sign and NaN included, for failure messages and for
// comparing two doubles exactly.
std::string exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Counts the mismatches and reports only the first few, so that a broken rule
// does not bury the test output under a hundred thousand lines.
class Mismatches {
public:
    void check(const std::string& actual, const std::string& expected, const std::string& input)
    {
        if (actual != expected && ++count_ <= 10) {
            ADD_FAILURE() << "for " << input << ": got \"" << actual << "\", expected \"" << expected << '"';
        }
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

double nearest_double_to(const std::string& decimal_text)
{
    return *strtod_whole(decimal_text);
}

double on_or_next_to(std::mt19937_64& rng, double value)
{
    switch (rng() % 3) {
    case 0:
        return value;
    case 1:
        return std::nextafter(value, -Limits::infinity());
    default:
        return std::nextafter(value, Limits::infinity());
    }
}

// --- Formatters against snprintf("%.*f") -----------------------------------

// Doubles from every region a formatter can meet when it writes `decimals`
// places: the whole exponent range with the infinities and NaNs, subnormals,
// the sizes the program shows, and values on or next to a decimal tie, where
// a conversion that is not correctly rounded gives itself away.
double random_double(std::mt19937_64& rng, int decimals)
{
    const std::uint64_t bits = rng();
    const double sign = (bits >> 63) != 0 ? -1.0 : 1.0;
    const auto below = [&](std::uint64_t limit) { return std::uniform_int_distribution<std::uint64_t>(0, limit - 1)(rng); };
    switch (below(6)) {
    case 0:  // any bit pattern
        return std::bit_cast<double>(bits);
    case 1:  // subnormals and zeros
        return std::bit_cast<double>(bits & 0x800f'ffff'ffff'ffffULL);
    case 2:  // tempos, ratios and percentages, log-uniform from 1e-4 to 1e7
        return sign * std::pow(10.0, std::uniform_real_distribution<double>(-4.0, 7.0)(rng));
    case 3: {  // exact ties: odd multiples of 2^-(decimals + 1) end in a single 5 at decimals + 1
        const auto odd = static_cast<double>(2 * below(1ULL << 40) + 1);
        return sign * std::ldexp(odd, -(decimals + 1));
    }
    case 4:  // on or next to the double nearest a decimal tie: k and a half units of the last place
        return on_or_next_to(rng, sign * nearest_double_to(std::to_string(below(1ULL << 50)) + "5e-" +
                                                           std::to_string(decimals + 1)));
    default:  // on or next to a whole number of units of the last place, as the "00" of a tempo
        return on_or_next_to(rng, sign * nearest_double_to(std::to_string(below(1ULL << 30)) + "e-" +
                                                           std::to_string(decimals)));
    }
}

const double kSpecialValues[] = {
    0.0, -0.0, Limits::denorm_min(), -Limits::denorm_min(), Limits::min() - Limits::denorm_min(), Limits::min(),
    Limits::max(), -Limits::max(), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
    -Limits::quiet_NaN(), 0.005, std::nextafter(0.005, 0.0), -0.005, std::nextafter(-0.005, 0.0), 0.5, 1.5, 2.5,
    -2.5, 0.125, 0.375, 127.995, 128.005, 2.9999999, 1e22, 1e23, 4503599627370496.5,
};

std::string signed_text(const std::string& text)
{
    return text.front() == '-' ? text : '+' + text;
}

struct Formatter {
    const char* name;
    // The decimals to test with: those the formatter writes, or for fmt_fixed
    // and fmt_signed_fixed a range to draw from.
    int lowest_decimals;
    int highest_decimals;
    std::function<std::string(double, int)> actual;
    std::function<std::string(double, int)> expected;  // the documented rule over snprintf
};

const Formatter kFormatters[] = {
    {"fmt_fixed", 0, 17, fmt_fixed, printf_fixed},
    {"fmt_signed_fixed", 0, 17, fmt_signed_fixed,
     [](double value, int decimals) { return signed_text(printf_fixed(value, decimals)); }},
    {"fmt_ratio", 6, 6, [](double value, int) { return fmt_ratio(value); }, printf_fixed},
    {"fmt_pct", 2, 2, [](double value, int) { return fmt_pct(value); },
     [](double value, int) {
         return std::fabs(value) < 0.005 ? std::string("0.00%") : signed_text(printf_fixed(value, 2)) + '%';
     }},
    {"fmt_bpm", 2, 2, [](double value, int) { return fmt_bpm(value); },
     [](double value, int) {
         const std::string two_decimals = printf_fixed(value, 2);
         return two_decimals.ends_with("00") ? printf_fixed(value, 0) : two_decimals;
     }},
};

void PrintTo(const Formatter& formatter, std::ostream* out)
{
    *out << formatter.name;
}

class FormatterVsPrintf : public ::testing::TestWithParam<Formatter> {};

TEST_P(FormatterVsPrintf, AgreesOnSpecialAndRandomDoubles)
{
    const Formatter& f = GetParam();
    std::mt19937_64 rng(kSeed);
    std::uniform_int_distribution<int> decimals_range(f.lowest_decimals, f.highest_decimals);
    Mismatches mismatches;
    const auto check = [&](double value, int decimals) {
        mismatches.check(f.actual(value, decimals), f.expected(value, decimals),
                         exact(value) + " with " + std::to_string(decimals) + " decimals");
    };
    for (const double value : kSpecialValues) {
        for (int decimals = f.lowest_decimals; decimals <= f.highest_decimals; ++decimals) {
            check(value, decimals);
        }
    }
    for (int i = 0; i < kRandomCases; ++i) {
        const int decimals = decimals_range(rng);
        check(random_double(rng, decimals), decimals);
    }
    EXPECT_EQ(mismatches.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFormatter, FormatterVsPrintf, ::testing::ValuesIn(kFormatters),
                         [](const ::testing::TestParamInfo<Formatter>& param) { return std::string(param.param.name); });

TEST(FmtFixedVsPrintf, WritesTheWholeExactExpansion)
{
    // 1074 decimals hold every digit of the smallest subnormal, and the largest
    // double has 309 digits before the point.
    for (const double value : {Limits::denorm_min(), -Limits::min(), 0.1, -Limits::max()}) {
        for (const int decimals : {200, 1074, 1100}) {
            EXPECT_EQ(fmt_fixed(value, decimals), printf_fixed(value, decimals)) << exact(value);
        }
    }
}

// --- The tempo input rule against strtod -----------------------------------

std::string random_digits(std::mt19937_64& rng, std::size_t count)
{
    std::string digits(count, '0');
    for (char& digit : digits) {
        digit = static_cast<char>('0' + rng() % 10);
    }
    return digits;
}

// The exact decimal value halfway between a random positive double and the
// next one up, where reading it must round to the even neighbour; sometimes
// with a 1 appended, just past the tie.
std::string halfway_text(std::mt19937_64& rng)
{
    const double low = std::bit_cast<double>(rng() % std::bit_cast<std::uint64_t>(Limits::max()));
    const long double halfway = (static_cast<long double>(low) + std::nextafter(low, Limits::infinity())) / 2;
    char text[1024];
    // 800 significant digits hold the whole expansion of every such halfway point.
    std::snprintf(text, sizeof text, "%.800Le", halfway);
    std::string mantissa(text, std::strchr(text, 'e'));
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (rng() % 2 == 0) {
        mantissa += '1';
    }
    return mantissa + std::strchr(text, 'e');
}

// A random text that the tempo input rule accepts: white space around an
// optional sign and a number with a point or a comma, digits on either side or
// both, an optional exponent; sometimes the words for infinity and NaN.
std::string random_decimal_text(std::mt19937_64& rng)
{
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const auto white_space = [&] {
        std::string space;
        for (auto count = rng() % 3; count > 0; --count) {
            space += kWhiteSpace[rng() % kWhiteSpace.size()];
        }
        return space;
    };
    const auto digit_count = [&] {
        const std::size_t longest[] = {3, 20, 400};  // short, around the 17 that a double needs, very long
        return static_cast<std::size_t>(rng() % (longest[rng() % 3] + 1));
    };

    std::string number;
    switch (rng() % 16) {
    case 0: {
        const char* words[] = {"inf", "infinity", "nan"};
        number = words[rng() % 3];
        for (char& c : number) {
            c = rng() % 2 == 0 ? static_cast<char>(c - 'a' + 'A') : c;
        }
        break;
    }
    case 1:
    case 2:
        number = halfway_text(rng);
        break;
    default: {
        number = random_digits(rng, digit_count());
        if (rng() % 4 != 0 || number.empty()) {
            std::string fraction = random_digits(rng, digit_count());
            if (number.empty() && fraction.empty()) {
                fraction = random_digits(rng, 1 + rng() % 3);
            }
            number += '.' + fraction;
        }
        if (rng() % 2 == 0) {
            const char* signs[] = {"", "+", "-"};
            // Up to three digits reach beyond both ends of the double range; now
            // and then 24 go beyond every integer type as well.
            number += (rng() % 2 == 0 ? "e" : "E") + std::string(signs[rng() % 3]) +
                      random_digits(rng, 1 + rng() % (rng() % 8 == 0 ? 24 : 3));
        }
    }
    }
    if (rng() % 2 == 0) {
        std::replace(number.begin(), number.end(), '.', ',');
    }
    const char* signs[] = {"", "+", "-"};
    return white_space() + signs[rng() % 3] + number + white_space();
}

TEST(ParseDecimalVsStrtod, ReadsRandomNumbersToTheSameDouble)
{
    std::mt19937_64 rng(kSeed);
    Mismatches mismatches;
    for (int i = 0; i < kRandomCases; ++i) {
        const std::string text = random_decimal_text(rng);
        std::string with_points = text;
        std::replace(with_points.begin(), with_points.end(), ',', '.');
        const std::optional<double> reference = strtod_whole(with_points);
        ASSERT_TRUE(reference) << "not a number to strtod: \"" << text << '"';
        std::string actual;
        try {
            actual = exact(parse_decimal(text));
        } catch (const std::exception& error) {
            actual = error.what();
        }
        mismatches.check(actual, exact(*reference), '"' + text + '"');
    }
    EXPECT_EQ(mismatches.count(), 0);
}

// --- The nearest-integer rule against std::nearbyint ----------------------

TEST(RoundHalfEvenVsNearbyint, ExactHalvesAcrossEveryTransposeAndFineValue)
{
    // Every finite distance between two tempos lies between these; the fine
    // values (within -64..64) lie inside too.
    const double lowest = semitones_between(1.0, Limits::denorm_min());
    const double highest = semitones_between(1.0, Limits::max());
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    Mismatches mismatches;
    int cases = 0;
    for (double whole = std::floor(lowest); whole <= std::ceil(highest); ++whole) {
        const double half = whole + 0.5;
        for (const double x : {std::nextafter(half, -Limits::infinity()), half, std::nextafter(half, Limits::infinity())}) {
            mismatches.check(std::to_string(round_half_even(x)), std::to_string(static_cast<std::int64_t>(std::nearbyint(x))),
                             exact(x));
            ++cases;
        }
        const std::int64_t rounded = round_half_even(half);
        EXPECT_EQ(rounded % 2, 0) << exact(half);
        EXPECT_EQ(std::fabs(half - static_cast<double>(rounded)), 0.5) << exact(half);
    }
    EXPECT_GT(cases, 3 * 25'000);
    EXPECT_EQ(mismatches.count(), 0);
}

}  // namespace
}  // namespace tempolift
