#include "fixed_digits.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace tempolift {

namespace {

// Numbers in base 10^8, least significant limb first.
constexpr std::uint32_t limb_base = 100'000'000;
constexpr int limb_digits = 8;

// The table holds 2^(8k); the remaining factor 2^r, r < 8, goes with the
// significand, which stays below 2^60.
constexpr int exponent_step = 8;
// e runs from 1 (2^53) to 971 (the largest double, below 2^1024).
constexpr int largest_exponent = 1023 - 52;
constexpr int power_count = largest_exponent / exponent_step + 1;
// 2^1024 has 309 digits: 39 limbs.
constexpr int most_power_limbs = 39;

using Power = std::array<std::uint32_t, most_power_limbs>;

// power times 2^8, exactly.
constexpr void raise(Power& power, int& size)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint64_t t = (std::uint64_t{power[i]} << exponent_step) + carry;
        power[i] = static_cast<std::uint32_t>(t % limb_base);
        carry = t / limb_base;
    }
    if (carry != 0) {
        power[size++] = static_cast<std::uint32_t>(carry);
    }
}

constexpr int count_power_limbs()
{
    Power power{1};
    int size = 1;
    int count = 0;
    for (int k = 0; k < power_count; ++k) {
        count += size;
        raise(power, size);
    }
    return count;
}

// The powers 2^(8k) one after the other, without the upper limbs that the
// smaller ones do not use: power k is limbs[start[k]] .. limbs[start[k] + size[k] - 1].
struct PowerTable {
    std::array<std::uint16_t, power_count> start{};
    std::array<std::uint8_t, power_count> size{};
    std::array<std::uint32_t, count_power_limbs()> limbs{};
};

PowerTable make_power_table()
{
    PowerTable table;
    Power power{1};
    int size = 1;
    int next = 0;
    for (int k = 0; k < power_count; ++k) {
        table.start[k] = static_cast<std::uint16_t>(next);
        table.size[k] = static_cast<std::uint8_t>(size);
        for (int i = 0; i < size; ++i) {
            table.limbs[next++] = power[i];
        }
        raise(power, size);
    }
    return table;
}

// Worked out at the first number that needs it, quickly: as constants, it
// would go into every download of the web page's core, and compress poorly.
const PowerTable& powers()
{
    static const PowerTable table = make_power_table();
    return table;
}

// "00" to "99".
constexpr std::array<char, 200> make_digit_pairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

constexpr std::array<char, 200> digit_pairs = make_digit_pairs();

// The eight digits of a limb, leading zeros included. limb / 10^6 as a
// fixed-point number with 48 fraction bits: its whole part is the first two
// digits, and each multiplication of the fraction by 100 brings the next
// two into the whole part. Rounding 2^48 / 10^6 up errs by less than
// 10^8 * 2^-48 in the last step, too little to change a digit (checked for
// every limb); one multiplication by a constant that is not a sum of a few
// powers of two, where dividing by 100 at each step takes four.
void write_limb(char* out, std::uint32_t limb)
{
    constexpr int fraction_bits = 48;
    constexpr std::uint64_t fraction = (std::uint64_t{1} << fraction_bits) - 1;
    std::uint64_t y = limb * ((std::uint64_t{1} << fraction_bits) / 1'000'000 + 1);
    for (int pair = 0; pair < limb_digits / 2; ++pair) {
        std::memcpy(out + 2 * pair, &digit_pairs[2 * (y >> fraction_bits)], 2);
        y = (y & fraction) * 100;
    }
}

