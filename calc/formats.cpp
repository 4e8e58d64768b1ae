#include "formats.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "double_conversions.hpp"

namespace tempolift {

std::string fmt_fixed(double value, int decimals)
{
    // Room for a sign, the 309 integer digits of the largest double, the point
    // and the decimals. A few decimals fit on the stack; hundreds of them (the
    // exact expansion of a subnormal takes 1074) get a buffer on the heap.
    const std::size_t longest = 311 + static_cast<std::size_t>(std::max(decimals, 0));
    std::array<char, 512> stack_buffer;
    std::string heap_buffer(longest > stack_buffer.size() ? longest : 0, '\0');
    char* const begin = heap_buffer.empty() ? stack_buffer.data() : heap_buffer.data();
    const auto [end, ec] = fixed_to_chars(begin, begin + std::max(longest, stack_buffer.size()), value, decimals);
    if (ec != std::errc{}) {
        throw std::system_error(std::make_error_code(ec), "fixed-point conversion");
    }
    return std::string(begin, end);
}

std::string fmt_signed_fixed(double value, int decimals)
{
    std::string text = fmt_fixed(value, decimals);
    if (text.front() != '-') {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string fmt_signed_int(std::int64_t value)
{
    std::array<char, 24> buf;
    buf[0] = '+';
    const auto result = std::to_chars(buf.data() + 1, buf.data() + buf.size(), value);
    const char* begin = value < 0 ? buf.data() + 1 : buf.data();
    return std::string(begin, static_cast<const char*>(result.ptr));
}

std::string fmt_n(std::int64_t n)
{
    return n == 0 ? std::string("0") : fmt_signed_int(n);
}

std::string fmt_ratio(double ratio)
{
    return fmt_fixed(ratio, 6);
}

std::string fmt_pct(double pct)
{
    if (std::fabs(pct) < 0.005) {
        return "0.00%";
    }
    return fmt_signed_fixed(pct, 2) + '%';
}

std::string fmt_bpm(double bpm)
{
    std::string text = fmt_fixed(bpm, 2);
    // ".00" means within 0.005 of a whole number, the one that rounding to no
    // decimals gives: the same digits without the point and the zeros. Cutting
    // them spares a second conversion of up to 309 digits.
    if (text.ends_with("00")) {
        text.resize(text.size() - 3);
    }
    return text;
}

}  // namespace tempolift
