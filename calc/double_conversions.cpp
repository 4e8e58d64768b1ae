#include "double_conversions.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tempolift {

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
