#include "decisions.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "calc_error.hpp"
#include "comparison_text.hpp"
#include "instrument_text.hpp"
#include "formats.hpp"
#include "number_reader.hpp"
#include "semitones.hpp"
#include "texts.hpp"

namespace tempolift {
namespace {

// Every character Qt's QChar::isSpace counts, in UTF-8.
constexpr std::string_view white_space[] = {
    "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f",
    "\u3000",
};

// The length of the white space character that the text starts with, or
// ends with; 0 when there is none.
std::size_t white_space_length(std::string_view text, bool at_end)
{
    for (const std::string_view space : white_space) {
        if (text.size() >= space.size() &&
            std::memcmp(text.data() + (at_end ? text.size() - space.size() : 0), space.data(), space.size()) == 0) {
            return space.size();
        }
    }
    return 0;
}

// The dialog's field to put the keyboard in after the box: a tempo out of
// range comes of the length more often than of the beats.
Field field_at_fault(LoopFault fault)
{
    switch (fault) {
    case LoopFault::sample_rate:
        return Field::loop_rate;
    case LoopFault::beats:
    case LoopFault::bars:
        return Field::loop_beats;
    case LoopFault::beats_per_bar:
        return Field::loop_beats_per_bar;
    case LoopFault::seconds:
    case LoopFault::samples:
    case LoopFault::out_of_range:
        break;
    }
    return Field::loop_length;
}

}  // namespace

std::string_view trimmed_field_text(std::string_view text)
{
    while (const std::size_t start = white_space_length(text, false)) {
        text.remove_prefix(start);
    }
    while (const std::size_t end = white_space_length(text, true)) {
        text.remove_suffix(end);
    }
    return text;
}

std::optional<double> positive_tempo(std::string_view text)
{
    try {
        const double value = parse_decimal(trimmed_field_text(text));
        if (std::isfinite(value) && value > 0.0) {
            return value;
        }
    } catch (const CalcError&) {
    }
    return std::nullopt;
}

TableRefill refill_table(std::string_view bpm_text, std::string_view span_text)
{
    const auto base = positive_tempo(bpm_text);
    if (!base) {
        return {TableOutcome::invalid_bpm, {}, -1, message_name("invalid_bpm"), Field::bpm};
    }
    const auto span = parse_span_field(span_text);
    if (!span) {
        return {TableOutcome::span_unread};
    }
    TableRefill refill{TableOutcome::filled};
    std::vector<ShiftRow> rows;
    try {
        rows = compute_rows_in_order(*base, *span);
    } catch (const CalcError&) {
        refill.outcome = TableOutcome::too_large;
        return refill;
    }
    refill.rows = std::vector<TableCells>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].n == 0) {
            refill.base_row = static_cast<int>(i);
        }
        refill.rows[i] = fmt_shift_row(rows[i]);
    }
    return refill;
}

namespace {

// The comparison's two tempos as typed: an empty start field (white space
// alone) stands for the table's tempo as typed in "Base BPM", and an exact
// start tempo that the front end put in the field for the field's text.
struct TypedTempos {
    std::optional<double> start;
    std::optional<double> target;

    // The first field at fault, none when both tempos can be used.
    Field at_fault() const { return !start ? Field::start : !target ? Field::target : Field::none; }
};

TypedTempos typed_tempos(std::string_view start_text, std::string_view target_text, std::string_view table_bpm_text,
                         std::optional<double> start_tempo)
{
    return {start_tempo ? start_tempo
                        : positive_tempo(trimmed_field_text(start_text).empty() ? table_bpm_text : start_text),
            positive_tempo(target_text)};
}

}  // namespace

TempoComparison compare_tempos(std::string_view start_text, std::string_view target_text,
                               std::string_view table_bpm_text, std::optional<double> start_tempo)
{
    const TypedTempos typed = typed_tempos(start_text, target_text, table_bpm_text, start_tempo);
    if (typed.at_fault() != Field::none) {
        return {ComparisonOutcome::invalid, {}, message_name("invalid_pair"), typed.at_fault()};
    }
    DeltaDetails details{};
    try {
        details = delta_details(*typed.start, *typed.target);
    } catch (const CalcError&) {
        return {ComparisonOutcome::out_of_range};
    }
    return {ComparisonOutcome::done, window_comparison_text(*typed.start, *typed.target, details)};
}

InstrumentComparison compare_on_instruments(std::string_view start_text, std::string_view target_text,
                                            std::string_view table_bpm_text, std::optional<double> start_tempo)
{
    const TypedTempos typed = typed_tempos(start_text, target_text, table_bpm_text, start_tempo);
    if (typed.at_fault() != Field::none) {
        return {ComparisonOutcome::invalid, {}, {}, message_name("invalid_pair"), typed.at_fault()};
    }
    try {
        return {ComparisonOutcome::done, instruments_heading(*typed.start, *typed.target),
                instrument_table_text(*typed.start, *typed.target)};
    } catch (const CalcError&) {
        return {ComparisonOutcome::out_of_range};
    }
}

LoopStart loop_start(const LoopFields& typed)
{
    LoopFields trimmed = typed;
    for (std::string_view* text : {&trimmed.length, &trimmed.sample_rate, &trimmed.beats, &trimmed.beats_per_bar}) {
        *text = trimmed_field_text(*text);
    }
    try {
        const double tempo = loop_tempo(trimmed);
        return {tempo, fmt_bpm(tempo)};
    } catch (const LoopError& error) {
        return {std::nullopt, {}, loop_fault_message(error.fault()), field_at_fault(error.fault())};
    }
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

bool span_arrow_live(std::string_view text, int direction)
{
    return stepped_span_text(text, direction) != text;
}

}  // namespace tempolift
