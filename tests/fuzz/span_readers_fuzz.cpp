// Any bytes through the two span readers. The command line's reader is held to
// strtoll (base 10, saturating); the window's span field must agree with it
// wherever it reads a whole number, and otherwise cut the tempo rule's number
// toward zero, saturating beyond int64_t, or refuse what that rule refuses.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "calc/number_reader.hpp"
#include "fuzz_support.hpp"
#include "tests/support/reference_conversions.hpp"

namespace {

// Whether `cut` is `value` without its fraction, or the int64_t limit on its
// side when it lies beyond. long double holds every int64_t exactly.
bool is_cut_toward_zero(double value, std::int64_t cut)
{
    constexpr long double kTwoTo63 = 9223372036854775808.0L;
    const long double v = value;
    const long double c = static_cast<long double>(cut);
    if (v >= kTwoTo63) {
        return cut == std::numeric_limits<std::int64_t>::max();
    }
    if (v < -kTwoTo63) {
        return cut == std::numeric_limits<std::int64_t>::min();
    }
    return v >= 0 ? c <= v && v < c + 1 : c - 1 < v && v <= c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto span = tempolift::fuzz::unless_refused([&] { return tempolift::parse_span(text); });
    const auto reference = tempolift::testing::strtoll_whole(text);
    FUZZ_CHECK(span.has_value() == reference.has_value());
    FUZZ_CHECK(!span || *span == *reference);

    const std::optional<std::int64_t> field = tempolift::parse_span_field(text);
    if (span) {
        FUZZ_CHECK(field == span);
        return 0;
    }
    const auto tempo = tempolift::fuzz::unless_refused([&] { return tempolift::parse_decimal(text); });
    if (!tempo || std::isnan(*tempo)) {
        FUZZ_CHECK(!field);
        return 0;
    }
    FUZZ_CHECK(field && is_cut_toward_zero(*tempo, *field));
    return 0;
}
