/*
 * Wraps the C library's number formatting and parsing so that the results do not depend on the
 * active locale. Both parsers share one template that accepts a text only if the conversion
 * consumed all of it, while the formatter switches the thread's locale for the length of the call.
 */
#include "reference_conversions.hpp"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tempolift::testing {
namespace {

locale_t c_locale()
{
    // Created once on first use and kept for the life of the process; callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (locale == nullptr) {
        throw std::runtime_error("no C locale");
    }
    return locale;
}

// The characters strtod and strtoll skip in the "C" locale.
bool only_white_space(const char* begin, const char* end)
{
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    return std::all_of(begin, end, [&](char c) { return kWhiteSpace.find(c) != std::string_view::npos; });
}

// An end pointer still at the start means no number was read. "12 " gives 12, while "12x" and a
// text with an embedded NUL after the number give nothing, since the rest is checked up to the
// text's full size.
template <typename Number, typename Convert>
std::optional<Number> convert_whole(std::string_view text, Convert convert)
{
    const std::string copy(text);  // strtod and strtoll need a terminating NUL
    char* end = nullptr;
    const Number value = convert(copy.c_str(), &end);
    if (end == copy.c_str() || !only_white_space(end, copy.data() + copy.size())) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string printf_fixed(double value, int decimals)
{
    // snprintf has no locale argument: switch this thread to "C" around it.
    const locale_t previous = uselocale(c_locale());
    // The first call only measures: 1.5 with 2 decimals gives 4. The second gets one byte more for
    // the NUL, which lands on the string's own terminator.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    uselocale(previous);
    return text;
}

std::optional<double> strtod_whole(std::string_view text)
{
    return convert_whole<double>(text, [](const char* begin, char** end) { return strtod_l(begin, end, c_locale()); });
}

std::optional<long long> strtoll_whole(std::string_view text)
{
    return convert_whole<long long>(text,
                                    [](const char* begin, char** end) { return strtoll_l(begin, end, 10, c_locale()); });
}

}  // namespace tempolift::testing
