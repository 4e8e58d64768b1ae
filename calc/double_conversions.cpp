#include "double_conversions.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tempolift {

std::to_chars_result c_library_fixed_to_chars(char* first, char* last, double value, int decimals)
{
    // snprintf ends its text with a NUL, for which the caller's range need
    // not have room: it writes into a buffer of its own, a larger one for
    // the rare text that needs it (hundreds of digits).
    std::array<char, 512> short_text;
    const int length = std::snprintf(short_text.data(), short_text.size(), "%.*f", decimals, value);
    if (length < 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < short_text.size()) {
        return {std::copy_n(short_text.data(), size, first), std::errc{}};
    }
    std::string long_text(size + 1, '\0');
    std::snprintf(long_text.data(), long_text.size(), "%.*f", decimals, value);
    return {std::copy_n(long_text.data(), size, first), std::errc{}};
}

std::from_chars_result c_library_decimal_from_chars(const char* first, const char* last, double& value)
{
    const std::string text(first, last);  // strtod reads up to a NUL
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    const char* const stop = first + (end - text.c_str());
    if (stop == first) {
        return {first, std::errc::invalid_argument};
    }
    // ERANGE comes with an overflow to infinity and an underflow to zero,
    // which from_chars reports without a value; a subnormal result is still
    // the nearest double, as from_chars gives it.
    if (errno == ERANGE && (read == 0.0 || std::isinf(read))) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc{}};
}

}  // namespace tempolift
