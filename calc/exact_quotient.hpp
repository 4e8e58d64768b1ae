#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tempolift {

// A whole number of any size: products of typed counts and decimal digits
// (60 × beats × sample rate × 10^k) stay exact in it until the one rounding
// of their quotient.
class Natural {
public:
    Natural() = default;  // zero
    explicit Natural(std::uint64_t value);

    // Decimal digits alone ('0' to '9'); none is zero.
    static Natural from_digits(std::string_view digits);

    bool is_zero() const { return limbs_.empty(); }

    // How many bits it takes: 0 for zero.
    std::int64_t bit_length() const;

    Natural& operator*=(const Natural& factor);

    // × 10^power, power >= 0.
    Natural& scale_by_power_of_ten(std::int64_t power);

    friend double nearest_quotient(const Natural& numerator, const Natural& denominator);

private:
    // this × factor + addend, in place.
    void multiply_add(std::uint32_t factor, std::uint32_t addend);

    std::vector<std::uint32_t> limbs_;  // base 2^32, the lowest first, no zero at the top
};

// numerator / denominator rounded once to the nearest double, ties to even:
// +infinity past the largest double, 0 for a quotient that rounds below the
// smallest subnormal. The denominator must not be zero.
double nearest_quotient(const Natural& numerator, const Natural& denominator);

}  // namespace tempolift
