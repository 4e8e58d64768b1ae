#include "field_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc_error.hpp"
#include "number_reader.hpp"

namespace tempolift {

std::optional<double> positive_tempo(std::string_view text)
{
    try {
        const double value = parse_decimal(text);
        if (std::isfinite(value) && value > 0.0) {
            return value;
        }
    } catch (const CalcError&) {
    }
    return std::nullopt;
}

std::string stepped_span_text(std::string_view text, int steps)
{
    // The step is taken from the shown value, and the result held into the
    // range: from 0 Up gives 1, from 100 Down gives 48. A text that is not a
    // number counts as just below the range. Values far outside are first
    // brought to where no int of steps could reach the range, so the sum
    // cannot overflow.
    constexpr std::int64_t reach = std::int64_t{std::numeric_limits<int>::max()} + 1;
    const std::int64_t from = std::clamp(parse_span_field(text).value_or(span_arrow_minimum - 1),
                                         span_arrow_minimum - reach, span_arrow_maximum + reach);
    return std::to_string(std::clamp(from + steps, span_arrow_minimum, span_arrow_maximum));
}

}  // namespace tempolift
