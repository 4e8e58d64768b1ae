#pragma once

#include <charconv>

namespace tempolift {

// From this magnitude up, every double is a whole number.
inline constexpr double smallest_whole_only = 0x1p53;

// As std::to_chars(first, last, value, std::chars_format::fixed, decimals)
// for a finite value of magnitude smallest_whole_only or more and
// decimals >= 0: the exact digits of the whole number, then as many zero
// decimals. Such a value is m * 2^e with m below 2^53; m times 2^e, taken
// from a table of powers of two in base 10^8, gives its digits eight at a
// time, in two thirds of the time of the general conversion, which works out
// each block of nine digits on its own. The largest shift table writes 35,000
// numbers of up to 309 digits.
std::to_chars_result whole_double_to_chars(char* first, char* last, double value, int decimals);

}  // namespace tempolift
