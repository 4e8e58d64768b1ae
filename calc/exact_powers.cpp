#include "exact_powers.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

// The error-free transformations below need every product and sum rounded
// on its own: calc/ is built with -ffp-contract=off, so that no compiler fuses
// a product and a sum into one operation.

namespace tempolift {
namespace {

// hi + lo, with |lo| at most half a unit in the last place of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

constexpr DoubleDouble quick_two_sum(double a, double b)  // |a| >= |b|
{
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

constexpr DoubleDouble two_sum(double a, double b)
{
    const double sum = a + b;
    const double b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// Halves of 26 bits each, whose products are exact (Dekker).
constexpr DoubleDouble split(double a)
{
    const double scaled = 134217729.0 * a;  // 2^27 + 1
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

constexpr DoubleDouble two_product(double a, double b)
{
    const double product = a * b;
    const auto [a_hi, a_lo] = split(a);
    const auto [b_hi, b_lo] = split(b);
    return {product, ((a_hi * b_hi - product) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

constexpr DoubleDouble add(DoubleDouble a, DoubleDouble b)
{
    DoubleDouble sum = two_sum(a.hi, b.hi);
    const DoubleDouble low = two_sum(a.lo, b.lo);
    sum = quick_two_sum(sum.hi, sum.lo + low.hi);
    return quick_two_sum(sum.hi, sum.lo + low.lo);
}

constexpr DoubleDouble multiply(DoubleDouble a, DoubleDouble b)
{
    const DoubleDouble product = two_product(a.hi, b.hi);
    return quick_two_sum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble divide(DoubleDouble a, DoubleDouble b)
{
    const double first = a.hi / b.hi;
    const DoubleDouble remainder = add(a, multiply({-first, 0.0}, b));
    const double second = remainder.hi / b.hi;
    const DoubleDouble remainder2 = add(remainder, multiply({-second, 0.0}, b));
    return add(quick_two_sum(first, second), {remainder2.hi / b.hi, 0.0});
}

// ln 2 and 1 / ln 2 to 107 bits.
constexpr DoubleDouble ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr DoubleDouble inverse_ln2 = {0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56};

// The most terms of e^t's Taylor series that a sum takes.
constexpr int most_powers = 24;

// 1 / i!, for i up to most_powers.
constexpr auto inverse_factorials = [] {
    std::array<DoubleDouble, most_powers + 1> inverses{};
    inverses[0] = {1.0, 0.0};
    for (std::size_t k = 1; k < inverses.size(); ++k) {
        inverses[k] = divide(inverses[k - 1], {static_cast<double>(k), 0.0});
    }
    return inverses;
}();

// e^t by its Taylor series to the term t^24 / 24!, summed with Horner's
// scheme: for |t| up to ln 2 / 2, the tables of powers below.
constexpr DoubleDouble exp_series(DoubleDouble t)
{
    DoubleDouble sum = inverse_factorials[most_powers];
    for (std::size_t i = most_powers; i-- > 0;) {
        sum = add(multiply(sum, t), inverse_factorials[i]);
    }
    return sum;
}

// The tables below are worked out by the compiler, with the same rounded
// operations as at run time: a text report that needs two powers does not
// pay for ninety.

// e^t for |t| <= ln 2 / 128, to the term t^12 / 12!: the terms from
// t^5 / 5! on stay below 2^-44 of the sum, so plain doubles hold their sum
// to 2^-96 of it, and only the first five terms need double-double.
DoubleDouble exp_small(DoubleDouble t)
{
    constexpr int last_power = 12;
    constexpr int first_in_double = 5;
    static constexpr auto inverses = [] {
        std::array<double, last_power + 1> table{};
        double factorial = 1.0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            factorial *= i > 0 ? static_cast<double>(i) : 1.0;  // exact up to 18!
            table[i] = 1.0 / factorial;
        }
        return table;
    }();
    double tail = inverses[last_power];
    for (int i = last_power; i-- > first_in_double;) {
        tail = tail * t.hi + inverses[static_cast<std::size_t>(i)];
    }
    DoubleDouble sum = {tail, 0.0};
    for (std::size_t i = first_in_double; i-- > 0;) {
        sum = add(multiply(sum, t), inverse_factorials[i]);
    }
    return sum;
}

// 2^f for |f| <= 1/2, as 2^(j/64) * e^(r ln 2) with j whole and |r| <= 1/128:
// the series then needs 12 terms (the last below 2^-119) where |f ln 2| up
// to 0.35 needs 24 (below 2^-115). Both steps are exact: f * 64 scales, and
// r = f - j/64 keeps f's last place and is no larger than f.
constexpr int steps = 64;
constexpr auto fraction_powers = [] {
    std::array<DoubleDouble, steps + 1> table{};
    for (int j = -steps / 2; j <= steps / 2; ++j) {
        const double fraction = static_cast<double>(j) / steps;
        table[static_cast<std::size_t>(j + steps / 2)] = exp_series(multiply(ln2, {fraction, 0.0}));
    }
    return table;
}();

DoubleDouble exp2_fraction(double f)
{
    const double j = std::nearbyint(f * steps);
    const double r = f - j / steps;
    const DoubleDouble power = fraction_powers[static_cast<std::size_t>(static_cast<int>(j) + steps / 2)];
    return multiply(power, exp_small(multiply(ln2, {r, 0.0})));
}

// ln m for m in [0.7, 1.42], as 2 atanh(s) with s = (m - 1) / (m + 1):
// |s| <= 0.18, so each term is at most 0.03 of the one before.
DoubleDouble log_near_one(double m)
{
    const DoubleDouble s = divide({m - 1.0, 0.0}, two_sum(m, 1.0));  // m - 1 is exact here
    const DoubleDouble s_squared = multiply(s, s);
    DoubleDouble sum = s;
    DoubleDouble power = s;
    // Terms below 2^-110 of the first no longer change the sum.
    for (int i = 3; std::fabs(power.hi) > 0x1p-110 * std::fabs(s.hi); i += 2) {
        power = multiply(power, s_squared);
        sum = add(sum, divide(power, {static_cast<double>(i), 0.0}));
    }
    return add(sum, sum);
}

}  // namespace

double exact_exp2(double x)
{
    if (std::isnan(x) || std::isinf(x) || x >= 1024.0 || x < -1080.0) {
        return std::exp2(x);
    }
    // 2^x = 2^k * e^(f ln 2), with k whole and |f| <= 1/2; x - k is exact.
    const double k = std::nearbyint(x);
    const double f = x - k;
    const DoubleDouble power = exp2_fraction(f);
    // hi is the double nearest hi + lo; scaling it by 2^k is exact unless
    // the result is subnormal.
    return std::ldexp(power.hi, static_cast<int>(k));
}

double exact_exp2_twelfths(std::int64_t n)
{
    // Past 2^(12287/12) lies overflow, below 2^-1080 zero: left to exact_exp2.
    if (n > 12287 || n < -12960) {
        return exact_exp2(static_cast<double>(n) / 12.0);
    }
    constexpr int most = 11;
    // 2^y for y the double nearest r / 12, r = -11 .. 11, in double-double:
    // 2^k * e^((y - k) ln 2), with k whole and |y - k| <= 1/2.
    static constexpr auto powers = [] {
        std::array<DoubleDouble, 2 * most + 1> table{};
        for (int r = -most; r <= most; ++r) {
            const int k = r > 6 ? 1 : r < -6 ? -1 : 0;
            const double scale = k > 0 ? 2.0 : k < 0 ? 0.5 : 1.0;
            const DoubleDouble power = exp_series(multiply(ln2, {static_cast<double>(r) / 12.0 - k, 0.0}));
            table[static_cast<std::size_t>(r + most)] = {power.hi * scale, power.lo * scale};
        }
        return table;
    }();
    const std::int64_t q = n / 12;  // towards zero, so that r has n's sign
    const int r = static_cast<int>(n - 12 * q);
    const double x = static_cast<double>(n) / 12.0;
    const double y = static_cast<double>(r) / 12.0;
    // 2^x = 2^q * 2^y * 2^d, where d = (x - q) - y is tiny (within 2^-43)
    // and exact: x - q keeps the bits of x below its units, and y lies
    // within a factor of two of it (Sterbenz).
    const double d = (x - static_cast<double>(q)) - y;
    const DoubleDouble power = powers[static_cast<std::size_t>(r + most)];
    // 2^d = e^t = 1 + t + t^2 / 2 to 2^-130, and power * 2^d = hi + low, with
    // low within 2^-42 of hi. Rounding t, w and low and leaving out lo * w
    // err by less than 2^-92 in all.
    const double t = d * ln2.hi;
    const double w = t + 0.5 * t * t;
    const double low = power.hi * w + power.lo;
    const DoubleDouble sum = quick_two_sum(power.hi, low);
    // sum.hi is the double nearest the true power unless sum lies within
    // that error of a midpoint between two doubles: half a unit in the last
    // place, 2^-53 in [1, 2) and 2^-54 in [1/2, 1), where 2^y lies.
    const double half_unit = sum.hi >= 1.0 ? 0x1p-53 : 0x1p-54;
    if (std::fabs(std::fabs(sum.lo) - half_unit) < 0x1p-88) {
        return exact_exp2(x);
    }
    // Scaled as exact_exp2 scales its result: exactly, unless subnormal,
    // then rounded a second time just as it is there.
    return std::ldexp(sum.hi, static_cast<int>(q));
}

double exact_log2(double x)
{
    if (!(x > 0.0) || std::isinf(x)) {
        return std::log2(x);
    }
    // x = m * 2^e with m in [0.7, 1.42]: log2 x = e + ln m / ln 2.
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.7071067811865476) {
        m *= 2.0;
        e -= 1;
    }
    const DoubleDouble log2_m = multiply(log_near_one(m), inverse_ln2);
    return add({static_cast<double>(e), 0.0}, log2_m).hi;
}

}  // namespace tempolift
