#include "loop_tempo.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "calc/exact_quotient.hpp"
#include "calc/number_reader.hpp"
#include "calc/texts.hpp"

namespace tempolift {
namespace {

// A number as digits × 10^exponent, its digits made a whole number.
struct Scaled {
    Natural digits;
    std::int64_t exponent = 0;
};

Scaled scaled(const ExactDecimal& number)
{
    return {Natural::from_digits(number.digits), number.exponent};
}

// A whole number above zero, or the fault.
Scaled positive_count(std::string_view text, LoopFault fault)
{
    const std::optional<ExactDecimal> count = read_exact_whole(text);
    if (!count || count->negative || count->digits.empty()) {
        throw LoopError(fault);
    }
    return scaled(*count);
}

// numerator × 10^power / denominator, rounded once; out of range when the
// double is infinite or zero.
double quotient(Natural numerator, Natural denominator, std::int64_t power)
{
    // Sure of the range without 10^power: the quotient's binary exponent is
    // within one of this. Within these bounds power is at most some hundreds
    // beyond the digits typed, and 10^power is made whole.
    constexpr double bits_per_digit = 3.321928094887362;  // log2(10)
    const double exponent = static_cast<double>(numerator.bit_length() - denominator.bit_length()) +
                            static_cast<double>(power) * bits_per_digit;
    if (exponent > 1100.0 || exponent < -1150.0) {
        throw LoopError(LoopFault::out_of_range);
    }
    (power >= 0 ? numerator : denominator).scale_by_power_of_ten(power >= 0 ? power : -power);
    const double tempo = nearest_quotient(numerator, denominator);
    if (std::isinf(tempo) || tempo == 0.0) {
        throw LoopError(LoopFault::out_of_range);
    }
    return tempo;
}

}  // namespace

// The name alone: the page's core carries no message's text.
LoopError::LoopError(LoopFault fault) : CalcError(std::string(loop_fault_message(fault))), fault_(fault) {}

std::string_view loop_fault_message(LoopFault fault)
{
    switch (fault) {
    case LoopFault::seconds:
        return message_name("invalid_loop_seconds");
    case LoopFault::samples:
        return message_name("invalid_loop_samples");
    case LoopFault::sample_rate:
        return message_name("invalid_loop_rate");
    case LoopFault::beats:
        return message_name("invalid_loop_beats");
    case LoopFault::bars:
        return message_name("invalid_loop_bars");
    case LoopFault::beats_per_bar:
        return message_name("invalid_loop_beats_per_bar");
    case LoopFault::out_of_range:
        break;
    }
    return message_name("loop_out_of_range");
}

double loop_tempo(const LoopFields& loop)
{
    // tempo = 60 × beats × rate / samples, or 60 × beats / seconds, with
    // every number as digits × 10^exponent: the digits multiply as whole
    // numbers, and the powers of ten add up into one.
    Natural numerator(60);
    Natural denominator;
    std::int64_t power = 0;
    if (loop.length_unit == LengthUnit::seconds) {
        const std::optional<ExactDecimal> seconds = read_exact_decimal(loop.length);
        if (!seconds || seconds->negative || seconds->digits.empty()) {
            throw LoopError(LoopFault::seconds);
        }
        Scaled length = scaled(*seconds);
        denominator = std::move(length.digits);
        power -= length.exponent;
    } else {
        Scaled samples = positive_count(loop.length, LoopFault::samples);
        const Scaled rate = positive_count(loop.sample_rate, LoopFault::sample_rate);
        denominator = std::move(samples.digits);
        numerator *= rate.digits;
        power += rate.exponent - samples.exponent;
    }
    const bool bars = loop.beats_unit == BeatsUnit::bars;
    const Scaled beats = positive_count(loop.beats, bars ? LoopFault::bars : LoopFault::beats);
    numerator *= beats.digits;
    power += beats.exponent;
    if (bars) {
        const Scaled per_bar = positive_count(loop.beats_per_bar, LoopFault::beats_per_bar);
        numerator *= per_bar.digits;
        power += per_bar.exponent;
    }
    return quotient(std::move(numerator), std::move(denominator), power);
}

LoopFields loop_fields_from_words(std::string_view length, std::string_view beats)
{
    LoopFields loop;
    loop.length = length;
    if (const auto at = length.find('@'); at != std::string_view::npos) {
        loop.length_unit = LengthUnit::samples;
        loop.length = length.substr(0, at);
        loop.sample_rate = length.substr(at + 1);
    }
    loop.beats = beats;
    if (const auto bar_mark = beats.find('m'); bar_mark != std::string_view::npos) {
        loop.beats_unit = BeatsUnit::bars;
        loop.beats = beats.substr(0, bar_mark);
        loop.beats_per_bar = beats.substr(bar_mark + 1);
        if (loop.beats_per_bar.empty()) {
            loop.beats_per_bar = text_named("loop_beats_per_bar_default");
        }
    }
    return loop;
}

}  // namespace tempolift
