#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tempolift {

// From this magnitude up, every double is a whole number.
inline constexpr double smallest_whole_only = 0x1p53;
// Below this magnitude, a double rounds to zero at up to 18 decimals.
inline constexpr double largest_rounded_to_zero = 0x1p-64;
inline constexpr int most_decimals_rounded_to_zero = 18;

// As std::to_chars(first, last, value, std::chars_format::fixed, decimals)
// for the doubles whose text is a whole number and zeros: finite whole
// numbers (every double from smallest_whole_only up is one), and those below
// largest_rounded_to_zero with at most most_decimals_rounded_to_zero
// decimals, written as zero with the value's sign. decimals >= 0. A value of
// 2^53 or more is m * 2^e with m below 2^53; m times 2^e, taken from a table
// of powers of two in base 10^8, gives its digits eight at a time. The
// largest shift table writes 35,000 numbers of up to 309 digits, 23,000 that
// round to zero and 12,000 pitch changes of exactly -100 %.
std::to_chars_result whole_double_to_chars(char* first, char* last, double value, int decimals);

// Whether whole_double_to_chars writes value with decimals (its domain above).
inline bool takes_whole_digits(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (decimals < 0) {
        return false;
    }
    if (magnitude < smallest_whole_only) {
        return (magnitude < largest_rounded_to_zero && decimals <= most_decimals_rounded_to_zero)
               || static_cast<double>(static_cast<std::int64_t>(magnitude)) == magnitude;
    }
    return std::isfinite(magnitude);
}

// As printf's "%.*f" and std::to_chars(first, last, value,
// std::chars_format::fixed, decimals) for every double and any decimals:
// the whole numbers and those that round to zero as above, the others
// rounded to nearest, ties to even, from the exact value (the significand
// times a power of 5, divided by a power of 2, in base 10^8). For the
// standard libraries without floating-point std::to_chars (the WebAssembly
// build's libc++), where musl's snprintf and {fmt} would bring soft-float
// long doubles or a whole float writer into every download of the core
// (docs/web.md, "The same digits").
std::to_chars_result exact_fixed_to_chars(char* first, char* last, double value, int decimals);

}  // namespace tempolift
