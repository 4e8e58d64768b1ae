// Any bytes through the tempo input rule, held to the C library's strtod:
// what the rule reads, strtod reads to the same double once commas are points;
// what the rule refuses, strtod refuses too, apart from strtod's own
// extensions (hexadecimal numbers, "nan(...)"). And the WebAssembly build's
// own reader of decimal digits, held to std::from_chars: from a digit or a
// point, the same double, the same characters read and the same error.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/decimal_digits.hpp"
#include "calc/number_reader.hpp"
#include "fuzz_support.hpp"
#include "tests/support/reference_conversions.hpp"

namespace {

bool same_double(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower)
{
    return text.size() >= lower.size() && std::equal(lower.begin(), lower.end(), text.begin(), [](char l, char c) {
               return l == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
           });
}

bool is_strtod_extension(std::string_view text)
{
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r")));
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return starts_with_ignoring_case(text, "0x") || starts_with_ignoring_case(text, "nan(");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && (text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) {
        double own = -7.0;
        double standard = -7.0;
        const auto own_read = tempolift::exact_decimal_from_chars(text.data(), text.data() + size, own);
        const auto standard_read = std::from_chars(text.data(), text.data() + size, standard);
        FUZZ_CHECK(own_read.ptr == standard_read.ptr && own_read.ec == standard_read.ec && same_double(own, standard));
    }
    std::string with_points(text);
    std::replace(with_points.begin(), with_points.end(), ',', '.');
    const std::optional<double> reference = tempolift::testing::strtod_whole(with_points);

    const auto value = tempolift::fuzz::unless_refused([&] { return tempolift::parse_decimal(text); });
    if (value) {
        FUZZ_CHECK(reference && same_double(*value, *reference));
    } else {
        FUZZ_CHECK(!reference || is_strtod_extension(with_points));
    }
    return 0;
}
