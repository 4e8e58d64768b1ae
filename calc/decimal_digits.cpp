#include "decimal_digits.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tempolift {
namespace {

// The number 0.d1 d2 d3 … × 10^point, its digits kept in decimal and
// multiplied or divided by powers of two in place, until its integer part
// is the double's significand: the rounding is then read off the digits
// that follow, exactly. A halfway point between two doubles has at most 767
// significant digits, so 800 tell every rounding; past them, all that
// matters is whether a digit was not zero.
struct Decimal {
    static constexpr int most_digits = 800;
    // A left shift writes its new leading digits ahead of the old ones:
    // 2^60 has 19 digits.
    std::array<std::uint8_t, most_digits + 19> digits{};
    int count = 0;
    int point = 0;
    bool truncated = false;  // a digit past the kept ones was not zero
};

// 60 bits, so that a digit shifted left plus the carry stays below 2^64.
constexpr int widest_shift = 60;

void drop_trailing_zeros(Decimal& d)
{
    while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == 0) {
        --d.count;
    }
    if (d.count == 0) {
        d.point = 0;
    }
}

// d × 2^k, 0 < k <= widest_shift. The product is written from its last digit
// up, 19 places ahead of the digits it reads, then moved to the front.
void shift_left(Decimal& d, int k)
{
    int write = d.count + 19;
    std::uint64_t carry = 0;
    for (int read = d.count - 1; read >= 0; --read) {
        carry += std::uint64_t{d.digits[static_cast<std::size_t>(read)]} << k;
        d.digits[static_cast<std::size_t>(--write)] = static_cast<std::uint8_t>(carry % 10);
        carry /= 10;
    }
    while (carry > 0) {
        d.digits[static_cast<std::size_t>(--write)] = static_cast<std::uint8_t>(carry % 10);
        carry /= 10;
    }
    const int added = 19 - write;
    const int count = d.count + added;
    std::memmove(d.digits.data(), d.digits.data() + write, static_cast<std::size_t>(count));
    d.count = count;
    d.point += added;
    for (; d.count > Decimal::most_digits; --d.count) {
        d.truncated = d.truncated || d.digits[static_cast<std::size_t>(d.count - 1)] != 0;
    }
    drop_trailing_zeros(d);
}

// d / 2^k, 0 < k <= widest_shift: long division, which writes each digit of
// the quotient behind the digits it has read.
void shift_right(Decimal& d, int k)
{
    int read = 0;
    int write = 0;
    std::uint64_t remainder = 0;
    // The leading digits, until they hold 2^k.
    for (; (remainder >> k) == 0; ++read) {
        if (read >= d.count) {
            if (remainder == 0) {
                d.count = 0;
                return;
            }
            while ((remainder >> k) == 0) {
                remainder *= 10;
                ++read;
            }
            break;
        }
        remainder = remainder * 10 + d.digits[static_cast<std::size_t>(read)];
    }
    d.point -= read - 1;
    const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
    for (; read < d.count; ++read) {
        const std::uint8_t next = d.digits[static_cast<std::size_t>(read)];
        d.digits[static_cast<std::size_t>(write++)] = static_cast<std::uint8_t>(remainder >> k);
        remainder = (remainder & mask) * 10 + next;
    }
    while (remainder > 0) {
        const auto digit = static_cast<std::uint8_t>(remainder >> k);
        if (write < Decimal::most_digits) {
            d.digits[static_cast<std::size_t>(write++)] = digit;
        } else if (digit != 0) {
            d.truncated = true;
        }
        remainder = (remainder & mask) * 10;
    }
    d.count = write;
    drop_trailing_zeros(d);
}

// d × 2^k for any k.
void shift(Decimal& d, int k)
{
    for (; k > 0; k -= std::min(k, widest_shift)) {
        shift_left(d, std::min(k, widest_shift));
    }
    for (; k < 0; k += std::min(-k, widest_shift)) {
        shift_right(d, std::min(-k, widest_shift));
    }
}

// Whether d rounds up to the next whole number, ties to even.
bool rounds_up(const Decimal& d)
{
    const int first_decimal = d.point;
    if (first_decimal < 0 || first_decimal >= d.count) {
        return false;
    }
    const std::uint8_t digit = d.digits[static_cast<std::size_t>(first_decimal)];
    if (digit == 5 && first_decimal + 1 == d.count && !d.truncated) {
        return first_decimal > 0 && d.digits[static_cast<std::size_t>(first_decimal - 1)] % 2 != 0;
    }
    return digit >= 5;
}

