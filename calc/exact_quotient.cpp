#include "exact_quotient.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace tempolift {
namespace {

using Limbs = std::vector<std::uint32_t>;

void drop_top_zeros(Limbs& limbs)
{
    while (!limbs.empty() && limbs.back() == 0) {
        limbs.pop_back();
    }
}

Limbs shifted_left(const Limbs& limbs, std::int64_t bits)
{
    if (limbs.empty()) {
        return {};
    }
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    Limbs shifted(whole + limbs.size() + 1, 0);
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const std::uint64_t moved = std::uint64_t{limbs[i]} << part;
        shifted[whole + i] |= static_cast<std::uint32_t>(moved);
        shifted[whole + i + 1] = static_cast<std::uint32_t>(moved >> 32);
    }
    drop_top_zeros(shifted);
    return shifted;
}

void shift_right_once(Limbs& limbs)
{
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const std::uint32_t carried = i + 1 < limbs.size() ? limbs[i + 1] << 31 : 0;
        limbs[i] = (limbs[i] >> 1) | carried;
    }
    drop_top_zeros(limbs);
}

bool at_least(const Limbs& a, const Limbs& b)
{
    if (a.size() != b.size()) {
        return a.size() > b.size();
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return true;
}

// a -= b, for a at least b.
void subtract(Limbs& a, const Limbs& b)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t difference = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = difference < 0 ? 1 : 0;
        difference += borrow << 32;
        a[i] = static_cast<std::uint32_t>(difference);
    }
    drop_top_zeros(a);
}

std::int64_t bits_of(const Limbs& limbs)
{
    if (limbs.empty()) {
        return 0;
    }
    return static_cast<std::int64_t>(limbs.size() - 1) * 32 + std::bit_width(limbs.back());
}

// The quotient's whole part is taken with this many bits or one more: the
// double's 53, a bit for the rounding and one below it.
constexpr int quotient_bits = 55;

// A double's least unit at the bottom of the subnormals, and its largest exponent.
constexpr int least_exponent = -1074;
constexpr int greatest_exponent = 1023;

}  // namespace

Natural::Natural(std::uint64_t value) : limbs_{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)}
{
    drop_top_zeros(limbs_);
}

Natural Natural::from_digits(std::string_view digits)
{
    // Nine digits at a time: 10^9 fits a limb.
    Natural number;
    std::size_t taken = digits.size() % 9;
    if (taken == 0) {
        taken = 9;
    }
    for (std::size_t start = 0; start < digits.size(); start += taken, taken = 9) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (const char digit : digits.substr(start, taken)) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digit - '0');
            scale *= 10;
        }
        number.multiply_add(scale, chunk);
    }
    return number;
}

std::int64_t Natural::bit_length() const
{
    return bits_of(limbs_);
}

void Natural::multiply_add(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
        carry += std::uint64_t{limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
}

Natural& Natural::operator*=(const Natural& factor)
{
    Limbs product(limbs_.size() + factor.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < factor.limbs_.size(); ++j) {
            carry += std::uint64_t{limbs_[i]} * factor.limbs_[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product[i + factor.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    drop_top_zeros(product);
    limbs_ = std::move(product);
    return *this;
}

Natural& Natural::scale_by_power_of_ten(std::int64_t power)
{
    for (; power >= 9; power -= 9) {
        multiply_add(1'000'000'000, 0);
    }
    std::uint32_t rest = 1;
    for (; power > 0; --power) {
        rest *= 10;
    }
    multiply_add(rest, 0);
    return *this;
}

double nearest_quotient(const Natural& numerator, const Natural& denominator)
{
    const Limbs& n = numerator.limbs_;
    const Limbs& d = denominator.limbs_;
    if (n.empty()) {
        return 0.0;
    }
    // The quotient lies in [2^(spread - 1), 2^(spread + 1)).
    const std::int64_t spread = bits_of(n) - bits_of(d);
    if (spread > greatest_exponent + 1) {
        return std::numeric_limits<double>::infinity();
    }
    if (spread + 1 <= least_exponent - 1) {
        return 0.0;  // below half the smallest subnormal
    }
    // The whole part of n × 2^scale / d: quotient_bits bits or one more.
    const std::int64_t scale = quotient_bits - spread;
    Limbs remainder = scale > 0 ? shifted_left(n, scale) : n;
    Limbs step = shifted_left(d, (scale < 0 ? -scale : 0) + quotient_bits);
    std::uint64_t whole = 0;
    for (int bit = quotient_bits; bit >= 0; --bit) {
        if (at_least(remainder, step)) {
            subtract(remainder, step);
            whole |= std::uint64_t{1} << bit;
        }
        shift_right_once(step);
    }
    const bool below_nonzero = !remainder.empty();

    // whole × 2^-scale, its last bits rounded off: those below the double's
    // 53, or below its least unit for a subnormal.
    const auto whole_bits = static_cast<std::int64_t>(std::bit_width(whole));
    const std::int64_t exponent = whole_bits - 1 - scale;
    if (exponent > greatest_exponent) {
        return std::numeric_limits<double>::infinity();
    }
    const std::int64_t unit = std::max<std::int64_t>(exponent - 52, least_exponent);
    const std::int64_t dropped = unit + scale;
    if (dropped > whole_bits) {
        return 0.0;  // below half the least unit
    }
    std::uint64_t kept = whole >> dropped;
    const std::uint64_t rest = whole & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (below_nonzero || (kept & 1) != 0))) {
        ++kept;
    }
    // Exact: kept has at most 53 bits, and the result is a double or overflows.
    return std::ldexp(static_cast<double>(kept), static_cast<int>(unit));
}

}  // namespace tempolift
