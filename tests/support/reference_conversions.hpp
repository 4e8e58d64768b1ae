#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tempolift::testing {

// The C library's own conversions, always in the "C" locale whatever the
// process locale is: independent references for the program's formatters and
// number readers.

// snprintf("%.*f"): the exact double correctly rounded to `decimals` decimals.
std::string printf_fixed(double value, int decimals);

// strtod over the whole text, white space allowed around the number; empty
// when strtod reads nothing or stops before the end.
std::optional<double> strtod_whole(std::string_view text);

// strtoll in base 10 over the whole text, likewise; values beyond its range
// saturate, as strtoll does.
std::optional<long long> strtoll_whole(std::string_view text);

}  // namespace tempolift::testing
