#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tempolift {

// The tempo input rule. Commas count as decimal points, surrounding white
// space is ignored, and what remains must be one decimal number ([sign]
// digits[.digits] or .digits, optional exponent) or a word for infinity or
// not-a-number in any case. Values beyond the double range read as +-infinity,
// values below it as +-0. Throws CalcError for anything else.
double parse_decimal(std::string_view text);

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