// The digits of the magnitude of bits' double, 2^53 or more: all limbs but
// the top one written before lower_end, eight digits each; returns the top
// limb, which is not zero, and where the lower limbs start.
std::pair<std::uint32_t, char*> write_lower_limbs(std::uint64_t bits, char* const lower_end)
{
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);

    // value = significand * 2^exponent = (scaled_high * 10^8 + scaled_low) * 2^(8k).
    const std::uint64_t scaled = significand << (exponent % exponent_step);
    const std::uint64_t scaled_low = scaled % limb_base;
    const std::uint64_t scaled_high = scaled / limb_base;
    const int k = exponent / exponent_step;
    const PowerTable& table = powers();
    const std::uint32_t* const power = &table.limbs[table.start[k]];
    const int power_size = table.size[k];

    // The limbs of the product, from the lowest, each written as eight digits
    // right away, from the end of digits towards its start, but the top one.
    // Each sum stays below 1.2 * 10^18: power limb times scaled_low below
    // 10^16, the limb below times scaled_high (below 1.2 * 10^10) below
    // 1.2 * 10^18, the carry below 1.2 * 10^10.
    char* lower = lower_end;
    std::uint64_t carry = 0;
    std::uint32_t below = 0;
    for (int i = 0; i < power_size; ++i) {
        const std::uint64_t t = power[i] * scaled_low + below * scaled_high + carry;
        below = power[i];
        carry = t / limb_base;
        lower -= limb_digits;
        write_limb(lower, static_cast<std::uint32_t>(t - carry * limb_base));
    }
    // Then the top limb of the power times scaled_high, at least 1 as
    // scaled_high is, in one limb or more.
    carry += below * scaled_high;
    while (carry >= limb_base) {
        lower -= limb_digits;
        write_limb(lower, static_cast<std::uint32_t>(carry % limb_base));
        carry /= limb_base;
    }
    return {static_cast<std::uint32_t>(carry), lower};
}

// The same for a whole number below 2^53.
std::pair<std::uint32_t, char*> write_small_lower_limb(std::uint64_t whole, char* const lower_end)
{
    if (whole < limb_base) {
        return {static_cast<std::uint32_t>(whole), lower_end};
    }
    write_limb(lower_end - limb_digits, static_cast<std::uint32_t>(whole % limb_base));
    return {static_cast<std::uint32_t>(whole / limb_base), lower_end - limb_digits};
}

}  // namespace

std::to_chars_result whole_double_to_chars(char* first, char* last, double value, int decimals)
{
    std::uint64_t bits;  // std::bit_cast, which the WebAssembly build's library lacks
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    std::array<char, most_power_limbs * limb_digits> digits;  // 2^1024 has 39 limbs, the top one aside
    char* const digits_end = digits.data() + digits.size();
    const double magnitude = std::fabs(value);
    // Below 2^53, a whole number of two limbs at most, or zero (the tiny
    // ones); converted to an integer only there, as past 2^64 no integer
    // type holds it.
    const auto [top, lower] = magnitude >= smallest_whole_only
                                  ? write_lower_limbs(bits, digits_end)
                                  : write_small_lower_limb(static_cast<std::uint64_t>(magnitude), digits_end);

    std::array<char, limb_digits> top_text;
    const auto top_end = std::to_chars(top_text.data(), top_text.data() + top_text.size(), top).ptr;
    const auto lower_length = static_cast<std::size_t>(digits_end - lower);
    const std::size_t length = (negative ? 1 : 0) + static_cast<std::size_t>(top_end - top_text.data()) + lower_length
                               + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
    if (length > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    char* out = first;
    if (negative) {
        *out++ = '-';
    }
    out = std::copy(top_text.data(), top_end, out);
    out = std::copy(lower, digits_end, out);
    if (decimals > 0) {
        *out++ = '.';
        out = std::fill_n(out, decimals, '0');
    }
    return {out, std::errc{}};
}

namespace {

// A whole number in base 10^8, lowest limb first, for the fractions: the
// significand times 5^1074 has 767 digits.
struct Digits {
    std::array<std::uint32_t, 97> limbs;
    int size;

    // Times factor, below 2^31.
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t t = std::uint64_t{limbs[i]} * factor + carry;
            carry = t / limb_base;
            limbs[i] = static_cast<std::uint32_t>(t - carry * limb_base);
        }
        for (; carry != 0; carry /= limb_base) {
            limbs[size++] = static_cast<std::uint32_t>(carry % limb_base);
        }
    }

    // Divided by 2^shift, shift from 1 to 16; returns the remainder.
    std::uint32_t halve(int shift)
    {
        std::uint64_t remainder = 0;
        for (int i = size; i-- > 0;) {
            const std::uint64_t t = remainder * limb_base + limbs[i];
            limbs[i] = static_cast<std::uint32_t>(t >> shift);
            remainder = t & ((std::uint64_t{1} << shift) - 1);
        }
        while (size > 1 && limbs[size - 1] == 0) {
            --size;
        }
        return static_cast<std::uint32_t>(remainder);
    }

    void add_one()
    {
        for (int i = 0;; ++i) {
            if (i == size) {
                limbs[size++] = 0;
            }
            if (++limbs[i] < limb_base) {
                return;
            }
            limbs[i] = 0;
        }
    }

    // All the digits, the top limb without leading zeros; returns their end.
    char* write(char* out) const
    {
        out = std::to_chars(out, out + limb_digits, limbs[size - 1]).ptr;
        for (int i = size - 2; i >= 0; --i) {
            write_limb(out, limbs[i]);
            out += limb_digits;
        }
        return out;
    }
};

