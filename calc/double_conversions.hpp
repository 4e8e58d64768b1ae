#pragma once

#include <charconv>
#include <version>

#include "decimal_digits.hpp"
#include "fixed_digits.hpp"

namespace tempolift {

// The two conversions between doubles and decimal text that the formats and
// the tempo input rule are made of, exact and locale-free. They are
// std::to_chars and std::from_chars where the standard library has them for
// floating point; where it does not (the libc++ of the WebAssembly build),
// exact_fixed_to_chars and exact_decimal_from_chars. The tests hold those two
// against std::to_chars and std::from_chars, and the web tests the
// WebAssembly build's texts against the native program's.

// The standard library announces floating-point to_chars and from_chars
// together, with this macro. Inline, as every number shown passes here.
#if defined(__cpp_lib_to_chars)

// As std::to_chars(first, last, value, std::chars_format::fixed, decimals).
inline std::to_chars_result fixed_to_chars(char* first, char* last, double value, int decimals)
{
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}

// As std::from_chars(first, last, value) for text of the tempo input rule's
// grammar without its sign: digits, an optional point and fraction, an
// optional exponent. The tempo rule checks that grammar first.
inline std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

#else

inline std::to_chars_result fixed_to_chars(char* first, char* last, double value, int decimals)
{
    return exact_fixed_to_chars(first, last, value, decimals);
}

inline std::from_chars_result decimal_from_chars(const char* first, const char* last, double& value)
{
    return exact_decimal_from_chars(first, last, value);
}

#endif

}  // namespace tempolift
