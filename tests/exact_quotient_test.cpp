// The one rounding of a quotient of whole numbers of any size, held against
// references that round once too: the processor's division of two doubles
// that hold their numbers exactly, and the C library's reading of a decimal
// number for a power of ten below.
#include "calc/exact_quotient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/support/reference_conversions.hpp"

namespace tempolift {
namespace {

Natural power_of_two(int exponent)
{
    Natural power(1);
    for (; exponent >= 32; exponent -= 32) {
        power *= Natural(std::uint64_t{1} << 32);
    }
    power *= Natural(std::uint64_t{1} << exponent);
    return power;
}

Natural times(Natural number, std::uint64_t factor)
{
    number *= Natural(factor);
    return number;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLeast = std::numeric_limits<double>::denorm_min();

TEST(NearestQuotient, RoundsHalfwayToEvenAndAnythingAboveHalfwayUp)
{
    const struct {
        const char* what;
        Natural numerator;
        Natural denominator;
        double quotient;
    } cases[] = {
        {"16 beats in 7.5 s", Natural(9600), Natural(75), 128.0},
        {"a third", Natural(1), Natural(3), 1.0 / 3.0},
        {"(2^53 + 1) / 1, halfway, to the even", Natural((std::uint64_t{1} << 53) + 1), Natural(1), 0x1p53},
        {"(2^53 + 3) / 1, halfway, up to the even", Natural((std::uint64_t{1} << 53) + 3), Natural(1), 0x1p53 + 4},
        {"(2^54 + 2) / 2, halfway", Natural((std::uint64_t{1} << 54) + 2), Natural(2), 0x1p53},
        {"just above halfway", Natural(((std::uint64_t{1} << 53) + 1) * 3 + 1), Natural(3), 0x1p53 + 2},
        {"just below halfway", Natural(((std::uint64_t{1} << 53) + 1) * 3 - 1), Natural(3), 0x1p53},
        {"zero", Natural(), Natural(7), 0.0},
        {"the largest double", times(power_of_two(971), (std::uint64_t{1} << 53) - 1), Natural(1), kMax},
        {"halfway past the largest: infinite", times(power_of_two(970), (std::uint64_t{1} << 54) - 1), Natural(1),
         kInf},
        {"2^1024", power_of_two(1024), Natural(1), kInf},
        {"the least subnormal", Natural(1), power_of_two(1074), kLeast},
        {"half the least subnormal, to the even zero", Natural(1), power_of_two(1075), 0.0},
        {"three quarters of it", Natural(3), power_of_two(1076), kLeast},
        {"just above half of it", Natural((std::uint64_t{1} << 60) + 1), power_of_two(1135), kLeast},
        {"far below", Natural(1), power_of_two(1200), 0.0},
        {"a subnormal halfway between two", Natural(3), power_of_two(1075), 2 * kLeast},
        {"the least normal", Natural(1), power_of_two(1022), 0x1p-1022},
    };
    for (const auto& c : cases) {
        const double quotient = nearest_quotient(c.numerator, c.denominator);
        EXPECT_EQ(quotient, c.quotient) << c.what;
        EXPECT_EQ(std::signbit(quotient), false) << c.what;
    }
}

TEST(NearestQuotient, AsTheDivisionOfTwoExactDoubles)
{
    // Below 2^53 both numbers are doubles, and IEEE division rounds once.
    std::mt19937_64 random(38);
    for (int i = 0; i < 20000; ++i) {
        const int numerator_bits = static_cast<int>(random() % 53) + 1;
        const int denominator_bits = static_cast<int>(random() % 53) + 1;
        const std::uint64_t numerator = random() >> (64 - numerator_bits);
        const std::uint64_t denominator = (random() >> (64 - denominator_bits)) | 1;
        EXPECT_EQ(nearest_quotient(Natural(numerator), Natural(denominator)),
                  static_cast<double>(numerator) / static_cast<double>(denominator))
            << numerator << " / " << denominator;
    }
}

TEST(NearestQuotient, AsTheDecimalNumberItIsOverAPowerOfTen)
{
    // digits / 10^k is the decimal number digits × 10^-k, which strtod reads
    // with one rounding, to any number of digits.
    std::mt19937_64 random(128);
    for (int i = 0; i < 3000; ++i) {
        std::string digits(1 + random() % 120, '0');
        for (char& digit : digits) {
            digit = static_cast<char>('0' + random() % 10);
        }
        digits.front() = static_cast<char>('1' + random() % 9);
        const auto power = static_cast<std::int64_t>(random() % 460);
        Natural denominator(1);
        denominator.scale_by_power_of_ten(power);
        const std::string decimal = digits + "e-" + std::to_string(power);
        const auto reference = testing::strtod_whole(decimal);
        ASSERT_TRUE(reference.has_value()) << decimal;
        EXPECT_EQ(nearest_quotient(Natural::from_digits(digits), denominator), *reference) << decimal;
    }
}

TEST(Natural, ReadsDigitsAndCountsItsBits)
{
    const struct {
        const char* digits;
        std::int64_t bits;
    } cases[] = {
        {"", 0}, {"0", 0}, {"000", 0}, {"1", 1}, {"255", 8}, {"256", 9}, {"4294967295", 32}, {"4294967296", 33},
        {"18446744073709551615", 64}, {"18446744073709551616", 65}, {"1000000000", 30}, {"999999999999999999", 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Natural::from_digits(c.digits).bit_length(), c.bits) << c.digits;
    }
    Natural product = Natural::from_digits("18446744073709551616");  // 2^64
    product *= Natural::from_digits("340282366920938463463374607431768211456");  // 2^128
    EXPECT_EQ(product.bit_length(), 193);
    EXPECT_TRUE((Natural(5) *= Natural()).is_zero());
    EXPECT_EQ(Natural(1).scale_by_power_of_ten(30).bit_length(), 100);  // 2^99 < 10^30 < 2^100
}

}  // namespace
}  // namespace tempolift
