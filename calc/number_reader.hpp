#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tempolift {

// The tempo input rule. Commas count as decimal points, surrounding white
// space is ignored, and what remains must be one decimal number ([sign]
// digits[.digits] or .digits, optional exponent) or a word for infinity or
// not-a-number in any case. Values beyond the double range read as +-infinity,
// values below it as +-0. Throws CalcError for anything else.
double parse_decimal(std::string_view text);

// A number the tempo input rule reads, before any rounding: its sign, and
// its digits times a power of ten.
struct ExactDecimal {
    bool negative = false;
    std::string digits;  // without leading or trailing zeros; empty for zero
    std::int64_t exponent = 0;  // the value is digits × 10^exponent
};

// The text as the tempo input rule reads it, exactly. Empty for the words for
// infinity and not-a-number, and for every text the rule refuses.
std::optional<ExactDecimal> read_exact_decimal(std::string_view text);

// A count: surrounding white space, an optional sign and decimal digits,
// nothing else, of any size, exactly. Empty for anything else (a point, an
// exponent, a word).
std::optional<ExactDecimal> read_exact_whole(std::string_view text);

// A span typed on the command line: surrounding white space, then an optional
// sign and decimal digits, nothing else. Spans beyond the int64_t range
// saturate, which keeps their meaning (an empty table below, an overflowing one
// above). Throws CalcError for anything else.
std::int64_t parse_span(std::string_view text);

// The span field of the window: a whole number as above, or any number the
// tempo rule reads, cut toward zero (12.7 gives 12, -3.9 gives -3; infinities
// saturate). Empty when the text is not a number at all.
std::optional<std::int64_t> parse_span_field(std::string_view text);

}  // namespace tempolift
