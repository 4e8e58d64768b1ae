#include "binding.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/decisions.hpp"
#include "calc/table_clipboard.hpp"
#include "calc/table_text.hpp"

namespace {

// The name of the message box to show, from the core's list of literals:
// NUL-terminated ("" for none, since an empty view may point nowhere).
std::string_view message;
tempolift::Field at_fault = tempolift::Field::none;
std::string answer;
// The table the page shows, for the copies of its chosen rows.
std::vector<tempolift::TableCells> shown_rows;
int base_row = -1;
// What the instruments' view says above its rows.
std::string shown_heading;
// The last loop's exact tempo.
double loop_value = 0.0;

// The exact start tempo the page gives, NaN for none.
std::optional<double> given_start(double start_tempo)
{
    return std::isnan(start_tempo) ? std::nullopt : std::optional<double>(start_tempo);
}

}  // namespace

using namespace tempolift;

int tempolift_shift_table(const char* bpm_text, const char* span_text)
{
    TableRefill refill = refill_table(bpm_text, span_text);
    message = refill.message.empty() ? "" : refill.message;
    at_fault = refill.at_fault;
    answer.clear();
    if (refill.replaces_table()) {
        shown_rows = std::move(refill.rows);
        base_row = refill.base_row;
        answer = table_copy_text(shown_rows);
    }
    return refill.replaces_table() ? 1 : 0;
}

int tempolift_comparison(const char* start_text, const char* target_text, const char* table_bpm_text,
                         double start_tempo)
{
    TempoComparison comparison =
        compare_tempos(start_text, target_text, table_bpm_text, given_start(start_tempo));
    message = comparison.message.empty() ? "" : comparison.message;
    at_fault = comparison.at_fault;
    answer = std::move(comparison.report);
    return comparison.replaces_report() ? 1 : 0;
}

int tempolift_instruments(const char* start_text, const char* target_text, const char* table_bpm_text,
                          double start_tempo)
{
    InstrumentComparison comparison =
        compare_on_instruments(start_text, target_text, table_bpm_text, given_start(start_tempo));
    message = comparison.message.empty() ? "" : comparison.message;
    at_fault = comparison.at_fault;
    answer = std::move(comparison.table);
    if (comparison.shows_instruments()) {
        shown_heading = std::move(comparison.heading);
    }
    return comparison.shows_instruments() ? 1 : 0;
}

const char* tempolift_heading()
{
    return shown_heading.c_str();
}

int tempolift_loop_tempo(const char* length_text, const char* sample_rate_text, const char* beats_text,
                         const char* beats_per_bar_text, int length_in_samples, int in_bars)
{
    LoopStart start = loop_start({length_text, length_in_samples == 1 ? LengthUnit::samples : LengthUnit::seconds,
                                  sample_rate_text, beats_text, in_bars == 1 ? BeatsUnit::bars : BeatsUnit::beats,
                                  beats_per_bar_text});
    message = start.message.empty() ? "" : start.message;
    answer = std::move(start.shown);
    at_fault = start.at_fault;
    if (start.tempo) {
        loop_value = *start.tempo;
    }
    return start.tempo ? 1 : 0;
}

double tempolift_loop_value()
{
    return loop_value;
}

namespace {

// Rows first to last (both included) of the table last shown, as far as it has them.
std::span<const TableCells> shown_run(int first, int last)
{
    const int rows = static_cast<int>(shown_rows.size());
    first = std::clamp(first, 0, rows);
    last = std::clamp(last, first - 1, rows - 1);
    return std::span<const TableCells>(shown_rows).subspan(static_cast<std::size_t>(first),
                                                           static_cast<std::size_t>(last - first + 1));
}

}  // namespace

void tempolift_chosen_rows(int first, int last)
{
    answer = table_copy_text(shown_run(first, last));
}

void tempolift_chosen_rows_html(int first, int last)
{
    answer = table_copy_html(shown_run(first, last));
}

void tempolift_stepped_span(const char* span_text, int steps)
{
    answer = stepped_span_text(span_text, steps);
}

int tempolift_span_arrow_live(const char* span_text, int direction)
{
    return span_arrow_live(span_text, direction) ? 1 : 0;
}

const char* tempolift_message()
{
    return message.data();
}

const char* tempolift_field_at_fault()
{
    switch (at_fault) {
    case Field::bpm:
        return "bpm";
    case Field::start:
        return "start";
    case Field::target:
        return "target";
    case Field::loop_length:
        return "loop_length";
    case Field::loop_rate:
        return "loop_rate";
    case Field::loop_beats:
        return "loop_beats";
    case Field::loop_beats_per_bar:
        return "loop_beats_per_bar";
    case Field::none:
        break;
    }
    return "";
}

const char* tempolift_text()
{
    return answer.c_str();
}

int tempolift_base_row()
{
    return base_row;
}
