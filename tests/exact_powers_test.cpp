// 2^x and log2 x against libquadmath's 113-bit exp2q and log2q rounded to a
// double: on every shift of the table, on the exponents a comparison meets,
// and on random doubles from the whole range. Subnormal results are left
// out: they are rounded twice, on purpose.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "calc/exact_powers.hpp"

namespace tempolift {
namespace {

using Limits = std::numeric_limits<double>;

std::string exact(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

double reference_exp2(double x)
{
    return static_cast<double>(exp2q(static_cast<__float128>(x)));
}

double reference_log2(double x)
{
    return static_cast<double>(log2q(static_cast<__float128>(x)));
}

class Mismatches {
public:
    void check(double actual, double expected, const std::string& input)
    {
        if (std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected) && ++count_ <= 10) {
            ADD_FAILURE() << "for " << input << ": got " << exact(actual) << ", expected " << exact(expected);
        }
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

TEST(ExactExp2, IsTheNearestDoubleForEveryShiftOfTheTable)
{
    // 2^(11/12) lies 0.002 units of the last place from a midpoint; musl's
    // pow rounds it up.
    EXPECT_EQ(exact(exact_exp2(11.0 / 12.0)), "0x1.e3437e7101343p+0");
    Mismatches mismatches;
    for (int n = -12264; n <= 12287; ++n) {  // 2^(-12265/12) is subnormal
        const double x = n / 12.0;
        mismatches.check(exact_exp2(x), reference_exp2(x), "n = " + std::to_string(n));
    }
    EXPECT_EQ(mismatches.count(), 0);
}

// The shift table's path gives, bit for bit, what exact_exp2 gives for
// n / 12.0: on every shift whose ratio is finite and not zero, subnormal ones
// included, and past both ends, where it hands over to exact_exp2. The
// rounding of n / 12.0 is no detail: the nearest double to 2^(n/12) itself
// differs from it for n = 8 already, and for most shifts past 1000.
TEST(ExactExp2Twelfths, IsExactExp2OfTheQuotientForEveryShift)
{
    Mismatches mismatches;
    for (std::int64_t n = -12990; n <= 12300; ++n) {
        mismatches.check(exact_exp2_twelfths(n), exact_exp2(static_cast<double>(n) / 12.0), "n = " + std::to_string(n));
    }
    for (const std::int64_t n : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1} << 40,
                                 std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max()}) {
        mismatches.check(exact_exp2_twelfths(n), exact_exp2(static_cast<double>(n) / 12.0), "n = " + std::to_string(n));
    }
    EXPECT_EQ(mismatches.count(), 0);
    EXPECT_EQ(exact(exact_exp2_twelfths(-12899)), "0x0.0000000000001p-1022");  // the least subnormal
    EXPECT_EQ(exact(exact_exp2_twelfths(-12900)), "0x0p+0");  // 2^-1075, a tie, goes to the even zero
    EXPECT_EQ(exact_exp2_twelfths(12288), Limits::infinity());
}

TEST(ExactExp2, IsTheNearestDoubleForRandomExponents)
{
    std::mt19937_64 rng(0x2e8f);
    Mismatches mismatches;
    for (int i = 0; i < 200'000; ++i) {
        double x = 0.0;
        if (i % 2 == 0) {  // a transpose and a fine value in 128ths or 100ths, over 12
            const auto transpose = static_cast<double>(static_cast<std::int64_t>(rng() % 24'000) - 12'000);
            const double unit = i % 4 == 0 ? 128.0 : 100.0;
            x = (transpose + static_cast<double>(static_cast<std::int64_t>(rng() % 128) - 64) / unit) / 12.0;
        } else {
            x = std::uniform_real_distribution<double>(-1022.0, 1024.0)(rng);
        }
        mismatches.check(exact_exp2(x), reference_exp2(x), exact(x));
    }
    EXPECT_EQ(mismatches.count(), 0);
}

TEST(ExactLog2, IsTheNearestDoubleForRandomPositiveDoubles)
{
    std::mt19937_64 rng(0x1092);
    Mismatches mismatches;
    const auto check = [&](double x) { mismatches.check(exact_log2(x), reference_log2(x), exact(x)); };
    for (int i = 0; i < 200'000; ++i) {
        // Finite and positive, any exponent, subnormals included.
        check(std::bit_cast<double>(1 + rng() % std::bit_cast<std::uint64_t>(Limits::max())));
        // Near 1, where log2 is near 0 and needs its digits from far down.
        check(std::nextafter(1.0, 2.0 * static_cast<double>(i % 2)) + static_cast<double>(i % 1000) * 0x1p-52);
    }
    for (int e = -1074; e <= 1023; ++e) {
        check(std::ldexp(1.0, e));
    }
    EXPECT_EQ(mismatches.count(), 0);
}

TEST(ExactPowers, SpecialValuesAreTheCLibrarys)
{
    for (const double x : {0.0, -0.0, 1024.0, -1100.0, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()}) {
        EXPECT_EQ(exact(exact_exp2(x)), exact(std::exp2(x))) << x;
    }
    for (const double x : {0.0, -0.0, -1.0, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), 1.0}) {
        EXPECT_EQ(exact(exact_log2(x)), exact(std::log2(x))) << x;
    }
}

}  // namespace
}  // namespace tempolift