// The powers of 5 that the multiplications take at most.
constexpr int five_step = 13;
constexpr std::uint32_t five_to_step = 1'220'703'125;  // 5^13

}  // namespace

std::to_chars_result exact_fixed_to_chars(char* first, char* last, double value, int decimals)
{
    if (decimals < 0) {
        decimals = 6;  // as printf's "%.*f" and std::to_chars do
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased_exponent == 0x7ff) {
        const bool nan = (bits & ((std::uint64_t{1} << 52) - 1)) != 0;
        const std::string_view word = negative ? (nan ? "-nan" : "-inf") : (nan ? "nan" : "inf");
        if (word.size() > static_cast<std::size_t>(last - first)) {
            return {last, std::errc::value_too_large};
        }
        return {std::copy(word.begin(), word.end(), first), std::errc{}};
    }
    if (takes_whole_digits(value, decimals)) {
        return whole_double_to_chars(first, last, value, decimals);
    }

    // value = significand / 2^fraction_bits, fraction_bits from 1 to 1074;
    // value * 10^decimals = significand * 5^decimals / 2^(fraction_bits - decimals).
    // With as many decimals as fraction bits or more, that is the whole
    // number significand * 5^fraction_bits followed by zeros.
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int fraction_bits = 1075 - (biased_exponent == 0 ? 1 : biased_exponent);
    const int fives = std::min(decimals, fraction_bits);
    Digits number;
    number.limbs[0] = static_cast<std::uint32_t>(significand % limb_base);
    number.limbs[1] = static_cast<std::uint32_t>(significand / limb_base);  // below 2^53 / 10^8
    number.size = number.limbs[1] != 0 ? 2 : 1;
    for (int left = fives; left > 0; left -= five_step) {
        std::uint32_t factor = five_to_step;
        if (left < five_step) {
            factor = 1;
            for (int i = 0; i < left; ++i) {
                factor *= 5;
            }
        }
        number.multiply(factor);
    }
    // Rounded to nearest, ties to even: the bit below the last one kept
    // (half) and whether any bit below it is set (beyond).
    bool half = false;
    bool beyond = false;
    for (int shift = fraction_bits - fives; shift > 0;) {
        const int step = std::min(shift, 16);
        const std::uint32_t remainder = number.halve(step);
        shift -= step;
        beyond = beyond || half || (remainder & ((std::uint32_t{1} << (step - 1)) - 1)) != 0;
        half = ((remainder >> (step - 1)) & 1) != 0;
    }
    if (half && (beyond || (number.limbs[0] & 1) != 0)) {
        number.add_one();
    }

    // The digits, then the zeros below the expansion's last place, with the
    // point before the last decimals of them and at least one digit before it.
    std::array<char, 97 * limb_digits> digits;
    const char* const digits_end = number.write(digits.data());
    const auto digit_count = static_cast<std::size_t>(digits_end - digits.data());
    const auto zeros = static_cast<std::size_t>(decimals - fives);
    const auto fraction_digits = static_cast<std::size_t>(decimals);
    const std::size_t shown = std::max(digit_count + zeros, fraction_digits + 1);
    const std::size_t length = (negative ? 1 : 0) + shown + (decimals > 0 ? 1 : 0);
    if (length > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    // The text of digits and zeros, left-padded with zeros to shown.
    const std::size_t padding = shown - digit_count - zeros;
    const auto char_at = [&](std::size_t i) {
        if (i < padding) {
            return '0';
        }
        i -= padding;
        return i < digit_count ? digits[i] : '0';
    };
    char* out = first;
    if (negative) {
        *out++ = '-';
    }
    const std::size_t whole_digits = shown - fraction_digits;
    for (std::size_t i = 0; i < whole_digits; ++i) {
        *out++ = char_at(i);
    }
    if (decimals > 0) {
        *out++ = '.';
        for (std::size_t i = whole_digits; i < shown; ++i) {
            *out++ = char_at(i);
        }
    }
    return {out, std::errc{}};
}

}  // namespace tempolift
