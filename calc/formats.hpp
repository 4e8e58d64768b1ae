#pragma once

#include <cstdint>
#include <string>

namespace tempolift {

// Every number the program shows goes through these, so the window, the
// clipboard and the terminal agree character for character. Output is
// locale-free: ASCII digits, '.' as decimal point, '-' for negatives.

// Correctly rounded fixed-point text of the exact double; infinities and NaN
// come out as the lower-case words "inf", "-inf", "nan".
std::string fmt_fixed(double value, int decimals);

// fmt_fixed with a '+' in front of everything that is not written with '-'.
std::string fmt_signed_fixed(double value, int decimals);

// An integer with a sign before every value, zero included ("+0").
std::string fmt_signed_int(std::int64_t value);

// A semitone count: "0" for zero, otherwise signed ("+1", "-1").
std::string fmt_n(std::int64_t n);

// A speed ratio with six decimals.
std::string fmt_ratio(double ratio);

// A percentage: "0.00%" below 0.005 in magnitude, else signed with two decimals.
std::string fmt_pct(double pct);

// A tempo with two decimals, or as a whole number when both decimals are zero.
std::string fmt_bpm(double bpm);

// fmt_n, fmt_ratio, fmt_pct, fmt_bpm, fmt_signed_int and fmt_signed_fixed's
// texts appended to text: a table of thousands of rows is written without a
// string of its own for each number.
void append_n(std::string& text, std::int64_t n);
void append_signed_int(std::string& text, std::int64_t value);
void append_signed_fixed(std::string& text, double value, int decimals);

// An integer's sign as fmt_signed_int writes it, then its magnitude in at
// least two upper-case hexadecimal digits ("+0B", "-10", "+00"), appended.
void append_signed_hex(std::string& text, std::int64_t value);
void append_ratio(std::string& text, double ratio);
void append_pct(std::string& text, double pct);
void append_bpm(std::string& text, double bpm);

}  // namespace tempolift
