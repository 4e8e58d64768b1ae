#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loop_tempo.hpp"
#include "table_text.hpp"

namespace tempolift {

// What a front end decides from the texts typed in its fields. The window's
// handlers and the page's binding both call these and decide nothing of
// their own, so that they accept, refuse, compute and step alike. Each answer
// says what to show (the rows, the report, a message box) and which field to
// put the keyboard in after the box.

// The fields an answer can find at fault: the panels', and the loop's dialog's.
enum class Field { none, bpm, start, target, loop_length, loop_rate, loop_beats, loop_beats_per_bar };

// A typed text without the white space at either end, as Qt trims a
// QString: ASCII's (tab to carriage return, space), U+0085, and Unicode's
// separators (U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000). UTF-8 in and out.
std::string_view trimmed_field_text(std::string_view text);

// A typed tempo the front ends can use: the trimmed text read by the tempo
// input rule, accepted only when finite and above zero.
std::optional<double> positive_tempo(std::string_view text);

// --- The shift table -------------------------------------------------------

enum class TableOutcome {
    filled,       // rows is the new table
    invalid_bpm,  // the "BPM invalide" box; the shown table stays
    span_unread,  // the span is no number: nothing changes, without a word
    too_large,    // the table cannot be computed: it is emptied, without a word
};

struct TableRefill {
    TableOutcome outcome;
    std::vector<TableCells> rows{};    // the table that takes the shown one's place
    int base_row = -1;             // the row for 0 semitones in rows, drawn red; -1 for none
    std::string_view message{};    // the name of the message box to show (calc/texts), empty for none
    Field at_fault = Field::none;

    bool replaces_table() const { return outcome == TableOutcome::filled || outcome == TableOutcome::too_large; }
};

// "Calculer", or Return in "Base BPM" or the span field: the table for the
// typed base tempo and span.
TableRefill refill_table(std::string_view bpm_text, std::string_view span_text);

// --- The comparison ----------------------------------------------------------

enum class ComparisonOutcome {
    done,          // report is the new report
    invalid,       // the "Entrées invalides" box; the shown report stays
    out_of_range,  // tempos too far apart for a double: the report stays, without a word
};

struct TempoComparison {
    ComparisonOutcome outcome;
    std::string report{};         // the window's twelve lines (calc/comparison_text)
    std::string_view message{};   // as for the table
    Field at_fault = Field::none;  // the first field at fault

    bool replaces_report() const { return outcome == ComparisonOutcome::done; }
};

// "Calculer Δ", or Return in either of its fields: the comparison of the
// typed start and target tempos. An empty start field (white space alone)
// compares from the table's tempo as typed in "Base BPM". start_tempo is
// the exact tempo that the start field's text shows rounded, when the front
// end put both there itself (a loop's tempo) and the text has not changed
// since: the comparison starts from it, not from its two decimals.
TempoComparison compare_tempos(std::string_view start_text, std::string_view target_text,
                               std::string_view table_bpm_text, std::optional<double> start_tempo = std::nullopt);

// --- A loop's tempo ----------------------------------------------------------

struct LoopStart {
    std::optional<double> tempo{};  // the loop's exact tempo; empty when its fields give none
    std::string shown{};            // the tempo as the start field shows it (fmt_bpm)
    std::string_view message{};     // as for the table
    Field at_fault = Field::none;
};

// "Appliquer" in the loop's dialog, or Return in its fields: the loop's
// tempo from its typed fields (each trimmed as the window trims), which
// becomes the comparison's start tempo.
LoopStart loop_start(const LoopFields& typed);

// "Instruments…": every instrument's setting for the comparison of the
// typed start and target tempos, read as compare_tempos reads them (from
// start_tempo, when the front end gives one, as it does there). The
// report is not made (the panel's stays as it is); outcome, message and
// at_fault are compare_tempos's.
struct InstrumentComparison {
    ComparisonOutcome outcome;
    std::string heading{};  // what the view says above its rows
    std::string table{};    // the instruments' table as the clipboard takes it (calc/instrument_text)
    std::string_view message{};
    Field at_fault = Field::none;

    bool shows_instruments() const { return outcome == ComparisonOutcome::done; }
};

InstrumentComparison compare_on_instruments(std::string_view start_text, std::string_view target_text,
                                            std::string_view table_bpm_text,
                                            std::optional<double> start_tempo = std::nullopt);

// --- The span field's arrows ---------------------------------------------------

// The arrows step by 1 between these; typed values are not held to them (0,
// -3, 100 and 12.7 all mean something to the table).
inline constexpr std::int64_t span_arrow_minimum = 1;
inline constexpr std::int64_t span_arrow_maximum = 48;

// What the span field shows after `steps` presses of its up arrow (down for
// negative steps), from the text it shows now.
std::string stepped_span_text(std::string_view text, int steps);

// Whether pressing the up arrow (direction 1) or the down arrow (-1) would
// change what the span field shows: only such an arrow is live.
bool span_arrow_live(std::string_view text, int direction);

}  // namespace tempolift
