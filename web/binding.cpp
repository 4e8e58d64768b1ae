#include "binding.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/decisions.hpp"
#include "calc/table_text.hpp"

namespace {

// The name of the message box to show, from the core's list of literals:
// NUL-terminated ("" for none, since an empty view may point nowhere).
std::string_view message;
std::string answer;
// The table the page shows, for the copies of its chosen rows.
std::vector<tempolift::TableCells> shown_rows;
int base_row = -1;
// What the instruments' view says above its rows.
std::string shown_heading;

}  // namespace

using namespace tempolift;

int tempolift_shift_table(const char* bpm_text, const char* span_text)
{
    TableRefill refill = refill_table(bpm_text, span_text);
    message = refill.message.empty() ? "" : refill.message;
    answer.clear();
    if (refill.replaces_table()) {
        shown_rows = std::move(refill.rows);
        base_row = refill.base_row;
        answer = table_copy_text(shown_rows);
    }
    return refill.replaces_table() ? 1 : 0;
}

int tempolift_comparison(const char* start_text, const char* target_text, const char* table_bpm_text)
{
    TempoComparison comparison = compare_tempos(start_text, target_text, table_bpm_text);
    message = comparison.message.empty() ? "" : comparison.message;
    answer = std::move(comparison.report);
    return comparison.replaces_report() ? 1 : 0;
}

int tempolift_instruments(const char* start_text, const char* target_text, const char* table_bpm_text)
{
    InstrumentComparison comparison = compare_on_instruments(start_text, target_text, table_bpm_text);
    message = comparison.message.empty() ? "" : comparison.message;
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

void tempolift_chosen_rows(int first, int last)
{
    const int rows = static_cast<int>(shown_rows.size());
    first = std::clamp(first, 0, rows);
    last = std::clamp(last, first - 1, rows - 1);
    const auto chosen = std::span<const TableCells>(shown_rows).subspan(static_cast<std::size_t>(first),
                                                                         static_cast<std::size_t>(last - first + 1));
    answer = table_copy_text(chosen);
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

const char* tempolift_text()
{
    return answer.c_str();
}

int tempolift_base_row()
{
    return base_row;
}
