// The WebAssembly build's reader of decimal numbers, held against
// std::from_chars: the same double, the same characters read and the same
// error, for the edges of the range, every kind of rounding (just below,
// at and just above the halfway points between two doubles, to a thousand
// digits), and random doubles written in every form.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "calc/decimal_digits.hpp"

namespace tempolift {
namespace {

struct Read {
    std::errc ec;
    std::size_t used;    // characters read
    std::uint64_t bits;  // the value's, or the untouched variable's
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out)
{
    *out << static_cast<int>(read.ec) << ", " << read.used << " characters, bits " << std::hex << read.bits;
}

template <typename Conversion>
Read read_with(std::string_view text, Conversion conversion)
{
    double value = -7.0;  // from_chars leaves it as it is on a failure
    const auto [end, ec] = conversion(text.data(), text.data() + text.size(), value);
    return {ec, static_cast<std::size_t>(end - text.data()), std::bit_cast<std::uint64_t>(value)};
}

Read standard_read(std::string_view text)
{
    return read_with(text, [](const char* first, const char* last, double& value) {
        return std::from_chars(first, last, value);
    });
}

void expect_read_as_from_chars_does(std::string_view text)
{
    EXPECT_EQ(read_with(text, exact_decimal_from_chars), standard_read(text)) << '"' << text << '"';
}

template <typename Number, typename... Format>
std::string written(Number value, Format... format)
{
    char buffer[2000];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buffer, end);
}

TEST(ExactDecimalFromChars, ReadsAndFailsAsFromCharsDoes)
{
    const char* const texts[] = {
        "128", "0", "0.000", ".5", "5.", "12.5e3", "172,5", "1.2.3",
        "00012.500", "000.000123", "0.1", "3.14159265358979323846264338327950288",
        "1e400", "1e-400", "0e999999", "1e99999999999999999999", "1e-99999999999999999999",
        "0.000000000000000000000000000001e330",                       // the exponent and the zeros together
        "1.7976931348623157e308", "1.7976931348623159e308",           // the largest double, then past it
        "1.7976931348623158e308", "1.797693134862315807e308",         // below and above the overflow's edge
        "2.2250738585072014e-308", "4.9406564584124654e-324",         // the smallest normal, the smallest subnormal
        "2.2250738585072011e-308",                                     // the largest subnormal
        "2.4703282292062327e-324", "2.4703282292062328e-324",         // below and above half the smallest subnormal
        "9007199254740993", "9007199254740995",                       // halfway above 2^53: to even, down and up
        "9007199254740993.000000000000000000000000000001",
        "1e23", "8.589973e9", "123456789012345678901234567890",
        "12x", "1e", "1e+", "1e-x", "x", "", ".", ".e5", "e5",        // trailing text, no number at all
    };
    for (const std::string_view text : texts) {
        expect_read_as_from_chars_does(text);
    }
}

TEST(ExactDecimalFromChars, ReadsAThousandDigitsAsFromCharsDoes)
{
    // Past the 800 digits it keeps, a digit that is not zero still rounds up.
    const std::string ones(1000, '1');
    const std::string half = "0.5" + std::string(998, '0');
    for (const std::string& text :
         {ones, "0." + ones, ones + "e-700", "4503599627370496" + half.substr(1), "4503599627370497" + half.substr(1),
          "4503599627370496" + half.substr(1) + "1", "4503599627370497" + half.substr(1) + "1"}) {
        expect_read_as_from_chars_does(text);
    }
}

// Each side of the point halfway between a double and the next one up: the
// exact middle (long double holds it), that middle cut short (below it, as
// its last digit is not zero), and the middle with a 1 past its 800th digit.
TEST(ExactDecimalFromChars, RoundsAtAndAroundEveryKindOfHalfwayPointAsFromCharsDoes)
{
    static_assert(std::numeric_limits<long double>::digits >= 64);
    std::mt19937_64 rng(0x9e3779b9);
    for (int i = 0; i < 3000; ++i) {
        // Exponents of every range, subnormals and the largest doubles among them.
        const auto bits = rng() >> 1;
        const double lower = std::bit_cast<double>(bits % 0x7fefffffffffffffULL);
        const double upper = std::nextafter(lower, std::numeric_limits<double>::infinity());
        const long double middle = (static_cast<long double>(lower) + static_cast<long double>(upper)) / 2;
        const std::string exact = written(middle, std::chars_format::scientific, 1100);
        const std::size_t exponent = exact.find('e');
        std::string digits = exact.substr(0, exponent);
        digits.erase(digits.find_last_not_of('0') + 1);
        const std::string power = exact.substr(exponent);
        expect_read_as_from_chars_does(digits + power);
        expect_read_as_from_chars_does(digits.substr(0, digits.size() - 1) + power);
        expect_read_as_from_chars_does(digits + std::string(900, '0') + "1" + power);
    }
}

TEST(ExactDecimalFromChars, ReadsRandomDoublesInEveryFormAsFromCharsDoes)
{
    std::mt19937_64 rng(0x5eed);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::fabs(std::bit_cast<double>(rng()));
        if (!std::isfinite(value)) {
            continue;
        }
        expect_read_as_from_chars_does(written(value));
        expect_read_as_from_chars_does(written(value, std::chars_format::scientific, 16));
        expect_read_as_from_chars_does(written(value, std::chars_format::scientific, 25));
        expect_read_as_from_chars_does(written(value, std::chars_format::fixed));
    }
    // Tempos as they are typed: a few digits, a few decimals.
    std::uniform_int_distribution<std::int64_t> hundredths(1, 99999999);
    for (int i = 0; i < 20000; ++i) {
        const std::string whole = std::to_string(hundredths(rng));
        expect_read_as_from_chars_does(whole.substr(0, whole.size() / 2) + "." + whole.substr(whole.size() / 2));
    }
}

}  // namespace
}  // namespace tempolift
