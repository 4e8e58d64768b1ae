#pragma once

#include <charconv>

namespace tempolift {

// As std::from_chars(first, last, value) for decimal text without a sign:
// digits, an optional point and fraction, an optional exponent. The nearest
// double, ties to even, to any number of digits; result_out_of_range, with
// value untouched, for a number that overflows or that is not zero and rounds
// to zero. For the standard libraries without floating-point
// std::from_chars (the WebAssembly build's libc++), where musl's strtod and
// fast_float would bring soft-float long doubles or a table of 128-bit
// powers of five into every download of the core (docs/web.md, "The same
// digits").
std::from_chars_result exact_decimal_from_chars(const char* first, const char* last, double& value);

}  // namespace tempolift