// d rounded to a whole number, d below 2^54.
std::uint64_t rounded_whole(const Decimal& d)
{
    std::uint64_t whole = 0;
    for (int i = 0; i < d.point; ++i) {
        whole = whole * 10 + (i < d.count ? d.digits[static_cast<std::size_t>(i)] : 0);
    }
    return whole + (rounds_up(d) ? 1 : 0);
}

constexpr int significand_bits = 52;
constexpr int exponent_bias = 1023;

// The bits of the double nearest to d, d not zero; false when it overflows.
bool nearest_double(Decimal& d, std::uint64_t& bits)
{
    // 10^311 is beyond the largest double, 10^-331 below half the smallest.
    if (d.point > 310) {
        return false;
    }
    if (d.point < -330) {
        bits = 0;
        return true;
    }
    // Into [1/2, 1) by powers of two, counted in exponent, in steps that keep
    // the digits' count in check: 2^steps[p] passes 10^p.
    constexpr std::array<int, 9> steps = {1, 3, 6, 9, 13, 16, 19, 23, 26};
    const auto step = [&](int p) { return p < static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(p)] : 27; };
    int exponent = 0;
    while (d.point > 0) {
        const int k = step(d.point);
        shift(d, -k);
        exponent += k;
    }
    while (d.point < 0 || (d.point == 0 && d.digits[0] < 5)) {
        const int k = step(-d.point);
        shift(d, k);
        exponent -= k;
    }
    // A double's significand is in [1, 2).
    --exponent;
    // Below the smallest normal exponent, fewer bits are the significand's.
    if (exponent < 1 - exponent_bias) {
        const int k = 1 - exponent_bias - exponent;
        shift(d, -k);
        exponent += k;
    }
    if (exponent + exponent_bias >= 0x7ff) {
        return false;
    }
    shift(d, significand_bits + 1);
    std::uint64_t significand = rounded_whole(d);
    if (significand == std::uint64_t{2} << significand_bits) {
        significand >>= 1;
        if (++exponent + exponent_bias >= 0x7ff) {
            return false;
        }
    }
    const std::uint64_t implicit_bit = std::uint64_t{1} << significand_bits;
    const int biased = (significand & implicit_bit) != 0 ? exponent + exponent_bias : 0;
    bits = (significand & (implicit_bit - 1)) | (static_cast<std::uint64_t>(biased) << significand_bits);
    return true;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::from_chars_result exact_decimal_from_chars(const char* first, const char* last, double& value)
{
    Decimal d;
    const char* p = first;
    bool any_digit = false;
    bool after_point = false;
    for (; p != last; ++p) {
        if (*p == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (!is_digit(*p)) {
            break;
        }
        any_digit = true;
        const auto digit = static_cast<std::uint8_t>(*p - '0');
        if (d.count == 0 && digit == 0) {
            d.point -= after_point ? 1 : 0;
            continue;
        }
        d.point += after_point ? 0 : 1;
        if (d.count < Decimal::most_digits) {
            d.digits[static_cast<std::size_t>(d.count++)] = digit;
        } else {
            d.truncated = d.truncated || digit != 0;
        }
    }
    if (!any_digit) {
        return {first, std::errc::invalid_argument};
    }
    // An exponent counts only with a digit; past 10^6 it changes nothing.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* digits = p + 1;
        const bool negative = digits != last && *digits == '-';
        digits += digits != last && (*digits == '-' || *digits == '+') ? 1 : 0;
        if (digits != last && is_digit(*digits)) {
            int exponent = 0;
            for (p = digits; p != last && is_digit(*p); ++p) {
                exponent = exponent < 1000000 ? exponent * 10 + (*p - '0') : exponent;
            }
            if (d.count > 0) {
                d.point += negative ? -exponent : exponent;
            }
        }
    }
    drop_trailing_zeros(d);
    if (d.count == 0) {
        value = 0.0;
        return {p, std::errc{}};
    }
    std::uint64_t bits = 0;
    if (!nearest_double(d, bits) || bits == 0) {
        return {p, std::errc::result_out_of_range};
    }
    std::memcpy(&value, &bits, sizeof value);  // std::bit_cast, which the WebAssembly build's library lacks
    return {p, std::errc{}};
}

}  // namespace tempolift
