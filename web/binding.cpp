#include "binding.hpp"

#include <string>
#include <vector>

#include "calc/calc_error.hpp"
#include "calc/comparison_text.hpp"
#include "calc/decisions.hpp"
#include "calc/number_reader.hpp"
#include "calc/semitones.hpp"
#include "calc/table_text.hpp"

namespace {

std::string answer;
int base_row = -1;

}  // namespace

using namespace tempolift;

int tempolift_shift_table(const char* bpm_text, const char* span_text)
{
    const auto base = positive_tempo(bpm_text);
    if (!base) {
        return tempolift_table_invalid_bpm;
    }
    const auto span = parse_span_field(span_text);
    if (!span) {
        return tempolift_table_span_unread;
    }
    answer = table_header_line;
    base_row = -1;
    std::vector<ShiftRow> rows;
    try {
        rows = compute_rows_in_order(*base, *span);
    } catch (const CalcError&) {
        return tempolift_table_too_large;
    }
    for (const ShiftRow& row : rows) {
        if (row.n == 0) {
            base_row = static_cast<int>(&row - rows.data());
        }
        answer += '\n';
        append_tab_separated(answer, fmt_shift_row(row));
    }
    return tempolift_table_filled;
}

int tempolift_base_row()
{
    return base_row;
}

int tempolift_comparison(const char* start_text, const char* target_text)
{
    const auto start = positive_tempo(start_text);
    const auto target = positive_tempo(target_text);
    if (!start || !target) {
        return tempolift_comparison_invalid;
    }
    try {
        answer = window_comparison_text(*start, *target, delta_details(*start, *target));
    } catch (const CalcError&) {
        return tempolift_comparison_out_of_range;
    }
    return tempolift_comparison_done;
}

void tempolift_stepped_span(const char* span_text, int steps)
{
    answer = stepped_span_text(span_text, steps);
}

const char* tempolift_text()
{
    return answer.c_str();
}
