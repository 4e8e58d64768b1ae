#include "formats.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "double_conversions.hpp"

namespace tempolift {

namespace {

// Below in_place_limit[decimals], the text of a finite value with that many
// decimals and a sign in front of it fits in in_place_room characters, what
// a string holds without a heap block of its own. (Rounding can add an
// integer digit: 9.999 with two decimals is "10.00".)
constexpr std::array<double, 7> in_place_limit = {1e12, 1e11, 1e10, 1e9, 1e8, 1e7, 1e6};
constexpr std::size_t in_place_room = 15;

bool fits_in_place(double value, int decimals)
{
    return decimals >= 0 && static_cast<std::size_t>(decimals) < in_place_limit.size()
           && std::fabs(value) < in_place_limit[static_cast<std::size_t>(decimals)];
}

// Where fixed_to_chars's text ends. Its one failure, a range too short, is
// this file's own fault.
char* converted_end(std::to_chars_result result)
{
    if (result.ec != std::errc{}) {
        throw std::logic_error("fixed-point conversion: range too short");
    }
    return result.ptr;
}

// fixed_to_chars's text, after a '+' when plus_sign asks for one and the text
// does not start with '-'.
void append_fixed(std::string& text, double value, int decimals, bool plus_sign)
{
    if (fits_in_place(value, decimals)) {
        // The usual number, written straight into the string, not copied
        // there from a buffer: every table row writes four. A finite
        // value's text starts with '-' exactly when its sign bit is set.
        const std::size_t start = text.size();
        text.resize(start + in_place_room);
        char* const first = text.data() + start;
        char* const digits = plus_sign && !std::signbit(value) ? first + 1 : first;
        if (digits != first) {
            *first = '+';
        }
        const char* const end = converted_end(fixed_to_chars(digits, first + in_place_room, value, decimals));
        text.resize(start + static_cast<std::size_t>(end - first));
        return;
    }
    // Room for a sign, the 309 integer digits of the largest double, the point
    // and the decimals. A few decimals fit on the stack; hundreds of them (the
    // exact expansion of a subnormal takes 1074) get a buffer on the heap.
    const std::size_t longest = 311 + static_cast<std::size_t>(std::max(decimals, 0));
    std::array<char, 512> stack_buffer;
    std::string heap_buffer(longest > stack_buffer.size() ? longest : 0, '\0');
    char* const begin = heap_buffer.empty() ? stack_buffer.data() : heap_buffer.data();
    char* const end =
        converted_end(fixed_to_chars(begin, begin + std::max(longest, stack_buffer.size()), value, decimals));
    if (plus_sign && *begin != '-') {
        text += '+';
    }
    text.append(begin, end);
}

template <typename Value, typename... Options>
std::string text_of(void (*append)(std::string&, Value, Options...), Value value, Options... options)
{
    std::string text;
    append(text, value, options...);
    return text;
}

}  // namespace

void append_signed_int(std::string& text, std::int64_t value)
{
    std::array<char, 24> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    if (value >= 0) {
        text += '+';
    }
    text.append(digits.data(), result.ptr);
}

void append_signed_fixed(std::string& text, double value, int decimals)
{
    append_fixed(text, value, decimals, true);
}

std::string fmt_fixed(double value, int decimals)
{
    return text_of(append_fixed, value, decimals, false);
}

std::string fmt_signed_fixed(double value, int decimals)
{
    return text_of(append_fixed, value, decimals, true);
}

std::string fmt_signed_int(std::int64_t value)
{
    return text_of(append_signed_int, value);
}

void append_signed_hex(std::string& text, std::int64_t value)
{
    // The magnitude unsigned, which the most negative value has too.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::array<char, 16> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, 16);
    text += value < 0 ? '-' : '+';
    if (result.ptr - digits.data() < 2) {
        text += '0';
    }
    for (const char* digit = digits.data(); digit != result.ptr; ++digit) {
        text += static_cast<char>(*digit >= 'a' ? *digit - 'a' + 'A' : *digit);
    }
}


void append_n(std::string& text, std::int64_t n)
{
    if (n == 0) {
        text += '0';
    } else {
        append_signed_int(text, n);
    }
}

std::string fmt_n(std::int64_t n)
{
    return text_of(append_n, n);
}

void append_ratio(std::string& text, double ratio)
{
    append_fixed(text, ratio, 6, false);
}

std::string fmt_ratio(double ratio)
{
    return text_of(append_ratio, ratio);
}

void append_pct(std::string& text, double pct)
{
    if (std::fabs(pct) < 0.005) {
        text += "0.00%";
        return;
    }
    append_fixed(text, pct, 2, true);
    text += '%';
}

std::string fmt_pct(double pct)
{
    return text_of(append_pct, pct);
}

void append_bpm(std::string& text, double bpm)
{
    const std::size_t start = text.size();
    append_fixed(text, bpm, 2, false);
    // ".00" means within 0.005 of a whole number, the one that rounding to no
    // decimals gives: the same digits without the point and the zeros. Cutting
    // them spares a second conversion of up to 309 digits.
    if (std::string_view(text).substr(start).ends_with("00")) {
        text.resize(text.size() - 3);
    }
}

std::string fmt_bpm(double bpm)
{
    return text_of(append_bpm, bpm);
}

}  // namespace tempolift
