#include "number_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "calc_error.hpp"
#include "double_conversions.hpp"

namespace tempolift {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// lower must already be in lower case, since only a's letters are folded; testing the sizes first
// keeps std::equal inside lower.
bool equals_ignoring_case(std::string_view a, std::string_view lower)
{
    return a.size() == lower.size() && std::equal(a.begin(), a.end(), lower.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
           });
}

std::string_view take_digits(std::string_view& rest)
{
    std::size_t count = 0;
    while (count < rest.size() && is_digit(rest[count])) {
        ++count;
    }
    const std::string_view digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

// The pieces of a number that passed the grammar.
struct DecimalParts {
    std::string_view integer;
    std::string_view fraction;
    std::string_view exponent;  // digits only
    bool exponent_negative = false;
};

// The pieces are views into body's characters and live no longer than those do. "5." and ".5"
// pass, "." and "1e" do not, and anything left over, such as the second point of "1.234.5",
// refuses the whole text.
std::optional<DecimalParts> split_decimal(std::string_view body)
{
    DecimalParts parts;
    parts.integer = take_digits(body);
    if (!body.empty() && body.front() == '.') {
        body.remove_prefix(1);
        parts.fraction = take_digits(body);
    }
    if (parts.integer.empty() && parts.fraction.empty()) {
        return std::nullopt;
    }
    if (!body.empty() && (body.front() == 'e' || body.front() == 'E')) {
        body.remove_prefix(1);
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
            parts.exponent_negative = body.front() == '-';
            body.remove_prefix(1);
        }
        parts.exponent = take_digits(body);
        if (parts.exponent.empty()) {
            return std::nullopt;
        }
    }
    if (!body.empty()) {
        return std::nullopt;
    }
    return parts;
}

// from_chars reports a value outside the double range without saying which
// side; the decimal exponent of the leading significant digit tells.
bool magnitude_at_least_one(const DecimalParts& parts)
{
    constexpr std::int64_t kCap = 1'000'000'000;
    std::int64_t exponent = 0;
    for (const char c : parts.exponent) {
        // The cap keeps exponent * 10 within int64_t however many digits were typed.
        exponent = std::min(kCap, exponent * 10 + (c - '0'));
    }
    if (parts.exponent_negative) {
        exponent = -exponent;
    }
    // "123e-400" leads at 10^(-400 + 2), so it reads as zero; "0.001e400" leads at 10^(400 - 3),
    // so it reads as infinity.
    const auto lead = parts.integer.find_first_not_of('0');
    if (lead != std::string_view::npos) {
        return exponent + static_cast<std::int64_t>(parts.integer.size() - lead - 1) >= 0;
    }
    const auto first = parts.fraction.find_first_not_of('0');
    return exponent - static_cast<std::int64_t>(first + 1) >= 0;
}

[[noreturn]] void refuse()
{
    throw CalcError("not a number");
}

// The text without white space at either end, its commas made points.
std::string normalized_number(std::string_view text)
{
    std::string normalized(trim(text));
    std::replace(normalized.begin(), normalized.end(), ',', '.');
    return normalized;
}

// Takes the sign off the front of body: true for a minus.
bool take_sign(std::string_view& body)
{
    if (body.empty() || (body.front() != '+' && body.front() != '-')) {
        return false;
    }
    const bool negative = body.front() == '-';
    body.remove_prefix(1);
    return negative;
}

// The number with these digits before its exponent, its zeros at either
// end taken off (those at the end into the exponent).
ExactDecimal with_digits(ExactDecimal number, std::string digits)
{
    const auto last = digits.find_last_not_of('0');
    if (last == std::string::npos) {
        return {number.negative, {}, 0};
    }
    number.exponent += static_cast<std::int64_t>(digits.size() - last - 1);
    digits.erase(last + 1);
    digits.erase(0, digits.find_first_not_of('0'));
    number.digits = std::move(digits);
    return number;
}

}  // namespace

double parse_decimal(std::string_view text)
{
    const std::string normalized = normalized_number(text);
    std::string_view body = normalized;
    const double sign = take_sign(body) ? -1.0 : 1.0;
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_case(body, "nan")) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }

    const auto parts = split_decimal(body);
    if (!parts) {
        refuse();
    }
    // from_chars takes no '+', so it reads the unsigned body and the sign is applied after.
    double value = 0.0;
    const auto [end, ec] = decimal_from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = magnitude_at_least_one(*parts) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{} || end != body.data() + body.size()) {
        refuse();
    }
    return sign * value;
}

std::optional<ExactDecimal> read_exact_decimal(std::string_view text)
{
    const std::string normalized = normalized_number(text);
    std::string_view body = normalized;
    ExactDecimal number;
    number.negative = take_sign(body);
    const auto parts = split_decimal(body);
    if (!parts) {
        return std::nullopt;
    }
    // Past 10^12 in either direction no number of digits a text can hold
    // brings the value back to a double's range.
    constexpr std::int64_t cap = 1'000'000'000'000;
    for (const char c : parts->exponent) {
        number.exponent = std::min(cap, number.exponent * 10 + (c - '0'));
    }
    if (parts->exponent_negative) {
        number.exponent = -number.exponent;
    }
    number.exponent -= static_cast<std::int64_t>(parts->fraction.size());
    return with_digits(std::move(number), std::string(parts->integer) + std::string(parts->fraction));
}

std::optional<ExactDecimal> read_exact_whole(std::string_view text)
{
    std::string_view rest = trim(text);
    ExactDecimal number;
    number.negative = take_sign(rest);
    const std::string_view digits = take_digits(rest);
    if (digits.empty() || !rest.empty()) {
        return std::nullopt;
    }
    return with_digits(std::move(number), std::string(digits));
}

std::int64_t parse_span(std::string_view text)
{
    std::string_view rest = trim(text);
    const bool negative = take_sign(rest);
    const std::string_view digits = take_digits(rest);
    if (digits.empty() || !rest.empty()) {
        refuse();
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        if (magnitude > (kMax - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> parse_span_field(std::string_view text)
{
    // Whole numbers go first because a double would lose digits beyond 2^53: 9007199254740993
    // would come back as 9007199254740992.
    try {
        return parse_span(text);
    } catch (const CalcError&) {
    }
    double value = 0.0;
    try {
        value = std::trunc(parse_decimal(text));
    } catch (const CalcError&) {
        return std::nullopt;
    }
    // NaN compares false with both limits below, so it would reach the cast, which is undefined
    // for it.
    if (std::isnan(value)) {
        return std::nullopt;
    }
    // 2^63 is the first double beyond int64_t; everything from there saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // -2^63 itself fits int64_t, hence < here and >= above.
    if (value < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace tempolift
